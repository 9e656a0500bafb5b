#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace backend {

// A picture as four bytes per pixel, R G B A, rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Writes screenshots as compressed PNG files through libpng.
class PngWriter final {
public:
    // The PNG file's bytes; empty when the image is empty or cannot be encoded.
    static std::vector<std::uint8_t> Encode(const RgbaImage& image);
    // False with a reason when the image is empty or the file cannot be written.
    static bool Write(const std::string& path, const RgbaImage& image, std::string& error);
};

}  // namespace backend
