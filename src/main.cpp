// Parry Pirate: reads the command line and starts the game with the parts only the
// binary links (the window module, the progress file on disk and libcurl, which also
// reads the addresses of the links).

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ManualPage.h"
#include "app/Sessions.h"
#include "content/ScreenArt.h"
#include "platform/backend/Backend.h"
#include "platform/backend/desktop/WindowModule.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/store/ProgressStore.h"

#ifndef PARRY_PIRATE_VERSION
#define PARRY_PIRATE_VERSION "dev"
#endif
#ifndef PARRY_PIRATE_RELEASE_DATE
#define PARRY_PIRATE_RELEASE_DATE ""
#endif

namespace {

constexpr int kBadCommandLine = 2;
constexpr int kCannotStart = 1;

// A window, or an offscreen picture, from the window module, which is opened only now.
std::unique_ptr<backend::Backend> OpenWindow(const app::Options& options, engine::ScreenSize size, std::string& error) {
    const backend::SdlModule* sdl = desktop::OpenWindowModule(error);
    if (sdl == nullptr) return nullptr;
    backend::SdlOptions sdlOptions;
    sdlOptions.width = size.width;
    sdlOptions.height = size.height;
    sdlOptions.offscreen = options.offscreen;
    // Offscreen runs draw for screenshots and checks; they have nobody to play to.
    sdlOptions.audio = !options.offscreen;
    sdlOptions.framesPerSecond = options.framesPerSecond;
    sdlOptions.renderer = options.renderer == "software" ? backend::RendererChoice::Software
                          : options.renderer == "opengl" ? backend::RendererChoice::OpenGl
                                                         : backend::RendererChoice::Auto;
    return sdl->createBackend(sdlOptions, error);
}

// Only asked for once a window has opened, and so the module with it.
const backend::SdlModule& OpenedWindowModule() {
    std::string error;
    return *desktop::OpenWindowModule(error);
}

const app::DesktopParts kDesktopParts{
    OpenWindow,
    [] { return OpenedWindowModule().createWallClock(); },
    [](const backend::Backend& window) { return OpenedWindowModule().windowSize(window); },
    platform::OpenProgressStore,
    platform::CreateCurlHttpClient,
    platform::ReadWithCurl,
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const app::ParsedCommandLine parsed = app::ParseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fputs(app::BadCommandLineText(parsed.error).c_str(), stderr);
        return kBadCommandLine;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    if (options.manPage) {
        std::fputs(app::ManualPage(PARRY_PIRATE_VERSION, PARRY_PIRATE_RELEASE_DATE).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("parry-pirate %s\n", PARRY_PIRATE_VERSION);
        return 0;
    }
    if (options.replay) return app::ReplayFromCommandLine(options, PARRY_PIRATE_VERSION, kDesktopParts);

    if (options.writeIcon) {
        std::string error;
        const backend::SdlModule* sdl = desktop::OpenWindowModule(error);
        const engine::ShapeRecipe& icon =
            options.iconMaskable ? content::art::MaskableGameIcon() : content::art::GameIcon();
        if (sdl == nullptr ||
            !sdl->writeDrawingPng(*options.writeIcon, icon, content::art::kGameIconExtent, options.iconPixels, error)) {
            std::fprintf(stderr, "parry-pirate: cannot write the icon: %s\n", error.c_str());
            return kCannotStart;
        }
        return 0;
    }
    return app::PlayFromCommandLine(options, PARRY_PIRATE_VERSION, kDesktopParts);
}
