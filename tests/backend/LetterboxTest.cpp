/*
 * Checks the 9:16 field from two sides: the arithmetic of FieldViewport over a table of window
 * shapes, and a running backend that draws and takes clicks. The first test gives each viewport's
 * size to a World, so the game scene's camera works with the field's shape and not the window's.
 * The second opens a landscape window offscreen, reads field and bar colours from a captured
 * frame, then pushes clicks and compares the taps with the same viewport's offsets.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "enemies/Enemy.h"
#include "platform/Services.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FieldView.h"
#include "platform/engine/Input.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/World.h"
#include "support/EnterGameScene.h"

namespace {

struct Window {
    const char* name;
    int width;
    int height;
};
const Window kWindows[] = {
    {"a phone's 9:16", 540, 960},       {"a tall phone's 9:20", 1080, 2400}, {"a laptop's 16:9", 1280, 720},
    {"square", 800, 800},               {"ultra-wide 32:9", 3840, 1080},     {"one pixel off 9:16", 541, 960},
    {"a thin strip", 2000, 300},        {"a narrow column", 300, 2000},
};

// In any window the field keeps its 9:16 shape, fills the window one way, and sits
// in its middle; seen through the game scene's camera, it still shows neither the
// line where enemies leave (x = −4) nor the point where they appear.
TEST(Letterbox, TheFieldKeepsItsShapeAndItsEdgesInAnyWindow) {
    for (const Window& window : kWindows) {
        SCOPED_TRACE(window.name);
        const engine::Viewport field = engine::FieldViewport(window.width, window.height);
        EXPECT_TRUE(field.width == window.width || field.height == window.height) << "as large as fits";
        EXPECT_LE(field.width, window.width);
        EXPECT_LE(field.height, window.height);
        // Whole pixels can put the width off by up to one, which is 16/9 of a pixel in height. At
        // 3840 by 1080 the exact width is 607.5; a field 607 wide gives 1079.1, within the
        // tolerance.
        EXPECT_NEAR(static_cast<double>(field.width) * 16.0 / 9.0, field.height, 16.0 / 9.0 + 1e-9) << "9:16";
        // An odd remainder cannot be split evenly, so one pixel of difference is allowed. With a
        // field 405 wide in a window of 1280, the spare 875 pixels split into 437 and 438.
        EXPECT_LE(std::abs(2 * field.x + field.width - window.width), 1) << "centred across";
        EXPECT_LE(std::abs(2 * field.y + field.height - window.height), 1) << "centred down";

        // Declared before the world, so the store handed to the scene outlives it; both are made
        // anew for each window.
        platform::ScopedServices services;
        engine::World world({field.width, field.height});
        testsupport::EnterGameScene(world, services.store());
        const engine::Camera* camera = world.MainCamera();
        ASSERT_NE(camera, nullptr);
        // The camera holds only its half height in world units, so the half width follows from the
        // field's aspect: a half height of 5 at 9:16 would give about 2.81.
        const float halfWidth =
            camera->halfHeight * static_cast<float>(field.width) / static_cast<float>(field.height);
        const float eye = camera->gameObject().Position().x;
        EXPECT_LT(game::Enemy::kLeftEdge, eye - halfWidth) << "enemies leave beyond the left edge";
        EXPECT_GT(content::kSpawnPoint.x, eye + halfWidth) << "enemies appear beyond the right edge";
    }
}

// The desktop backend in a landscape window: the game sees only the field, the
// window shows it between bars, and a click lands on the field where it was made.
TEST(Letterbox, ALandscapeWindowShowsTheFieldBetweenBarsAndTakesTapsOnIt) {
    backend::SdlOptions options;
    options.width = 1280;
    options.height = 720;
    options.offscreen = true;
    options.audio = false;
    std::string error;
    auto sdl = backend::CreateSdlBackend(options, error);
    if (!sdl) GTEST_SKIP() << "SDL cannot draw offscreen here: " << error;
    const engine::Viewport field = engine::FieldViewport(1280, 720);
    EXPECT_EQ(sdl->ScreenSize().width, field.width);
    EXPECT_EQ(sdl->ScreenSize().height, field.height);

    engine::Renderer& renderer = *sdl->renderer();
    // With a white field the red channel alone tells field from bar.
    renderer.BeginFrame(engine::Color::Bytes(255, 255, 255));
    renderer.EndFrame();
    sdl->Present();
    backend::RgbaImage image;
    ASSERT_TRUE(sdl->CaptureFrame(image, error)) << error;
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    // Four bytes a pixel, rows packed one after another: red(640, 360) reads byte (360 * 1280 +
    // 640) * 4 = 1845760.
    const auto red = [&](int x, int y) { return image.pixels[(static_cast<std::size_t>(y) * 1280 + x) * 4]; };
    EXPECT_EQ(red(640, 360), 255) << "the field";
    EXPECT_LT(red(10, 360), 40) << "the left bar";
    EXPECT_LT(red(1270, 360), 40) << "the right bar";

    struct Click {
        const char* name;
        int x;
        int y;
        bool lands;
    };
    // The field runs from field.x up to, but not including, field.x + field.width, so the two bar
    // clicks each miss it by a single pixel.
    const Click clicks[] = {
        {"in the middle of the field", 640, 360, true},
        {"on the field's left edge", field.x, 100, true},
        {"on the left bar", field.x - 1, 100, false},
        {"on the right bar", field.x + field.width, 100, false},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.name);
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = click.x;
        event.button.y = click.y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        engine::Input input;
        ASSERT_TRUE(sdl->PumpEvents(input));
        std::vector<engine::Input::Tap> taps;
        input.BeginFrame(taps);
        ASSERT_EQ(taps.size(), click.lands ? 1u : 0u);
        if (click.lands) {
            // Taps count from the field's corner and land in the middle of a pixel: the click on
            // the left edge comes back as x = 0.5.
            EXPECT_FLOAT_EQ(taps.front().windowPixels.x, static_cast<float>(click.x - field.x) + 0.5f);
            EXPECT_FLOAT_EQ(taps.front().windowPixels.y, static_cast<float>(click.y - field.y) + 0.5f);
        }
    }
}

}  // namespace
