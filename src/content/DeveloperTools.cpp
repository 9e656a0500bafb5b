/*
 * Keeps one process-wide flag, off until the setter turns it on.
 */
#include "content/DeveloperTools.h"

namespace content {

namespace {
bool developerTools = false;
}

void SetDeveloperTools(bool shown) { developerTools = shown; }
bool DeveloperToolsShown() { return developerTools; }

}  // namespace content
