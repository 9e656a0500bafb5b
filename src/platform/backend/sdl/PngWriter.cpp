#include "platform/backend/sdl/PngWriter.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace backend {

namespace {

constexpr std::size_t kMaxStoredBlock = 65535;  // a stored deflate block's length field is 16 bits

std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t index = 0; index < 256; ++index) {
        std::uint32_t value = index;
        for (int bit = 0; bit < 8; ++bit) value = (value & 1u) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[index] = value;
    }
    return table;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Length, type, data, then the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, PngWriter::Crc32(out.data() + typeStart, out.size() - typeStart));
}

}  // namespace

std::uint32_t PngWriter::Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    crc = ~crc;
    for (std::size_t index = 0; index < size; ++index) crc = table[(crc ^ data[index]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t PngWriter::Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler) {
    constexpr std::uint32_t kModulus = 65521;
    // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
    constexpr std::size_t kRun = 5552;
    std::uint32_t low = adler & 0xFFFFu;
    std::uint32_t high = adler >> 16;
    while (size > 0) {
        const std::size_t run = size < kRun ? size : kRun;
        for (std::size_t index = 0; index < run; ++index) {
            low += data[index];
            high += low;
        }
        low %= kModulus;
        high %= kModulus;
        data += run;
        size -= run;
    }
    return (high << 16) | low;
}

std::vector<std::uint8_t> PngWriter::Encode(const RgbaImage& image) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    const std::size_t height = static_cast<std::size_t>(image.height);

    // Each row is preceded by its filter type: 0, none.
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    for (std::size_t row = 0; row < height; ++row) {
        raw.push_back(0);
        const std::uint8_t* source = image.pixels.data() + row * rowBytes;
        raw.insert(raw.end(), source, source + rowBytes);
    }

    std::vector<std::uint8_t> zlib;
    const std::size_t blockCount = raw.empty() ? 1 : (raw.size() + kMaxStoredBlock - 1) / kMaxStoredBlock;
    zlib.reserve(raw.size() + blockCount * 5 + 6);
    zlib.push_back(0x78);  // deflate, 32 KiB window
    zlib.push_back(0x01);  // no preset dictionary, fastest; makes the header a multiple of 31
    std::size_t offset = 0;
    do {
        const std::size_t length = raw.size() - offset < kMaxStoredBlock ? raw.size() - offset : kMaxStoredBlock;
        const bool last = offset + length == raw.size();
        zlib.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored), padded to the byte
        zlib.push_back(static_cast<std::uint8_t>(length));
        zlib.push_back(static_cast<std::uint8_t>(length >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~length));
        zlib.push_back(static_cast<std::uint8_t>(~length >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                    raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < raw.size());
    PutBigEndian(zlib, Adler32(raw.data(), raw.size()));

    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.push_back(8);  // bits per channel
    header.push_back(6);  // colour type: RGB with alpha
    header.push_back(0);  // compression: deflate
    header.push_back(0);  // filter method: adaptive (we always pick "none")
    header.push_back(0);  // no interlace

    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> png(kSignature, kSignature + 8);
    png.reserve(zlib.size() + 64);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

bool PngWriter::Write(const std::string& path, const RgbaImage& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        error = "no picture to write";
        return false;
    }
    const std::vector<std::uint8_t> png = Encode(image);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    if (std::fwrite(png.data(), 1, png.size(), file.get()) != png.size() || std::fclose(file.release()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace backend
