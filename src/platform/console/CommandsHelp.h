#pragma once

namespace console {

// The console's commands and conditions, as `--help` and the manual page list them.
// The layout is what the manual page is made from: a heading line ending in ':',
// unindented lines of text, and entries, each a name from column 2 and its
// description from column 22 (a name too long for that has the line to itself),
// continued on lines indented to column 22.
const char* CommandsHelp();

}  // namespace console
