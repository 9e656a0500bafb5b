#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "enemies/Enemy.h"
#include "platform/Services.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/FieldView.h"
#include "platform/engine/Input.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "support/EnterGameScene.h"

namespace {

struct Window {
    const char* name;
    int width;
    int height;
};
const Window kWindows[] = {
    {"a phone's 9:16", 540, 960}, {"a tall phone's 9:20", 1080, 2400}, {"a laptop's 16:9", 1280, 720},
    {"square", 800, 800},         {"ultra-wide 32:9", 3840, 1080},     {"one pixel off 9:16", 541, 960},
    {"a thin strip", 2000, 300},  {"a narrow column", 300, 2000},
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
        EXPECT_NEAR(static_cast<double>(field.width) * 16.0 / 9.0, field.height, 16.0 / 9.0 + 1e-9) << "9:16";
        EXPECT_LE(std::abs(2 * field.x + field.width - window.width), 1) << "centred across";
        EXPECT_LE(std::abs(2 * field.y + field.height - window.height), 1) << "centred down";

        platform::ScopedServices services;
        engine::World world({field.width, field.height});
        testsupport::EnterGameScene(world, services.store());
        const engine::Camera* camera = world.MainCamera();
        ASSERT_NE(camera, nullptr);
        const float halfWidth = camera->halfHeight * static_cast<float>(field.width) / static_cast<float>(field.height);
        const float eye = camera->gameObject().Position().x;
        EXPECT_LT(game::Enemy::kLeftEdge, eye - halfWidth) << "enemies leave beyond the left edge";
        EXPECT_GT(content::kSpawnPoint.x, eye + halfWidth) << "enemies appear beyond the right edge";
    }
}

// The desktop backend in a landscape window: the game sees only the field, the
// window is drawn to its edges (the frame's clear colour reaches the sides), and a
// click anywhere lands where it was made, so that controls beside the field work.
TEST(Letterbox, ALandscapeWindowIsDrawnToItsEdgesAndTakesTapsAnywhere) {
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
    EXPECT_EQ(sdl->Window().width, 1280);
    EXPECT_EQ(sdl->Window().height, 720);
    EXPECT_EQ(sdl->Window().field, field);

    engine::Renderer& renderer = *sdl->renderer();
    renderer.BeginFrame(engine::Color::Bytes(255, 255, 255));
    renderer.EndFrame();
    sdl->Present();
    backend::RgbaImage image;
    ASSERT_TRUE(sdl->CaptureFrame(image, error)) << error;
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    const auto red = [&](int x, int y) { return image.pixels[(static_cast<std::size_t>(y) * 1280 + x) * 4]; };
    EXPECT_EQ(red(640, 360), 255) << "the field";
    EXPECT_EQ(red(10, 360), 255) << "beside it on the left";
    EXPECT_EQ(red(1270, 360), 255) << "beside it on the right";

    struct Click {
        const char* name;
        int x;
        int y;
    };
    const Click clicks[] = {
        {"in the middle of the field", 640, 360},
        {"on the field's left edge", field.x, 100},
        {"beside the field on the left", field.x - 1, 100},
        {"in the window's bottom right corner", 1279, 719},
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
        ASSERT_EQ(taps.size(), 1u);
        EXPECT_FLOAT_EQ(taps.front().windowPixels.x, static_cast<float>(click.x) + 0.5f);
        EXPECT_FLOAT_EQ(taps.front().windowPixels.y, static_cast<float>(click.y) + 0.5f);
    }
}

// Keeps the triangles drawn, with nothing else.
class TriangleRecorder final : public engine::Renderer {
public:
    std::vector<engine::Vertex> vertices;
    void BeginFrame(engine::Color) override { vertices.clear(); }
    void DrawTriangles(const engine::Vertex* first, std::size_t count) override {
        vertices.insert(vertices.end(), first, first + count);
    }
    void DrawText(const engine::TextDraw&) override {}
    void EndFrame() override {}
};

// Hides every sprite of scenery and every canvas, so that what is left to draw is the play.
void HideAllButThePlay(engine::World& world) {
    world.ForEachRoot([](engine::GameObject& root) {
        if (root.Get<engine::Canvas>() != nullptr) {
            root.SetActive(false);
            return;
        }
        std::vector<engine::GameObject*> stack{&root};
        while (!stack.empty()) {
            engine::GameObject* object = stack.back();
            stack.pop_back();
            for (const auto& component : object->components()) {
                auto* sprite = dynamic_cast<engine::Sprite*>(component.get());
                if (sprite != nullptr && sprite->scenery) sprite->SetVisible(false);
            }
            for (std::size_t index = 0; index < object->ChildCount(); ++index) stack.push_back(&object->Child(index));
        }
    });
}

