/*
 * Encodes a picture to PNG bytes in memory with libpng's simplified API, then writes those bytes
 * to a file in one go. Describe checks the picture and fills in libpng's description of it, Encode
 * compresses it, and Write calls Encode before it touches the disk.
 */
#include "platform/backend/sdl/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace backend {

namespace {

bool Describe(const RgbaImage& image, png_image& description) {
    // libpng reads width × height × 4 bytes through a bare pointer, so the buffer must hold
    // exactly that many: 2 × 3 pixels need 24. On false the description is left unset and must not
    // be used.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return false;
    }
    std::memset(&description, 0, sizeof description);
    description.version = PNG_IMAGE_VERSION;
    description.width = static_cast<png_uint_32>(image.width);
    description.height = static_cast<png_uint_32>(image.height);
    description.format = PNG_FORMAT_RGBA;
    return true;
}

}  // namespace

std::vector<std::uint8_t> PngWriter::Encode(const RgbaImage& image) {
    png_image description;
    if (!Describe(image, description)) return {};
    // Measured first, then written into a buffer of that size.
    png_alloc_size_t size = 0;
    // The row stride of 0 tells libpng that rows follow each other without padding.
    if (png_image_write_to_memory(&description, nullptr, &size, 0, image.pixels.data(), 0, nullptr) == 0 || size == 0) {
        png_image_free(&description);
        return {};
    }
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&description, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr) == 0) {
        png_image_free(&description);
        return {};
    }
    bytes.resize(size);
    return bytes;
}

bool PngWriter::Write(const std::string& path, const RgbaImage& image, std::string& error) {
    const std::vector<std::uint8_t> bytes = Encode(image);
    if (bytes.empty()) {
        error = "there is no picture to write";
        return false;
    }
    // Opening truncates the file, so a picture that fails to encode leaves an existing file as it
    // was.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushed here because a full disk may only show once the buffered bytes go out.
    if (!file.flush()) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace backend
