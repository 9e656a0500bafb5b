/*
 * Encodes images with PngWriter and decodes them with libpng, so that the writer is not judged by
 * its own code. The tests cover exact pixels at several sizes, the compressed size of a flat
 * frame, and the two failures Write must report in words.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/sdl/PngWriter.h"

namespace {

using backend::PngWriter;
using backend::RgbaImage;

// Read back with libpng's own reader.
RgbaImage Decode(const std::vector<std::uint8_t>& png) {
    RgbaImage image;
    png_image description;
    std::memset(&description, 0, sizeof description);
    // libpng's simplified reader needs a zeroed description with the version set before the first
    // call.
    description.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&description, png.data(), png.size()) == 0) {
        ADD_FAILURE() << "not a PNG: " << description.message;
        return image;
    }
    // The output format goes in between the two read calls: PNG_IMAGE_SIZE and the final read both
    // depend on it.
    description.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(description.width);
    image.height = static_cast<int>(description.height);
    image.pixels.resize(PNG_IMAGE_SIZE(description));
    if (png_image_finish_read(&description, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << "cannot be read: " << description.message;
    }
    return image;
}

TEST(PngWriter, ImagesReadBackAsWritten) {
    struct Case {
        const char* name;
        int width;
        int height;
    };
    const Case cases[] = {{"one pixel", 1, 1}, {"odd shape", 3, 2}, {"a few rows", 200, 100}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        RgbaImage image{testCase.width, testCase.height, {}};
        for (int index = 0; index < testCase.width * testCase.height * 4; ++index) {
            // Seven times the index alone would repeat every 256 bytes, or 64 pixels; adding index
            // / 251 shifts the pattern, so a misplaced row shows up. Alpha varies too: the first
            // pixel is 0, 7, 14, 21.
            image.pixels.push_back(static_cast<std::uint8_t>(index * 7 + index / 251));
        }
        const RgbaImage decoded = Decode(PngWriter::Encode(image));
        EXPECT_EQ(decoded.width, image.width);
        EXPECT_EQ(decoded.height, image.height);
        EXPECT_TRUE(decoded.pixels == image.pixels) << "pixels differ";
    }
}

// A frame of the game is mostly flat colour: compressed, it is a small share of its
// raw size (the hand-made writer stored it raw, 2 MB a frame).
TEST(PngWriter, AFlatFrameIsCompressed) {
    RgbaImage frame{540, 960, {}};
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const bool sea = y > frame.height / 2;
            frame.pixels.insert(frame.pixels.end(), {static_cast<std::uint8_t>(sea ? 28 : 120),
                                                     static_cast<std::uint8_t>(sea ? 96 : 190), 232, 255});
        }
    }
    const std::vector<std::uint8_t> png = PngWriter::Encode(frame);
    // The raw frame is 540 * 960 * 4 = 2073600 bytes, so the limit is 41472.
    EXPECT_LT(png.size(), frame.pixels.size() / 50);
    EXPECT_TRUE(Decode(png).pixels == frame.pixels);
}

TEST(PngWriter, WriteReportsWhatWentWrong) {
    // The parent folder does not exist, so opening the file must fail, and the message has to name
    // the path.
    const std::filesystem::path missingFolder =
        std::filesystem::temp_directory_path() / "parry-no-such-folder" / "shot.png";
    std::string error;
    EXPECT_FALSE(PngWriter::Write(missingFolder.string(), RgbaImage{1, 1, {0, 0, 0, 255}}, error));
    EXPECT_NE(error.find(missingFolder.string()), std::string::npos) << error;

    // Emptied so that the last check proves the second call wrote its own message. A 2 by 2 image
    // needs 16 bytes and gets 4.
    error.clear();
    EXPECT_FALSE(PngWriter::Write("unused.png", RgbaImage{2, 2, {0, 0, 0, 255}}, error)) << "too few pixels";
    EXPECT_FALSE(error.empty());
}

}  // namespace