// In every window shape the scenery may reach the edges, but nothing of the play is
// drawn outside the field: an enemy walking in from beyond the field's right edge is
// not seen earlier on a wide window, nor one cut at a tall window's bands.
TEST(Letterbox, NoPlayObjectIsDrawnOutsideTheFieldInAnyWindow) {
    for (const Window& window : kWindows) {
        SCOPED_TRACE(window.name);
        const engine::WindowLayout layout = engine::LayoutWindow(window.width, window.height);
        platform::ScopedServices services;
        engine::World world({layout.field.width, layout.field.height});
        world.SetWindow(layout);
        testsupport::EnterGameScene(world, services.store());
        HideAllButThePlay(world);
        engine::SceneRenderer scene;
        TriangleRecorder recorder;
        const engine::Viewport& field = layout.field;
        int framesWithPlay = 0;
        float rightmost = 0.0f;
        // Enemies come and go (and strike the idle player) for a few seconds of the run.
        for (int frame = 0; frame < 60 * 12; ++frame) {
            world.Step(1.0 / 60.0);
            if (frame % 5 != 0) continue;
            scene.Draw(world, recorder, true);
            if (!recorder.vertices.empty()) ++framesWithPlay;
            for (const engine::Vertex& vertex : recorder.vertices) {
                rightmost = std::max(rightmost, vertex.position.x);
                ASSERT_GE(vertex.position.x, static_cast<float>(field.x) - 0.01f) << "frame " << frame;
                ASSERT_LE(vertex.position.x, static_cast<float>(field.x + field.width) + 0.01f) << "frame " << frame;
                ASSERT_GE(vertex.position.y, static_cast<float>(field.y) - 0.01f) << "frame " << frame;
                ASSERT_LE(vertex.position.y, static_cast<float>(field.y + field.height) + 0.01f) << "frame " << frame;
            }
        }
        EXPECT_GT(framesWithPlay, 0);
        EXPECT_GT(rightmost, static_cast<float>(field.x + field.width) - 2.0f)
            << "an enemy was cut at the field's right edge as it came in";
    }
}

// The run's display and the action buttons stand inside the window's safe area, at
// its edges on a window of another shape than the field's, and a tap where each is
// drawn presses it.
TEST(Letterbox, TheRunsControlsKeepToTheSafeEdgesAndTakeTapsWhereTheyAreDrawn) {
    const engine::SafeInsets notch{0, 90, 0, 60};
    for (const Window& window : kWindows) {
        for (const engine::SafeInsets& insets : {engine::SafeInsets{}, notch}) {
            SCOPED_TRACE(std::string(window.name) + (insets.top != 0 ? " with a notch" : ""));
            const engine::WindowLayout layout = engine::LayoutWindow(window.width, window.height, insets);
            platform::ScopedServices services;
            engine::World world({layout.field.width, layout.field.height});
            world.SetWindow(layout);
            testsupport::EnterGameScene(world, services.store());
            const float safeLeft = static_cast<float>(layout.safe.left);
            const float safeTop = static_cast<float>(layout.safe.top);
            const float safeRight = static_cast<float>(layout.width - layout.safe.right);
            const float safeBottom = static_cast<float>(layout.height - layout.safe.bottom);
            const engine::CanvasView view = engine::CanvasViewFor(world);
            for (const char* name : {"BlockButton", "AttackButton", "PauseMenu"}) {
                SCOPED_TRACE(name);
                engine::GameObject* object = world.Find(name);
                ASSERT_NE(object, nullptr);
                auto* control = object->Get<engine::Button>();
                ASSERT_NE(control, nullptr);
                const engine::Affine matrix = engine::WidgetMatrix(*object);
                const engine::Vec2 centre = view.ToWindow(matrix.Apply({}));
                const float scale = matrix.AxisScale().x * view.pixelsPerUnit;
                const engine::Vec2 half{control->size.x * scale * 0.5f, control->size.y * scale * 0.5f};
                EXPECT_GE(centre.x - half.x, safeLeft - 1.0f);
                EXPECT_LE(centre.x + half.x, safeRight + 1.0f);
                EXPECT_GE(centre.y - half.y, safeTop - 1.0f);
                EXPECT_LE(centre.y + half.y, safeBottom + 1.0f);
                // Near a safe edge: no further from it than the layout keeps it from the field's.
                const float nearestSide = std::min(centre.x - half.x - safeLeft, safeRight - centre.x - half.x);
                const float nearestEnd = std::min(centre.y - half.y - safeTop, safeBottom - centre.y - half.y);
                EXPECT_LT(std::min(nearestSide, nearestEnd), 0.05f * static_cast<float>(layout.field.height));
                EXPECT_EQ(engine::FindTapTarget(world, centre), control) << "a tap where it is drawn";
            }
        }
    }
}
}  // namespace

namespace {

// A touch screen never speaks of keys: the hint over the buttons stays hidden while
// only taps (and a gamepad's buttons, or the built-in player's presses) have come,
// and shows from the first key of a keyboard on.
TEST(KeysHint, ShowsOnlyOnceAKeyboardHasBeenUsed) {
    platform::ScopedServices services;
    engine::World world({540, 960});
    testsupport::EnterGameScene(world, services.store());
    const auto shown = [&world] {
        const engine::GameObject* hint = world.Find("KeysHint");
        return hint != nullptr && hint->Get<engine::Text>()->enabled();
    };
    world.Step(1.0 / 60.0);
    EXPECT_FALSE(shown()) << "before any key";
    world.input().QueueKeyDown(engine::Key::X);  // a gamepad's A, or the built-in player
    world.Step(1.0 / 60.0);
    EXPECT_FALSE(shown()) << "after a key that no keyboard sent";
    world.input().NoteKeyboard();
    world.input().QueueKeyDown(engine::Key::Z);
    world.Step(1.0 / 60.0);
    EXPECT_TRUE(shown()) << "after a keyboard's key";
}

}  // namespace
