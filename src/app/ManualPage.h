#pragma once

#include <string>

namespace app {

// The game's manual page (section 6), in roff, made of the very texts `--help` prints
// (OptionsHelp(), the saved keys, console::CommandsHelp()), so the two cannot differ.
// `releaseDate` is the version's day, YYYY-MM-DD.
std::string ManualPage(const std::string& version, const std::string& releaseDate);

}  // namespace app
