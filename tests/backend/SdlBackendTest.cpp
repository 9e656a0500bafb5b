/*
 * Drives the SDL backend without a visible window and checks what comes out. Drawing tests send a
 * frame through the renderer, read it back as RGBA pixels and compare colours, glyph positions or
 * the number of text textures made. Event tests push hand-made SDL events into SDL's queue, let
 * the backend pump them and look at the resulting keys, taps or lost-frame flag. Sound tests
 * choose an SDL audio driver through the environment before the backend starts, then watch
 * channels and converted clips. The fixture gives each drawing or event test a backend of its own,
 * and where SDL cannot start offscreen those tests are skipped, not failed.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FieldView.h"
#include "platform/engine/Input.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/engine/ShapeRecipe.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "support/ScopedEnvironment.h"

namespace {

// Several expected positions below are plain numbers worked out for this size, such as 267 pixels
// for the title's offset or 213.5 for a touch at a quarter of the height, so changing either
// constant means working them out again.
constexpr int kWidth = 480;
constexpr int kHeight = 854;

using testsupport::ScopedEnvironment;

// Channels are int, not bytes, so that differences and sums of two pixels cannot wrap around.
struct Rgba {
    int r, g, b, a;
};

// The caller keeps x and y inside the image, as there is no bounds check. Rows run from the top
// with four bytes a pixel: in an image 480 wide, x = 2, y = 1 starts at byte (480 + 2) * 4 = 1928.
Rgba PixelAt(const backend::RgbaImage& image, int x, int y) {
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

// Alpha must match as well as the colours. The tolerance absorbs rounding in blending and is per
// channel, inclusive: with 2, a red of 253 matches 255 and 252 does not.
bool Near(Rgba actual, Rgba expected, int tolerance = 2) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
}

std::string Describe(Rgba pixel) {
    return "(" + std::to_string(pixel.r) + ", " + std::to_string(pixel.g) + ", " + std::to_string(pixel.b) + ", " +
           std::to_string(pixel.a) + ")";
}

// Columns and rows of the pixels brighter than `threshold` in every channel.
struct Extent {
    // All four bounds are inclusive, so right - left is one less than the number of columns. They
    // stay at -1 together when no pixel qualifies, which is why found() need only look at left.
    int left = -1, right = -1, top = -1, bottom = -1;
    bool found() const { return left >= 0; }
};
Extent BrightExtent(const backend::RgbaImage& image, int threshold = 200) {
    Extent extent;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba pixel = PixelAt(image, x, y);
            // One dim channel is enough to reject a pixel. Pure red, green or blue therefore never
            // counts, and white text can be found in a frame that also holds coloured shapes.
            if (pixel.r < threshold || pixel.g < threshold || pixel.b < threshold) continue;
            if (!extent.found()) {
                // The first hit sets all four bounds at once. Without this, std::min against the
                // initial -1 would leave left and top at -1 for good.
                extent = {x, x, y, y};
                continue;
            }
            extent.left = std::min(extent.left, x);
            extent.right = std::max(extent.right, x);
            extent.top = std::min(extent.top, y);
            extent.bottom = std::max(extent.bottom, y);
        }
    }
    return extent;
}

class SdlBackendTest : public ::testing::Test {
protected:
    // Runs before each test, so counters such as textTexturesCreated() start afresh and nothing
    // drawn in one test reaches another. Sound is off here because the sound tests start their own
    // backends.
    void SetUp() override {
        backend::SdlOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.offscreen = true;
        options.audio = false;
        std::string error;
        sdl_ = backend::CreateSdlBackend(options, error);
        // A skip in SetUp keeps the test body from running, so the tests can use sdl_ without
        // checking it for null.
        if (!sdl_) GTEST_SKIP() << "SDL cannot draw offscreen here: " << error;
    }

    backend::RgbaImage Capture() {
        backend::RgbaImage image;
        std::string error;
        // EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns an image. After a failed capture the test goes on with whatever the image holds.
        EXPECT_TRUE(sdl_->CaptureFrame(image, error)) << error;
        return image;
    }

    // One text run in a frame of its own, over `background`.
    backend::RgbaImage DrawTextFrame(const engine::TextDraw& text, engine::Color background = engine::Color::Black()) {
        engine::Renderer& renderer = *sdl_->renderer();
        // BeginFrame clears to the background, so no text from an earlier call remains to widen a
        // later BrightExtent.
        renderer.BeginFrame(background);
        renderer.DrawText(text);
        renderer.EndFrame();
        sdl_->Present();
        return Capture();
    }

    std::unique_ptr<backend::SdlBackend> sdl_;
};

TEST_F(SdlBackendTest, ScreenIsTheFieldInTheRequestedSizeInPixels) {
    const engine::Viewport field = engine::FieldViewport(kWidth, kHeight);
    EXPECT_EQ(sdl_->ScreenSize().width, field.width);
    EXPECT_EQ(sdl_->ScreenSize().height, field.height);
    // The field may be one pixel shorter than the window: 853 is accepted for a window of 854.
    EXPECT_GE(field.height, kHeight - 1);
    EXPECT_TRUE(sdl_->offscreen());
    EXPECT_TRUE(sdl_->FollowsWallClock());
}

TEST_F(SdlBackendTest, DrawsTheWorldTheRightWayUpAndScreenshotsWhatWasShown) {
    // The world takes the backend's screen size, so the camera and canvas lay things out for the
    // same field the frame is drawn in.
    engine::World world(sdl_->ScreenSize());
    auto& cameraObject = world.CreateObject("Main Camera");
    cameraObject.Add<engine::Camera>().background = engine::Color::Bytes(0, 0, 255);

    engine::ShapeRecipe redSquare;
    // Two units a side is 170.8 pixels, so the square reaches 85.4 pixels from the centre. The
    // probes at 80 and 90 pixels fall on either side of that edge, which catches a wrong scale as
    // well as a wrong colour.
    redSquare.Rect({0.0f, 0.0f}, {2.0f, 2.0f}, engine::Color::Bytes(255, 0, 0));
    engine::ShapeRecipe greenBar;
    greenBar.Rect({0.0f, 0.0f}, {2.0f, 0.5f}, engine::Color::Bytes(0, 255, 0));
    world.CreateObject("square").Add<engine::Sprite>(&redSquare);
    // World y points up: this bar is in the upper half of the window.
    auto& bar = world.CreateObject("bar");
    // Three units up is 3 * 85.4 = 256 pixels above the centre. In a frame drawn upside down the
    // bar would lie 256 pixels below it and the probe would find blue.
    bar.localPosition = {0.0f, 3.0f};
    bar.Add<engine::Sprite>(&greenBar);

    auto& canvas = world.CreateObject("Canvas");
    canvas.Add<engine::Canvas>();
    auto& title = world.CreateObject("Title", &canvas);
    title.localPosition = {0.0f, -600.0f};  // reference pixels below the centre
    auto& text = title.Add<engine::Text>("PARRY!", 120.0f);
    text.size = {900.0f, 200.0f};

    engine::SceneRenderer scene;
    // The test calls neither BeginFrame nor EndFrame here. The blue probes show that the camera's
    // background reached the frame.
    scene.Draw(world, *sdl_->renderer());
    sdl_->Present();
    const backend::RgbaImage frame = Capture();
    // ASSERT, since the probes index straight into the pixels and would read past the end of a
    // smaller image.
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);

    // 854 pixels show 10 world units: 85.4 pixels a unit, the world's origin at the centre.
    struct Probe {
        const char* name;
        int x, y;
        Rgba expected;
    };
    // Pixel y grows downwards while world y grows upwards, so minus here means up. Two units down
    // is 2 * 85.4 = 170.8, rounded to 171.
    const Probe probes[] = {
        {"the red square at the centre", kWidth / 2, kHeight / 2, {255, 0, 0, 255}},
        {"the square's lower left inside corner", kWidth / 2 - 80, kHeight / 2 + 80, {255, 0, 0, 255}},
        {"just outside the square", kWidth / 2 + 90, kHeight / 2, {0, 0, 255, 255}},
        {"the green bar, three units up", kWidth / 2, kHeight / 2 - 256, {0, 255, 0, 255}},
        {"two units down is background", kWidth / 2, kHeight / 2 + 171, {0, 0, 255, 255}},
        {"the top left corner is background", 2, 2, {0, 0, 255, 255}},
    };
    for (const Probe& probe : probes) {
        const Rgba actual = PixelAt(frame, probe.x, probe.y);
        EXPECT_TRUE(Near(actual, probe.expected))
            << probe.name << " at (" << probe.x << ", " << probe.y << ") is " << Describe(actual);
    }

    // The title: white glyphs around 600 reference pixels (267 window pixels) below the centre.
    const Extent glyphs = BrightExtent(frame);
    ASSERT_TRUE(glyphs.found()) << "no text drawn";
    const int titleY = kHeight / 2 + 267;
    // The glyphs must straddle the title's middle row, 427 + 267 = 694. This holds whatever the
    // font's exact height, but fails if the text lies wholly above or below that row.
    EXPECT_LT(glyphs.top, titleY);
    EXPECT_GT(glyphs.bottom, titleY);
    EXPECT_NEAR((glyphs.left + glyphs.right) / 2.0, kWidth / 2.0, 3.0);

    // The process id in the folder's name keeps test runs going on at the same time from
    // overwriting or removing each other's file.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("parry-sdl-test-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(folder);
    const std::filesystem::path shot = folder / "frame.png";
    std::string error;
    ASSERT_TRUE(sdl_->SaveScreenshot(shot.string(), error)) << error;
    std::ifstream file(shot, std::ios::binary);
    // The whole file is read into memory before the folder is removed, so the checks that follow
    // no longer need it on disk.
    const std::vector<unsigned char> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(folder);
    // A PNG starts with 8 signature bytes and a 25-byte header chunk (length 4, type 4, data 13,
    // checksum 4), 33 in all. Being longer than that makes the reads at 16 to 23 valid and shows
    // that something follows the header.
    ASSERT_GT(png.size(), 33u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
    // PNG stores numbers with the highest byte first. The header chunk's data begins at byte 16,
    // after the signature, length and type, with the width there and the height at 20. For 480 the
    // bytes are 0, 0, 1, 224, giving 256 + 224.
    auto bigEndian = [&png](std::size_t at) {
        return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    EXPECT_EQ(bigEndian(16), kWidth);
    EXPECT_EQ(bigEndian(20), kHeight);
    // Compressed: a flat frame takes a small share of its raw pixels.
    EXPECT_LT(png.size(), static_cast<std::size_t>(kWidth) * kHeight * 4 / 20);

    // A screenshot after the frame was shown is that frame, pixel for pixel.
    EXPECT_TRUE(Capture().pixels == frame.pixels);
}

TEST_F(SdlBackendTest, TrianglesBlendByTheirAlpha) {
    const engine::Color halfRed{1.0f, 0.0f, 0.0f, 0.5f};
    // Two triangles, each with three vertices of its own, share the diagonal from (0, 0) to (100,
    // 100). The probe at (50, 50) lies on it, so a gap there or a pixel blended twice would show
    // as a wrong colour.
    const engine::Vertex quad[] = {
        {{0.0f, 0.0f}, halfRed}, {{100.0f, 0.0f}, halfRed},   {{100.0f, 100.0f}, halfRed},
        {{0.0f, 0.0f}, halfRed}, {{100.0f, 100.0f}, halfRed}, {{0.0f, 100.0f}, halfRed},
    };
    engine::Renderer& renderer = *sdl_->renderer();
    renderer.BeginFrame(engine::Color::Bytes(0, 0, 255));
    renderer.DrawTriangles(quad, 6);
    renderer.EndFrame();
    // Read back after EndFrame with no Present, so the capture must not depend on the frame having
    // been shown.
    const backend::RgbaImage frame = Capture();
    const Rgba blended = PixelAt(frame, 50, 50);
    // Half red over blue: red 255 * 0.5 = 127.5 and blue 255 * 0.5 = 127.5, either of which may
    // round up or down. Alpha stays 255 because the background is opaque.
    EXPECT_TRUE(Near(blended, {128, 0, 127, 255}, 3)) << Describe(blended);
    EXPECT_TRUE(Near(PixelAt(frame, 150, 50), {0, 0, 255, 255})) << Describe(PixelAt(frame, 150, 50));
}

TEST_F(SdlBackendTest, TextLinesUpWithItsBoxAsAligned) {
    struct Case {
        const char* name;
        engine::TextAlign align;
    };
    const Case cases[] = {
        {"left", engine::TextAlign::Left}, {"centre", engine::TextAlign::Center}, {"right", engine::TextAlign::Right}};
    const engine::Vec2 center{240.0f, 300.0f};
    // Centred on (240, 300), the box spans x 40 to 440 and y 260 to 340. The text is far narrower,
    // so the three alignments give clearly different extents.
    const engine::Vec2 box{400.0f, 80.0f};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const backend::RgbaImage frame =
            DrawTextFrame({"HIHI", center, box, 40.0f, engine::Color::White(), testCase.align, true});
        // The text is drawn with its outline, but the dark rim is below the threshold, so the
        // extent measures the white letters alone. The 6-pixel tolerance at the edges leaves room
        // for the rim and the font's own side spacing.
        const Extent glyphs = BrightExtent(frame);
        ASSERT_TRUE(glyphs.found());
        EXPECT_GT(glyphs.right - glyphs.left, 60) << "too narrow for four letters at 40 pixels";
        EXPECT_LT(glyphs.right - glyphs.left, 200);
        // Centred vertically, and within the box's height.
        EXPECT_GT(glyphs.top, center.y - box.y / 2);
        EXPECT_LT(glyphs.bottom, center.y + box.y / 2);
        EXPECT_NEAR((glyphs.top + glyphs.bottom) / 2.0, center.y, 6.0);
        const double boxLeft = center.x - box.x / 2;
        const double boxRight = center.x + box.x / 2;
        switch (testCase.align) {
            case engine::TextAlign::Left: EXPECT_NEAR(glyphs.left, boxLeft, 6.0); break;
            case engine::TextAlign::Center: EXPECT_NEAR((glyphs.left + glyphs.right) / 2.0, center.x, 3.0); break;
            case engine::TextAlign::Right: EXPECT_NEAR(glyphs.right, boxRight, 6.0); break;
        }
    }
}

TEST_F(SdlBackendTest, LongTextWrapsAtSpacesToFitItsBox) {
    const engine::TextDraw oneLine{
        "GOLD", {240.0f, 400.0f}, {300.0f, 300.0f}, 40.0f, engine::Color::White(), engine::TextAlign::Center, false};
    // A copy with only the text changed, so any difference between the two extents comes from the
    // wrapping.
    engine::TextDraw wrapped = oneLine;
    wrapped.text = "GOLD GOLD GOLD GOLD GOLD";
    const Extent single = BrightExtent(DrawTextFrame(oneLine));
    const Extent several = BrightExtent(DrawTextFrame(wrapped));
    ASSERT_TRUE(single.found() && several.found());
    EXPECT_LE(several.right - several.left, 300) << "wider than its box";
    // The height of one line is measured, not assumed, so the check holds for whichever font the
    // backend uses.
    EXPECT_GT(several.bottom - several.top, 2 * (single.bottom - single.top)) << "not broken into lines";
}

TEST_F(SdlBackendTest, OutlineDrawsADarkRimAroundTheGlyphs) {
    const engine::Color grey = engine::Color::Bytes(128, 128, 128);
    for (const bool outline : {false, true}) {
        SCOPED_TRACE(outline ? "outlined" : "plain");
        const backend::RgbaImage frame = DrawTextFrame({"O",
                                                        {100.0f, 100.0f},
                                                        {200.0f, 200.0f},
                                                        80.0f,
                                                        engine::Color::White(),
                                                        engine::TextAlign::Center,
                                                        outline},
                                                       grey);
        int darkPixels = 0;
        for (int y = 0; y < 200; ++y) {
            // Red alone is enough, as the background, glyph and rim are all shades of grey.
            // Without an outline, edges blend between 128 and 255 and never fall below 60, so the
            // plain case expects exactly zero.
            for (int x = 0; x < 200; ++x) darkPixels += PixelAt(frame, x, y).r < 60 ? 1 : 0;
        }
        if (outline) {
            EXPECT_GT(darkPixels, 100);
        } else {
            EXPECT_EQ(darkPixels, 0);
        }
    }
}

TEST_F(SdlBackendTest, TextTakesItsColourAndFade) {
    struct Case {
        const char* name;
        engine::Color color;
        Rgba brightest;  // the fullest glyph pixel, over black
    };
    const Case cases[] = {
        {"white", engine::Color::White(), {255, 255, 255, 255}},
        {"gold", engine::Color::Bytes(255, 200, 0), {255, 200, 0, 255}},
        {"half faded", engine::Color::White().WithAlpha(0.5f), {128, 128, 128, 255}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const backend::RgbaImage frame = DrawTextFrame(
            {"I", {100.0f, 100.0f}, {200.0f, 200.0f}, 80.0f, testCase.color, engine::TextAlign::Center, false});
        // Starts with alpha 0, and only a strictly brighter pixel replaces it. If no text is
        // drawn, the black background never wins, alpha stays 0 and the comparison fails. The
        // maximum is taken because glyph edges are blended and darker than the text's colour.
        Rgba brightest{0, 0, 0, 0};
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                const Rgba pixel = PixelAt(frame, x, y);
                if (pixel.r + pixel.g + pixel.b > brightest.r + brightest.g + brightest.b) brightest = pixel;
            }
        }
        EXPECT_TRUE(Near(brightest, testCase.brightest, 3)) << Describe(brightest);
    }
}

TEST_F(SdlBackendTest, SteadyFramesMakeNoNewTextTextures) {
    engine::Renderer& renderer = *sdl_->renderer();
    // Only the fade and tint of the score vary between calls. The second text stays the same, so
    // any texture made after the first frame comes from the score's new look.
    auto drawFrame = [&renderer](float fade, engine::Color tint) {
        renderer.BeginFrame(engine::Color::Black());
        renderer.DrawText({"Score 120",
                           {240.0f, 100.0f},
                           {400.0f, 80.0f},
                           48.0f,
                           tint.WithAlpha(fade),
                           engine::TextAlign::Left,
                           true});
        renderer.DrawText({"Pirata ¡olé!",
                           {240.0f, 300.0f},
                           {400.0f, 80.0f},
                           32.4f,
                           engine::Color::White(),
                           engine::TextAlign::Center,
                           false});
        renderer.EndFrame();
    };
    drawFrame(1.0f, engine::Color::White());
    // One texture for each of the two texts.
    EXPECT_EQ(sdl_->textTexturesCreated(), 2u);
    // Tinted and faded, the score is set once more, on a page of texts drawn that way.
    drawFrame(0.5f, engine::Color::Bytes(255, 200, 0));
    const std::uint64_t made = sdl_->textTexturesCreated();
    EXPECT_EQ(made, 3u);
    // Other fades and colours reuse what was made; so do sizes that round alike.
    drawFrame(0.1f, engine::Color::Bytes(0, 200, 255));
    drawFrame(1.0f, engine::Color::White());
    drawFrame(0.3f, engine::Color::Bytes(10, 20, 30));
    EXPECT_EQ(sdl_->textTexturesCreated(), made);
}

TEST_F(SdlBackendTest, EventsBecomeKeysAndTaps) {
    struct Case {
        const char* name;
        SDL_Event event;
        std::optional<engine::Key> key;
        std::optional<engine::Vec2> tap;
    };
    // A key where it sits (scancode) and what its label says (keycode).
    auto keyDown = [](SDL_Scancode scancode, Uint8 repeat, SDL_Keycode label = SDLK_UNKNOWN) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = label != SDLK_UNKNOWN ? label : SDL_GetKeyFromScancode(scancode);
        event.key.repeat = repeat;
        return event;
    };
    auto mouseDown = [](Uint8 button, Sint32 x, Sint32 y, Uint32 which) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        event.button.which = which;
        return event;
    };
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window, not pixels: 0.5 * 480 = 240 and 0.25
    // * 854 = 213.5.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;

    // An empty key or tap means that none may be reported. SDL can also send a mouse click for a
    // touch, marked SDL_TOUCH_MOUSEID; taking both would turn one touch into two taps.
    const Case cases[] = {
        {"X", keyDown(SDL_SCANCODE_X, 0, SDLK_x), engine::Key::X, {}},
        {"Z", keyDown(SDL_SCANCODE_Z, 0, SDLK_z), engine::Key::Z, {}},
        {"X by its label, where the layout puts it", keyDown(SDL_SCANCODE_Z, 0, SDLK_x), engine::Key::X, {}},
        {"Z by its label, where the layout puts it", keyDown(SDL_SCANCODE_Y, 0, SDLK_z), engine::Key::Z, {}},
        {"the key in X's place labelled otherwise is not X", keyDown(SDL_SCANCODE_X, 0, 0x447), {}, {}},
        {"the Right arrow attacks too", keyDown(SDL_SCANCODE_RIGHT, 0, SDLK_RIGHT), engine::Key::X, {}},
        {"the Left arrow parries too", keyDown(SDL_SCANCODE_LEFT, 0, SDLK_LEFT), engine::Key::Z, {}},
        {"left Alt", keyDown(SDL_SCANCODE_LALT, 0), engine::Key::LeftAlt, {}},
        {"left Control", keyDown(SDL_SCANCODE_LCTRL, 0), engine::Key::LeftControl, {}},
        {"Escape", keyDown(SDL_SCANCODE_ESCAPE, 0), engine::Key::Escape, {}},
        {"Backspace", keyDown(SDL_SCANCODE_BACKSPACE, 0), engine::Key::Backspace, {}},
        {"a held key's repeat is not a press", keyDown(SDL_SCANCODE_X, 1, SDLK_x), {}, {}},
        {"right Alt is not left Alt", keyDown(SDL_SCANCODE_RALT, 0), {}, {}},
        {"a left click taps the middle of its pixel",
         mouseDown(SDL_BUTTON_LEFT, 10, 20, 0),
         {},
         engine::Vec2{10.5f, 20.5f}},
        {"a right click is no tap", mouseDown(SDL_BUTTON_RIGHT, 10, 20, 0), {}, {}},
        {"the click made up from a touch is skipped", mouseDown(SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID), {}, {}},
        {"a touch taps where it lands", finger, {}, engine::Vec2{240.0f, 213.5f}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        SDL_Event event = testCase.event;
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error, so anything but 1 would make the rest of the case meaningless.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        // A new Input for each case, so a key pressed in one case cannot still be down in the
        // next.
        engine::Input input;
        ASSERT_TRUE(sdl_->PumpEvents(input));
        std::vector<engine::Input::Tap> taps;
        input.BeginFrame(taps);
        // Goes through the whole key range, so a press that also sets some second key fails too.
        for (int key = 0; key < static_cast<int>(engine::Key::Count); ++key) {
            const bool expected = testCase.key && static_cast<int>(*testCase.key) == key;
            EXPECT_EQ(input.KeyDown(static_cast<engine::Key>(key)), expected)
                << engine::KeyName(static_cast<engine::Key>(key));
        }
        ASSERT_EQ(taps.size(), testCase.tap ? 1u : 0u);
        if (testCase.tap) {
            EXPECT_FLOAT_EQ(taps[0].windowPixels.x, testCase.tap->x);
            EXPECT_FLOAT_EQ(taps[0].windowPixels.y, testCase.tap->y);
        }
    }

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    engine::Input input;
    // PumpEvents returns false once the window is to close. The second call has no new quit event
    // to read, so the backend must remember the first.
    EXPECT_FALSE(sdl_->PumpEvents(input));
    EXPECT_FALSE(sdl_->PumpEvents(input)) << "a closed window stays closed";
}

TEST_F(SdlBackendTest, AfterAnExposeOrAResizeTheNextFrameIsDrawnWhole) {
    auto windowEvent = [](Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    };
    SDL_Event plainKey{};
    plainKey.type = SDL_KEYDOWN;
    plainKey.key.keysym.scancode = SDL_SCANCODE_X;
    plainKey.key.keysym.sym = SDLK_x;
    struct Case {
        const char* name;
        SDL_Event event;
        bool lost;
    };
    const Case cases[] = {
        {"uncovered", windowEvent(SDL_WINDOWEVENT_EXPOSED), true},
        {"resized", windowEvent(SDL_WINDOWEVENT_RESIZED), true},
        {"size changed", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), true},
        {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), true},
        {"shown", windowEvent(SDL_WINDOWEVENT_SHOWN), true},
        {"a key", plainKey, false},
    };
    engine::Input input;
    // Starting the window may itself queue window events. Pumping them and taking the flag once
    // leaves a clean start, without which the first case could pass on a loss it did not cause.
    sdl_->PumpEvents(input);
    sdl_->TakeLostFrame();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        SDL_Event event = testCase.event;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        ASSERT_TRUE(sdl_->PumpEvents(input));
        // Taking the flag also clears it, so the second call must return false and one loss causes
        // one full redraw. The plain key shows that ordinary input does not set it.
        EXPECT_EQ(sdl_->TakeLostFrame(), testCase.lost);
        EXPECT_FALSE(sdl_->TakeLostFrame()) << "once per loss";
    }
}

TEST(SdlBackendStart, WithoutADisplayTheMessageNamesTheWayOut) {
    // These come before the backend starts, because SDL looks at them when it picks a video
    // driver. Each one puts the old value back when the test ends.
    ScopedEnvironment display("DISPLAY", nullptr);
    ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnvironment driver("SDL_VIDEODRIVER", nullptr);
    // Unlike the other tests, this one leaves offscreen at its default, as drawing offscreen needs
    // no display and would not fail.
    backend::SdlOptions options;
    options.audio = false;
    std::string error;
    EXPECT_EQ(backend::CreateSdlBackend(options, error), nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

// Leaves options.audio at its default, on which the sound tests rely to get a device.
// SDL_AUDIODRIVER must be set before the call. Returns nullptr with the reason in error when the
// backend cannot start.
std::unique_ptr<backend::SdlBackend> StartWithSound(std::string& error) {
    backend::SdlOptions options;
    options.width = 64;
    options.height = 64;
    options.offscreen = true;
    return backend::CreateSdlBackend(options, error);
}

// The backend on SDL's dummy sound output, which consumes sound in real time
// without a sound card; `audio` is nullptr (and `missing` says why) where it cannot start.
struct DummyMixer {
    // Declared first so that the driver is set before the constructor starts SDL, and put back
    // only after sdl, declared later, has been destroyed.
    ScopedEnvironment driver{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<backend::SdlBackend> sdl;
    // Points into the backend held by sdl, which owns the device, so it must not be used after sdl
    // is gone.
    backend::SdlAudioDevice* audio = nullptr;
    std::string missing;

    DummyMixer() {
        sdl = StartWithSound(missing);
        if (!sdl) {
            missing = "SDL cannot draw offscreen here: " + missing;
            return;
        }
        // When SDL cannot open the output, a silent device stands in for the mixer. The cast then
        // gives nullptr, which tells the test to skip.
        audio = dynamic_cast<backend::SdlAudioDevice*>(sdl->audio());
        if (audio == nullptr) missing = "no dummy audio output";
    }
};

TEST(SdlBackendSound, WithoutAnAudioDeviceTheGameRunsSilentAndSaysSoOnce) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-audio-driver");
    // In place before the backend starts, because the message is logged while it is starting.
    platform::Log::Capture log;
    std::string error;
    auto sdl = StartWithSound(error);
    if (!sdl) GTEST_SKIP() << "SDL cannot draw offscreen here: " << error;
    ASSERT_NE(sdl->audio(), nullptr);
    EXPECT_NE(dynamic_cast<engine::SilentAudioDevice*>(sdl->audio()), nullptr);
    const auto lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("playing silently") != std::string::npos; }),
              1)
        << "log: " << ::testing::PrintToString(lines);
    EXPECT_TRUE(log.Contains("no audio device"));
}

TEST(SdlBackendSound, ChannelsPlayStopAndLoopOnTheMixer) {
    // SDL's dummy output consumes sound in real time without a sound card.
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    platform::Log::Capture log;
    std::string error;
    auto sdl = StartWithSound(error);
    if (!sdl) GTEST_SKIP() << "SDL cannot draw offscreen here: " << error;
    engine::AudioDevice& audio = *sdl->audio();
    if (dynamic_cast<engine::SilentAudioDevice*>(&audio) != nullptr) GTEST_SKIP() << "no dummy audio output";

    engine::AudioClip blip{"blip", 22050, std::vector<float>(1100, 0.1f), 0, {}};  // 50 ms
    // Numbers start at 0: shot is 0, music is 1 and the forty that follow are 2 to 41.
    const int shot = audio.OpenChannel();
    const int music = audio.OpenChannel();
    std::vector<int> more;
    for (int index = 0; index < 40; ++index) more.push_back(audio.OpenChannel());
    EXPECT_NE(shot, music);
    EXPECT_EQ(more.back(), 41) << "channels are numbered in order";

    audio.Play(shot, blip, 1.0f, 1.0f, false);
    audio.Play(music, blip, 0.5f, 1.0f, true);
    audio.Play(more.back(), blip, 0.5f, 1.0f, false);
    // The clip lasts 1100 / 22050 s, about 50 ms, and plays in real time, so these checks must
    // come straight after the plays. A slow step in between could let the one-shots end first.
    EXPECT_TRUE(audio.IsPlaying(shot));
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_TRUE(audio.IsPlaying(more.back())) << "a channel past the mixer's first allocation";

    // Polling ends soon after the clip does, and the 3-second limit turns a clip that never ends
    // into a failed check and not a hung test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (audio.IsPlaying(shot) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(audio.IsPlaying(shot)) << "a one-shot clip ends by itself";
    EXPECT_TRUE(audio.IsPlaying(music)) << "a looping clip goes on";
    audio.Stop(music);
    EXPECT_FALSE(audio.IsPlaying(music));
    // Numbers that were never opened, below and above the range, count as not playing.
    EXPECT_FALSE(audio.IsPlaying(-1));
    EXPECT_FALSE(audio.IsPlaying(1000));

    audio.SetMasterVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.25f);
    EXPECT_FALSE(log.Contains("playing silently"));
}

TEST(SdlBackendSound, ClipsAreConvertedOncePerPitch) {
    DummyMixer mixer;
    backend::SdlAudioDevice* audio = mixer.audio;
    if (audio == nullptr) GTEST_SKIP() << mixer.missing;

    const engine::AudioClip clang{"clang", 44100, std::vector<float>(441, 0.2f), 0, {}};
    const engine::AudioClip thud{"thud", 44100, std::vector<float>(441, -0.2f), 0, {}};
    const int channel = audio->OpenChannel();
    struct Play {
        const engine::AudioClip* clip;
        float pitch;
        std::size_t conversions;  // held after this play
    };
    // Both clips have the same rate and length, so thud's own entry shows that a conversion
    // belongs to its clip. Pitch 1.001 is close enough to 1.0 to share one, while 1.5 needs
    // another. The last row finds clang at 1.5 still held after thud was played.
    const Play plays[] = {
        {&clang, 1.0f, 1}, {&clang, 1.0f, 1}, {&clang, 1.001f, 1},
        {&clang, 1.5f, 2}, {&thud, 1.0f, 3},  {&clang, 1.5f, 3},
    };
    for (const Play& play : plays) {
        audio->Play(channel, *play.clip, 1.0f, play.pitch, false);
        EXPECT_EQ(audio->convertedClips(), play.conversions) << play.clip->name << " at pitch " << play.pitch;
    }
}

TEST(SdlBackendSound, AClipWithoutSamplesIsMadeOffTheFrameThreadAndPlaysOnceMade) {
    DummyMixer mixer;
    backend::SdlAudioDevice* audio = mixer.audio;
    if (audio == nullptr) GTEST_SKIP() << mixer.missing;

    // The synthesiser holds back until the test lets it go: the play waits meanwhile.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const std::thread::id frameThread = std::this_thread::get_id();
    std::thread::id madeOn;
    // With no samples, the fourth field gives the length that synthesise will produce: 44100
    // samples at 44100 a second, one second of sound.
    engine::AudioClip song{"song", 44100, {}, 44100, {}};
    song.synthesise = [&] {
        madeOn = std::this_thread::get_id();
        released.wait();
        return std::vector<float>(44100, 0.1f);
    };
    const int channel = audio->OpenChannel();
    audio->Prepare(song);
    audio->Play(channel, song, 1.0f, 1.0f, true);
    EXPECT_TRUE(audio->IsPlaying(channel)) << "a waiting play counts as playing";
    audio->Advance(1.0 / 60.0);
    // The synthesiser is still held back, so a count of 0 here also shows that Advance returned
    // without waiting for it.
    EXPECT_EQ(audio->convertedClips(), 0u) << "nothing to convert before the samples are made";

    release.set_value();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Keeps calling Advance as a frame loop would, giving the device its chance to start the
    // waiting play.
    while (audio->convertedClips() == 0 && std::chrono::steady_clock::now() < deadline) {
        audio->Advance(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(audio->convertedClips(), 1u) << "the waiting play started once the samples were made";
    EXPECT_TRUE(audio->IsPlaying(channel));
    // Read only after the conversion was seen, by which time the synthesiser has run and set
    // madeOn.
    EXPECT_NE(madeOn, frameThread);

    const int other = audio->OpenChannel();
    engine::AudioClip late{"late", 44100, {}, 441, [] { return std::vector<float>(441, 0.1f); }};
    // Looping, so that a play wrongly started after the stop would still be sounding at the last
    // check and could not have ended unnoticed.
    audio->Play(other, late, 1.0f, 1.0f, true);
    audio->Stop(other);
    EXPECT_FALSE(audio->IsPlaying(other)) << "a stopped waiting play does not start later";
    // Fifty frames of at least 1 ms leave time for the 441 samples to be made, which is when a
    // forgotten waiting play would start.
    for (int frame = 0; frame < 50; ++frame) {
        audio->Advance(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(audio->IsPlaying(other));
}

}  // namespace
