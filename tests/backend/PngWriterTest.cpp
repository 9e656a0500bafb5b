#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/sdl/PngWriter.h"

namespace {

using backend::PngWriter;
using backend::RgbaImage;
using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Bit by bit, the way the format's definition reads, to check the writer's table.
std::uint32_t SlowCrc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t index = 0; index < size; ++index) {
        crc ^= data[index];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A modulo after every byte: slow, and free of the writer's overflow bookkeeping.
std::uint32_t SlowAdler32(const Bytes& data) {
    std::uint32_t low = 1;
    std::uint32_t high = 0;
    for (const std::uint8_t byte : data) {
        low = (low + byte) % 65521;
        high = (high + low) % 65521;
    }
    return (high << 16) | low;
}

std::uint32_t BigEndian(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           bytes[3];
}

// Reads back what the writer makes (stored deflate blocks, filter 0 rows) and fails
// the test at the first thing a PNG reader would reject.
RgbaImage Decode(const Bytes& png) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    RgbaImage image;
    EXPECT_GE(png.size(), 8u);
    EXPECT_EQ(std::memcmp(png.data(), kSignature, 8), 0) << "signature";
    std::vector<std::string> chunkTypes;
    Bytes compressed;
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = BigEndian(&png[at]);
        const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        if (at + 12 + length > png.size()) {
            ADD_FAILURE() << "chunk " << type << " runs past the end";
            return image;
        }
        const std::uint8_t* data = &png[at + 8];
        EXPECT_EQ(BigEndian(data + length), SlowCrc32(&png[at + 4], length + 4)) << "CRC of " << type;
        chunkTypes.push_back(type);
        if (type == "IHDR") {
            EXPECT_EQ(length, 13u);
            image.width = static_cast<int>(BigEndian(data));
            image.height = static_cast<int>(BigEndian(data + 4));
            EXPECT_EQ(data[8], 8) << "bit depth";
            EXPECT_EQ(data[9], 6) << "colour type";
            EXPECT_EQ(data[12], 0) << "interlace";
        } else if (type == "IDAT") {
            compressed.insert(compressed.end(), data, data + length);
        }
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size()) << "bytes after the last chunk";
    EXPECT_EQ(chunkTypes, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

    if (compressed.size() < 6) {
        ADD_FAILURE() << "no zlib stream";
        return image;
    }
    EXPECT_EQ(compressed[0] & 0x0F, 8) << "deflate";
    EXPECT_EQ((compressed[0] * 256 + compressed[1]) % 31, 0) << "zlib header check";
    Bytes raw;
    std::size_t position = 2;
    bool last = false;
    while (!last && position + 5 <= compressed.size()) {
        const std::uint8_t header = compressed[position];
        last = (header & 1) != 0;
        EXPECT_EQ((header >> 1) & 3, 0) << "block type must be stored";
        const unsigned length = compressed[position + 1] | (compressed[position + 2] << 8);
        const unsigned complement = compressed[position + 3] | (compressed[position + 4] << 8);
        EXPECT_EQ(length ^ 0xFFFFu, complement) << "stored block length check";
        position += 5;
        if (position + length > compressed.size()) {
            ADD_FAILURE() << "stored block runs past the stream";
            return image;
        }
        raw.insert(raw.end(), compressed.begin() + static_cast<std::ptrdiff_t>(position),
                   compressed.begin() + static_cast<std::ptrdiff_t>(position + length));
        position += length;
    }
    EXPECT_TRUE(last) << "no final block";
    EXPECT_EQ(position + 4, compressed.size()) << "Adler-32 must end the stream";
    if (position + 4 <= compressed.size()) {
        EXPECT_EQ(BigEndian(&compressed[position]), SlowAdler32(raw));
    }

    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    EXPECT_EQ(raw.size(), (rowBytes + 1) * static_cast<std::size_t>(image.height));
    for (std::size_t row = 0; row * (rowBytes + 1) < raw.size(); ++row) {
        const std::size_t start = row * (rowBytes + 1);
        EXPECT_EQ(raw[start], 0) << "row " << row << " filter";
        const std::size_t end = std::min(raw.size(), start + 1 + rowBytes);
        image.pixels.insert(image.pixels.end(), raw.begin() + static_cast<std::ptrdiff_t>(start + 1),
                            raw.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return image;
}

TEST(PngWriter, ChecksumsMatchTheirPublishedValues) {
    struct Case {
        const char* name;
        Bytes data;
        std::uint32_t crc;
        std::uint32_t adler;
    };
    const Case cases[] = {
        {"nothing", {}, 0x00000000u, 0x00000001u},
        {"check string", BytesOf("123456789"), 0xCBF43926u, 0x091E01DEu},
        {"end chunk type", BytesOf("IEND"), 0xAE426082u, 0x02D70121u},
        {"Wikipedia's example", BytesOf("Wikipedia"), 0xADAAC02Eu, 0x11E60398u},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(PngWriter::Crc32(testCase.data.data(), testCase.data.size()), testCase.crc);
        EXPECT_EQ(PngWriter::Adler32(testCase.data.data(), testCase.data.size()), testCase.adler);
    }
}

TEST(PngWriter, AdlerSumsStayRightOverLongRunsOfHighBytes) {
    // Long runs of 0xFF are where deferring the modulo would overflow.
    for (const std::size_t size : {5551u, 5552u, 5553u, 100000u}) {
        const Bytes data(size, 0xFF);
        EXPECT_EQ(PngWriter::Adler32(data.data(), data.size()), SlowAdler32(data)) << size << " bytes";
    }
}

TEST(PngWriter, ImagesReadBackAsWritten) {
    struct Case {
        const char* name;
        int width;
        int height;
    };
    // 200 × 100 needs more than one stored block (65535 bytes at most each).
    const Case cases[] = {{"one pixel", 1, 1}, {"odd shape", 3, 2}, {"several stored blocks", 200, 100}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        RgbaImage image{testCase.width, testCase.height, {}};
        for (int index = 0; index < testCase.width * testCase.height * 4; ++index) {
            image.pixels.push_back(static_cast<std::uint8_t>(index * 7 + index / 251));
        }
        const RgbaImage decoded = Decode(PngWriter::Encode(image));
        EXPECT_EQ(decoded.width, image.width);
        EXPECT_EQ(decoded.height, image.height);
        EXPECT_TRUE(decoded.pixels == image.pixels) << "pixels differ";
    }
}

TEST(PngWriter, WriteReportsWhatWentWrong) {
    const std::filesystem::path missingFolder =
        std::filesystem::temp_directory_path() / "parry-no-such-folder" / "shot.png";
    std::string error;
    EXPECT_FALSE(PngWriter::Write(missingFolder.string(), RgbaImage{1, 1, {0, 0, 0, 255}}, error));
    EXPECT_NE(error.find(missingFolder.string()), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(PngWriter::Write("unused.png", RgbaImage{2, 2, {0, 0, 0, 255}}, error)) << "too few pixels";
    EXPECT_FALSE(error.empty());
}

}  // namespace
