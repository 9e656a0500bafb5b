/*
 * Publishes the SDL backend as one constant table of function pointers, returned by a single
 * unmangled C function.
 */
#include "platform/backend/desktop/SdlModule.h"

#include "platform/backend/sdl/DrawingWriter.h"
#include "platform/backend/sdl/SdlBackend.h"

namespace backend {

namespace {
std::unique_ptr<Backend> CreateBackend(const SdlOptions& options, std::string& error) {
    return CreateSdlBackend(options, error);
}

std::unique_ptr<engine::Clock> CreateWallClock() { return std::make_unique<SdlWallClock>(); }

// The cast is unchecked: the backend passed in must be an SdlBackend, such as CreateBackend makes.
engine::ScreenSize WindowSizeOf(const Backend& backend) { return static_cast<const SdlBackend&>(backend).WindowSize(); }

const SdlModule kModule{kSdlModuleVersion, &CreateBackend, &CreateWallClock, &WindowSizeOf, &WriteDrawingPng};
}  // namespace

}  // namespace backend

extern "C" const backend::SdlModule* ParryPirateSdlModule() { return &backend::kModule; }
