#pragma once

#include <filesystem>
#include <optional>

#include "platform/engine/World.h"

namespace app {

// The window's size between launches: one line "WIDTHxHEIGHT" in a small file beside
// the saved progress. A missing or damaged file means no remembered size (the window
// then fits the display); nothing else depends on it.
std::filesystem::path WindowSizeFile(const std::filesystem::path& dataDirectory);
std::optional<engine::ScreenSize> ReadWindowSize(const std::filesystem::path& file);
// Sizes outside what the command line accepts are not written. False when the file
// cannot be written.
bool WriteWindowSize(const std::filesystem::path& file, engine::ScreenSize size);
// Parses "WIDTHxHEIGHT" with each side from 100 to 8192.
std::optional<engine::ScreenSize> ParseWindowSize(const std::string& text);

}  // namespace app
