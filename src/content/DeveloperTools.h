#pragma once

namespace content {

// Whether the options panel carries the tools for trying the game out (gold on
// demand). Off for players; the command line's --developer turns it on before the
// first scene is built.
void SetDeveloperTools(bool shown);
bool DeveloperToolsShown();

}  // namespace content
