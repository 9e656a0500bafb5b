#pragma once

#include <string>

#include "platform/backend/desktop/SdlModule.h"

namespace desktop {

// The desktop backend, opened the first time a window, an offscreen picture or the
// icon is asked for: from beside the game's binary (a build tree), else from the
// install's library folder. Opened once and kept; nullptr with a message for the
// player when it cannot be (not found, a library it needs missing, another build's).
const backend::SdlModule* OpenWindowModule(std::string& error);

}  // namespace desktop
