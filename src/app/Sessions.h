#pragma once

#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "platform/WebAddress.h"
#include "platform/backend/Backend.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/http/HttpClient.h"
#include "platform/store/KeyValueStore.h"

namespace app {

// What only the game's binary links, handed over by main: the window module (opened
// only for a window or an offscreen picture), the progress file on disk and libcurl.
struct DesktopParts {
    // A window, or an offscreen picture, of `size` as the command line asks for it;
    // nullptr with a message for the player when none can be opened.
    std::function<std::unique_ptr<backend::Backend>(const Options& options, engine::ScreenSize size,
                                                    std::string& error)>
        openWindow;
    // The real-time clock that goes with a window.
    std::function<std::unique_ptr<engine::Clock>()> wallClock;
    // A window's size now, to open it at that size next time.
    std::function<engine::ScreenSize(const backend::Backend& window)> windowSize;
    // The saved progress in a data folder.
    std::function<std::unique_ptr<platform::KeyValueStore>(const std::filesystem::path& dataDir)> openStore;
    // The way to the network, and how it reads an address (for the links it opens).
    std::function<std::unique_ptr<platform::HttpClient>()> openHttp;
    platform::WebAddressReader readAddress;
};

// --replay FILE: the recording played back, in the window or headless, with its result
// line printed; the exit code (2, before anything starts, when it cannot be played).
int ReplayFromCommandLine(const Options& options, std::string_view version, const DesktopParts& parts);

// The session of play that the command line starts, until the window closes, the
// script or the frames end, or a termination signal comes; the exit code. The session
// is one recording, and WATCH LAST RUN shows its newest ended run inside it, back on
// the end panel afterwards.
int PlayFromCommandLine(const Options& options, std::string_view version, const DesktopParts& parts);

}  // namespace app
