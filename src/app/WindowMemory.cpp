/*
 * Keeps the window's size as one text line that goes out and comes back through the same parser,
 * so a size that could not be read again is refused before the file is touched. Reading gives no
 * size when the file cannot be opened, is empty or holds a malformed line.
 */
#include "app/WindowMemory.h"

#include <charconv>
#include <fstream>
#include <string>
#include <system_error>

namespace app {

namespace {
constexpr int kSmallestSide = 100;
constexpr int kLargestSide = 8192;

// The number must fill the whole range: "1280 " stops at the space, so end differs from last, and
// an overflowing number comes back as an error.
bool SideFrom(const char* first, const char* last, int& side) {
    const auto [end, error] = std::from_chars(first, last, side);
    return error == std::errc() && end == last && side >= kSmallestSide && side <= kLargestSide;
}
}  // namespace

std::filesystem::path WindowSizeFile(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "window-size";
}

std::optional<engine::ScreenSize> ParseWindowSize(const std::string& text) {
    const auto cross = text.find('x');
    if (cross == std::string::npos) return std::nullopt;
    engine::ScreenSize size;
    if (!SideFrom(text.data(), text.data() + cross, size.width) ||
        !SideFrom(text.data() + cross + 1, text.data() + text.size(), size.height)) {
        return std::nullopt;
    }
    return size;
}

std::optional<engine::ScreenSize> ReadWindowSize(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    return ParseWindowSize(line);
}

bool WriteWindowSize(const std::filesystem::path& file, engine::ScreenSize size) {
    if (!ParseWindowSize(std::to_string(size.width) + "x" + std::to_string(size.height))) return false;
    // Written aside and moved over, so a cut-off write never leaves half a line.
    const std::filesystem::path aside = file.string() + ".new";
    {
        // The stream closes with this block, before the rename.
        std::ofstream out(aside, std::ios::trunc);
        out << size.width << 'x' << size.height << '\n';
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(aside, file, error);
    return !error;
}

}  // namespace app
