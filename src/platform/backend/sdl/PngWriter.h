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

// Writes screenshots as PNG files with no image library behind it: the picture goes
// in uncompressed ("stored") deflate blocks, so a frame is written in one pass and
// any viewer can open it. Files are large (about the raw pixel size), which is fine
// for screenshots taken by tools and tests.
class PngWriter final {
public:
    static std::vector<std::uint8_t> Encode(const RgbaImage& image);
    // False with a reason when the image is empty or the file cannot be written.
    static bool Write(const std::string& path, const RgbaImage& image, std::string& error);

    // The checksums the format asks for, exposed so they can be checked on their own.
    static std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
    static std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);
};

}  // namespace backend
