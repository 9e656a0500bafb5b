#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace {

using engine::Vec2;

// Keeps what the engine asked to draw.
class RecordingRenderer final : public engine::Renderer {
public:
    std::vector<engine::Vertex> vertices;
    std::vector<std::string> texts;
    // Entries line up with texts by index: the words are in texts, everything else about the draw
    // is here.
    std::vector<engine::TextDraw> textDraws;

    void BeginFrame(engine::Color) override {}
    void DrawTriangles(const engine::Vertex* first, std::size_t count) override {
        vertices.insert(vertices.end(), first, first + count);
    }
    void DrawText(const engine::TextDraw& text) override {
        texts.emplace_back(text.text);  // the engine's view only lasts the call
        textDraws.push_back(text);
        textDraws.back().text = {};
    }
    void EndFrame() override {}
    bool KeepsFrame() const override { return keepsFrame; }
    // A stand-in font: each letter as wide as its size, so a text fits its box below
    // box width / letters.
    float FittedPixelSize(const engine::TextDraw& text) override {
        const float widest = text.box.x / static_cast<float>(std::max<std::size_t>(1, text.text.size()));
        return std::min(text.pixelSize, std::floor(widest));
    }
    void BeginArea(const engine::PixelRect& area) override { areas.push_back(area); }

    bool keepsFrame = false;
    std::vector<engine::PixelRect> areas;

    double Area() const {
        double area = 0.0;
        for (std::size_t index = 0; index + 2 < vertices.size(); index += 3) {
            const Vec2 a = vertices[index].position;
            const Vec2 b = vertices[index + 1].position;
            const Vec2 c = vertices[index + 2].position;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
        }
        return area;
    }
    Vec2 Min() const {
        Vec2 low{1e9f, 1e9f};
        for (const auto& vertex : vertices)
            low = {std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y)};
        return low;
    }
    Vec2 Max() const {
        Vec2 high{-1e9f, -1e9f};
        for (const auto& vertex : vertices) {
            high = {std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y)};
        }
        return high;
    }
};

// A 100 × 200 window looking at 10 world units of height: 20 pixels a unit, the
// world's origin at the window's centre (50, 100).
struct View {
    engine::World world{engine::ScreenSize{100, 200}};
    RecordingRenderer renderer;
    engine::SceneRenderer scene;

    View() { world.CreateObject("Main Camera").Add<engine::Camera>(); }
    // Replaces the recorder before each draw, so its contents belong to the latest call alone,
    // while the SceneRenderer stays and remembers the previous frame. The flag has to be set after
    // the replacement, which would reset it. Returns whether a frame was drawn.
    bool Draw(bool keepsFrame = false) {
        renderer = RecordingRenderer{};
        renderer.keepsFrame = keepsFrame;
        return scene.Draw(world, renderer);
    }
};

TEST(SceneRenderer, PlacesWorldShapesThroughTheCameraWithYUp) {
    View view;
    engine::ShapeRecipe square;
    square.Rect({0.0f, 0.0f}, {1.0f, 1.0f}, engine::Color::White());
    auto& object = view.world.CreateObject("Square");
    object.localPosition = {1.0f, 2.0f};
    object.Add<engine::Sprite>(&square);
    view.Draw();
    // One unit square is 20 x 20 = 400 pixels. Its centre at x = 1 lands on 50 + 20 = 70, so it
    // spans 60 to 80; y = 2 lands on 100 - 40 = 60, so it spans 50 to 70.
    EXPECT_NEAR(view.renderer.Area(), 400.0, 1e-3);
    EXPECT_NEAR(view.renderer.Min().x, 60.0f, 1e-3f);
    EXPECT_NEAR(view.renderer.Max().x, 80.0f, 1e-3f);
    EXPECT_NEAR(view.renderer.Min().y, 50.0f, 1e-3f) << "two units up is forty pixels above the centre";
    EXPECT_NEAR(view.renderer.Max().y, 70.0f, 1e-3f);
}

TEST(SceneRenderer, FillsAConcavePolygonExactlyOnce) {
    // An L of three unit squares, wound either way: its triangles must cover exactly
    // three squares' worth of pixels (1200), with nothing left out and nothing twice.
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        std::vector<Vec2> outline{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
        // Reversing the corners changes the winding and nothing else, so both passes must give the
        // same area and the same triangle count.
        if (clockwise) std::reverse(outline.begin(), outline.end());
        engine::ShapeRecipe letter;
        letter.Polygon(outline, engine::Color::White());
        View view;
        view.world.CreateObject("L").Add<engine::Sprite>(&letter);
        view.Draw();
        EXPECT_NEAR(view.renderer.Area(), 1200.0, 1e-2);
        EXPECT_EQ(view.renderer.vertices.size(), 4u * 3u) << "six corners make four triangles";
    }
}

TEST(SceneRenderer, DrawsByOrderThenHierarchyAndSkipsHiddenSprites) {
    View view;
    engine::ShapeRecipe red;
    red.Rect({}, {1.0f, 1.0f}, engine::Color{1, 0, 0, 1});
    engine::ShapeRecipe blue;
    blue.Rect({}, {1.0f, 1.0f}, engine::Color{0, 0, 1, 1});
    // Front is created before Back but has the higher order, so plain creation order would fail
    // the colour checks below.
    view.world.CreateObject("Front").Add<engine::Sprite>(&red, 5);
    view.world.CreateObject("Back").Add<engine::Sprite>(&blue, 0);
    view.world.CreateObject("Hidden").Add<engine::Sprite>(&blue, 9).SetVisible(false);
    view.Draw();
    // Two rectangles of two triangles each make 12 vertices; the hidden sprite would bring it to
    // 18.
    ASSERT_EQ(view.renderer.vertices.size(), 12u);
    EXPECT_EQ(view.renderer.vertices.front().color, (engine::Color{0, 0, 1, 1})) << "lower order first";
    EXPECT_EQ(view.renderer.vertices.back().color, (engine::Color{1, 0, 0, 1}));
}

TEST(SceneRenderer, TintMultipliesAndFlipMirrors) {
    View view;
    engine::ShapeRecipe arrow;
    // The triangle reaches from x = 0 to 1, all on one side of the object's origin, so a mirrored
    // copy covers -1 to 0, which is pixels 30 to 50.
    arrow.Polygon({{0, 0}, {1, 0}, {0, 1}}, engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    auto& sprite = view.world.CreateObject("Arrow").Add<engine::Sprite>(&arrow);
    // The shape is white, so the product of shape colour and tint is the tint itself.
    sprite.tint = {0.5f, 0.25f, 1.0f, 1.0f};
    sprite.flipX = true;
    view.Draw();
    EXPECT_EQ(view.renderer.vertices.front().color, (engine::Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_NEAR(view.renderer.Min().x, 30.0f, 1e-3f) << "mirrored to the left of the origin";
    EXPECT_NEAR(view.renderer.Max().x, 50.0f, 1e-3f);
}

TEST(SceneRenderer, ScalesCanvasTextToTheWindow) {
    View view;
    auto& canvas = view.world.CreateObject("Canvas");
    canvas.Add<engine::Canvas>();
    auto& label = view.world.CreateObject("Score", &canvas);
    label.localPosition = {0.0f, 960.0f};  // the top edge of the layout
    auto& text = label.Add<engine::Text>("12", 192.0f);
    // The scale comes from the height: 200 / 1920 turns 192 into 20 and 1080 into 112.5. The box
    // is wider than the 100-pixel window, where a scale taken from the width would have given
    // exactly 100.
    text.size = {1080.0f, 192.0f};
    view.Draw();
    ASSERT_EQ(view.renderer.textDraws.size(), 1u);
    const engine::TextDraw& drawn = view.renderer.textDraws[0];
    EXPECT_EQ(view.renderer.texts[0], "12");
    EXPECT_NEAR(drawn.pixelSize, 20.0f, 1e-3f) << "1920 layout pixels span the window's 200";
    EXPECT_NEAR(drawn.center.x, 50.0f, 1e-3f);
    EXPECT_NEAR(drawn.center.y, 0.0f, 1e-3f);
    EXPECT_NEAR(drawn.box.x, 112.5f, 1e-3f);
}

TEST(SceneRenderer, TextsOfOneRowShareTheSizeTheLongestFitsAt) {
    View view;
    auto& canvas = view.world.CreateObject("Canvas");
    canvas.Add<engine::Canvas>();
    struct Label {
        const char* text;
        int row;
        float expectedPixels;  // asked for at 10 pixels, in a box 28 pixels wide
    };
    const Label labels[] = {
        {"GO", 1, 3.0f},                // fits at 10 alone, drawn with its row
        {"SKIP", 1, 3.0f},              // fits at 7 alone
        {"INSTAGRAM", 1, 3.0f},         // fits at 3: the row's size
        {"OK", 2, 10.0f},               // another row keeps its own size
        {"ANOTHERLONGWORD", 0, 10.0f},  // no row: asked at its size, fitted alone when drawn
    };
    for (const Label& label : labels) {
        auto& object = view.world.CreateObject(label.text, &canvas);
        auto& text = object.Add<engine::Text>(label.text, 96.0f);
        text.size = {270.0f, 96.0f};
        text.sizeRow = label.row;
    }
    view.Draw();
    ASSERT_EQ(view.renderer.textDraws.size(), std::size(labels));
    for (std::size_t index = 0; index < std::size(labels); ++index) {
        EXPECT_NEAR(view.renderer.textDraws[index].pixelSize, labels[index].expectedPixels, 1e-3f)
            << view.renderer.texts[index];
    }

    // The longest leaves the row: the others grow back together.
    view.world.Find("INSTAGRAM")->SetActive(false);
    ASSERT_TRUE(view.Draw());
    ASSERT_EQ(view.renderer.texts[0], "GO");
    ASSERT_EQ(view.renderer.texts[1], "SKIP");
    EXPECT_NEAR(view.renderer.textDraws[0].pixelSize, 7.0f, 1e-3f);
    EXPECT_NEAR(view.renderer.textDraws[1].pixelSize, 7.0f, 1e-3f);
}

TEST(SceneRenderer, AFrameAfterTheTargetLostItsPictureIsDrawnWhole) {
    // After a size change, a fullscreen switch or an uncovered window, nothing on
    // screen changed, yet the window needs every pixel again.
    struct Row {
        const char* name;
        void (*lose)(engine::World&, engine::SceneRenderer&);
    };
    const Row rows[] = {
        {"invalidated", [](engine::World&, engine::SceneRenderer& scene) { scene.Invalidate(); }},
        {"screen resized",
         [](engine::World& world, engine::SceneRenderer&) {
             world.SetScreen({120, 200});
         }},
    };
    for (const Row& row : rows) {
        View view;
        engine::ShapeRecipe square;
        square.Rect({}, {1.0f, 1.0f}, engine::Color::White());
        auto& left = view.world.CreateObject("Left");
        left.localPosition = {-1.5f, 3.0f};
        left.Add<engine::Sprite>(&square, 1);
        auto& right = view.world.CreateObject("Right");
        right.localPosition = {1.5f, -3.0f};
        right.Add<engine::Sprite>(&square, 1);
        ASSERT_TRUE(view.Draw(true)) << row.name;
        ASSERT_FALSE(view.Draw(true)) << row.name << ": an unchanged frame is not drawn";
        row.lose(view.world, view.scene);
        ASSERT_TRUE(view.Draw(true)) << row.name;
        EXPECT_TRUE(view.renderer.areas.empty()) << row.name << ": painted whole, not in areas";
        EXPECT_EQ(view.renderer.vertices.size(), 12u) << row.name << ": both squares";
        right.localPosition.y += 0.5f;
        ASSERT_TRUE(view.Draw(true)) << row.name;
        EXPECT_EQ(view.renderer.areas.size(), 1u) << row.name << ": then back to repainting what changed";
    }
}

TEST(SceneRenderer, DrawsAFrameOnlyWhenWhatItShowsChanged) {
    struct Row {
        const char* name;
        void (*change)(engine::GameObject& object, engine::Sprite& sprite, engine::Text& label);
        bool draws;
    };
    const Row rows[] = {
        {"nothing", [](engine::GameObject&, engine::Sprite&, engine::Text&) {}, false},
        // The window shows 20 pixels a unit, and a drawing stands on whole pixels.
        {"a move of a pixel",
         [](engine::GameObject& object, engine::Sprite&, engine::Text&) { object.localPosition.x += 0.05f; }, true},
        {"a move of a fifth of a pixel",
         [](engine::GameObject& object, engine::Sprite&, engine::Text&) { object.localPosition.x += 0.01f; }, false},
        {"a turn", [](engine::GameObject& object, engine::Sprite&, engine::Text&) { object.localRotation = 3.0f; },
         true},
        {"a tint", [](engine::GameObject&, engine::Sprite& sprite, engine::Text&) { sprite.tint.a = 0.5f; }, true},
        {"hidden", [](engine::GameObject&, engine::Sprite& sprite, engine::Text&) { sprite.SetVisible(false); }, true},
        {"a flip", [](engine::GameObject&, engine::Sprite& sprite, engine::Text&) { sprite.flipX = true; }, true},
        {"new text", [](engine::GameObject&, engine::Sprite&, engine::Text& label) { label.text = "13"; }, true},
        {"same text again", [](engine::GameObject&, engine::Sprite&, engine::Text& label) { label.text = "12"; },
         false},
        {"text colour", [](engine::GameObject&, engine::Sprite&, engine::Text& label) { label.color.g = 0.5f; }, true},
        {"object off", [](engine::GameObject& object, engine::Sprite&, engine::Text&) { object.SetActive(false); },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        View view;
        engine::ShapeRecipe square;
        square.Rect({}, {1.0f, 1.0f}, engine::Color::White());
        auto& object = view.world.CreateObject("Square");
        auto& sprite = object.Add<engine::Sprite>(&square);
        auto& canvas = view.world.CreateObject("Canvas");
        canvas.Add<engine::Canvas>();
        auto& label = view.world.CreateObject("Score", &canvas).Add<engine::Text>("12", 192.0f);
        ASSERT_TRUE(view.Draw()) << "the first frame is always drawn";
        row.change(object, sprite, label);
        EXPECT_EQ(view.Draw(), row.draws);
        EXPECT_FALSE(view.Draw()) << "the frame after shows the same";
    }
}

TEST(SceneRenderer, DrawsTheNewShapeOfAChangedDrawing) {
    View view;
    engine::ShapeRecipe drawing;
    drawing.Rect({}, {1.0f, 1.0f}, engine::Color::White());
    // Scenery: drawn whole, past the window's edge too, so the area counts all of it.
    view.world.CreateObject("Drawing").Add<engine::Sprite>(&drawing).scenery = true;
    ASSERT_TRUE(view.Draw());
    EXPECT_NEAR(view.renderer.Area(), 400.0, 1e-3);

    drawing.shapes[0].size = {2.0f, 1.0f};
    drawing.Changed();
    ASSERT_TRUE(view.Draw()) << "a changed drawing is a changed frame";
    EXPECT_NEAR(view.renderer.Area(), 800.0, 1e-3);

    drawing.Circle({3.0f, 0.0f}, 0.5f, engine::Color::White());
    ASSERT_TRUE(view.Draw()) << "a shape added by a builder is noticed without Changed";
    EXPECT_NEAR(view.renderer.Area(), 800.0 + 3.14159 * 100.0, 5.0);
}

// A scene's drawings are made into triangles with its first frame, those of objects
// switched off too (a pool's enemies, a closed panel): the frame that first shows one
// has nothing to make.
TEST(SceneRenderer, MakesTheTrianglesOfASwitchedOffDrawingWithTheScenesFirstFrame) {
    View view;
    engine::ShapeRecipe pooled;
    pooled.Rect({}, {1.0f, 1.0f}, engine::Color::White());
    engine::ShapeRecipe panelPicture;
    panelPicture.Circle({}, 1.0f, engine::Color::White());
    engine::GameObject* enemy = nullptr;
    view.world.RegisterScene(0, "Field", [&](engine::World& world) {
        world.CreateObject("Main Camera").Add<engine::Camera>();
        enemy = &world.CreateObject("Enemy");
        enemy->Add<engine::Sprite>(&pooled);
        enemy->SetActive(false);
        auto& panel = world.CreateObject("Panel");
        panel.Add<engine::Canvas>();
        panel.Add<engine::Image>().recipe = &panelPicture;
        panel.SetActive(false);
    });
    view.world.LoadSceneNow(0);
    ASSERT_TRUE(view.Draw());
    EXPECT_EQ(pooled.revision(), 1u) << "the switched-off enemy's drawing was not made with the scene";
    EXPECT_EQ(panelPicture.revision(), 1u) << "the closed panel's picture was not made with the scene";

    enemy->SetActive(true);
    ASSERT_TRUE(view.Draw());
    EXPECT_EQ(pooled.revision(), 1u) << "the enemy's drawing was made again as it came on";
}

TEST(SceneRenderer, OnATargetThatKeepsItsFrameRepaintsOnlyAroundWhatChanged) {
    // Two unit squares (20 pixels) far apart on the 100 x 200 window, and a backdrop
    // under the right-hand one.
    View view;
    engine::ShapeRecipe square;
    square.Rect({}, {1.0f, 1.0f}, engine::Color::White());
    engine::ShapeRecipe backdrop;
    backdrop.Rect({}, {1.0f, 3.0f}, engine::Color{0, 0, 1, 1});
    auto& left = view.world.CreateObject("Left");
    left.localPosition = {-1.5f, 3.0f};
    left.Add<engine::Sprite>(&square, 1);
    auto& under = view.world.CreateObject("Under");
    under.localPosition = {1.5f, -3.0f};
    under.Add<engine::Sprite>(&backdrop, 0).scenery = true;
    auto& right = view.world.CreateObject("Right");
    right.localPosition = {1.5f, -3.0f};
    right.Add<engine::Sprite>(&square, 1);
    ASSERT_TRUE(view.Draw(true));
    EXPECT_TRUE(view.renderer.areas.empty()) << "the first frame is painted whole";

    right.localPosition.y += 0.5f;  // ten pixels up
    ASSERT_TRUE(view.Draw(true));
    ASSERT_EQ(view.renderer.areas.size(), 1u);
    const engine::PixelRect area = view.renderer.areas[0];
    EXPECT_LE(area.x, 70);
    EXPECT_GE(area.x + area.width, 90);
    EXPECT_LE(area.y, 150) << "where the square is now";
    EXPECT_GE(area.y + area.height, 170) << "and where it was";
    EXPECT_LT(area.height, 40) << "and no more";
    EXPECT_EQ(view.renderer.vertices.size(), 12u) << "the backdrop and the square over it, not the far square";

    right.SetActive(false);
    ASSERT_TRUE(view.Draw(true));
    ASSERT_EQ(view.renderer.areas.size(), 1u) << "a square that went leaves its place to repaint";
    EXPECT_EQ(view.renderer.vertices.size(), 6u) << "the backdrop only";

    under.localScale = {10.0f, 10.0f};  // the backdrop now fills the window
    ASSERT_TRUE(view.Draw(true));
    EXPECT_TRUE(view.renderer.areas.empty()) << "a change over most of the window paints it whole";
    EXPECT_EQ(view.renderer.vertices.size(), 12u);

    left.localPosition.x += 0.5f;
    ASSERT_TRUE(view.Draw(false));
    EXPECT_TRUE(view.renderer.areas.empty()) << "a target that loses its frame is always painted whole";
}

// How far apart two colours stand for the eye: the ratio of their relative
// luminances (each plus 0.05), 1 for the same colour, 21 for black on white.
double Contrast(engine::Color one, engine::Color other) {
    const auto luminance = [](engine::Color color) {
        const auto linear = [](float channel) {
            return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b);
    };
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

// The colour last drawn over the window point `at`, as the triangles were handed over.
engine::Color SeenAt(const RecordingRenderer& renderer, Vec2 at, engine::Color background) {
    engine::Color seen = background;
    const auto side = [](Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    for (std::size_t index = 0; index + 2 < renderer.vertices.size(); index += 3) {
        const Vec2 a = renderer.vertices[index].position;
        const Vec2 b = renderer.vertices[index + 1].position;
        const Vec2 c = renderer.vertices[index + 2].position;
        const float ab = side(a, b, at);
        const float bc = side(b, c, at);
        const float ca = side(c, a, at);
        if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0)) seen = renderer.vertices[index].color;
    }
    return seen;
}

// The keys' and the gamepad's highlight must be plain to see on a light parchment
// panel as well as on the dark sea: along a line out from the lit control's side,
// enough pixels stand apart from the panel at a ratio of 3 to 1, on a small phone.
TEST(SceneRenderer, TheHighlightRingStandsOutOnLightAndDarkPanels) {
    constexpr engine::Color kParchment = engine::Color::Bytes(236, 214, 168);
    constexpr engine::Color kSea = engine::Color::Bytes(12, 34, 58);
    constexpr int kFewestPixels = 2;
    for (const engine::Color panelColor : {kParchment, kSea}) {
        for (const bool toggle : {false, true}) {
            SCOPED_TRACE(std::string(panelColor == kParchment ? "parchment" : "sea") +
                         (toggle ? ", a toggle" : ", a button"));
            engine::World world{engine::ScreenSize{540, 960}};
            auto& canvas = world.CreateObject("Canvas");
            canvas.Add<engine::Canvas>();
            world.CreateObject("Panel", &canvas).Add<engine::Image>(panelColor).size = {1080.0f, 1920.0f};
            auto& object = world.CreateObject("Control", &canvas);
            engine::Selectable& control = toggle ? static_cast<engine::Selectable&>(object.Add<engine::Toggle>())
                                                 : object.Add<engine::Button>([] {});
            control.size = {300.0f, 100.0f};
            world.input().QueuePad(engine::PadCommand::Down);
            world.Step(1.0 / 60.0);
            ASSERT_EQ(world.Focused(), &control);

            RecordingRenderer renderer;
            engine::SceneRenderer scene;
            scene.Draw(world, renderer, true);
            // The control's left side is 75 window pixels left of the centre (270, 480).
            int apart = 0;
            for (int pixel = 0; pixel < 30; ++pixel) {
                const engine::Color seen = SeenAt(renderer, {194.5f - static_cast<float>(pixel), 480.5f}, panelColor);
                if (Contrast(seen, panelColor) >= 3.0) ++apart;
            }
            EXPECT_GE(apart, kFewestPixels) << "the ring is lost on its panel";
        }
    }
}

}  // namespace

TEST(SceneRenderer, LeavesOutWhatLiesOutsideTheWindow) {
    // Scenery that reaches far past the window: a row of 81 unit squares a unit
    // apart, from -80 to 80 units. The window (5 units across) shows three of them.
    View view;
    engine::ShapeRecipe row;
    for (int square = -40; square <= 40; ++square) {
        row.Rect({2.0f * static_cast<float>(square), 0.0f}, {1.0f, 1.0f}, engine::Color::White());
    }
    auto& scenery = view.world.CreateObject("Row").Add<engine::Sprite>(&row);
    scenery.scenery = true;
    engine::ShapeRecipe square;
    square.Rect({}, {1.0f, 1.0f}, engine::Color{1, 0, 0, 1});
    auto& away = view.world.CreateObject("Away");
    away.localPosition = {30.0f, 0.0f};
    away.Add<engine::Sprite>(&square, 1);
    ASSERT_TRUE(view.Draw());
    EXPECT_EQ(view.renderer.vertices.size(), 3u * 6u) << "the squares at -2, 0 and 2 units, nothing of the far one";
    EXPECT_NEAR(view.renderer.Area(), 3 * 400.0, 1e-3);

    // Out of sight, moving changes nothing drawn; into sight, it is drawn.
    away.localPosition = {31.0f, 0.0f};
    EXPECT_FALSE(view.Draw());
    away.localPosition = {1.0f, 1.0f};
    ASSERT_TRUE(view.Draw());
    EXPECT_EQ(view.renderer.vertices.size(), 4u * 6u);
}

TEST(SceneRenderer, CutsAPlayDrawingOnlyWhereItCrossesTheFieldsEdge) {
    // Two squares of one drawing: one well inside the window's field, one across its
    // right edge (2.5 units from the middle). The inner one keeps its two triangles;
    // of the other only the half inside is drawn.
    View view;
    engine::ShapeRecipe pair;
    pair.Rect({0.0f, 0.0f}, {1.0f, 1.0f}, engine::Color::White());
    pair.Rect({2.5f, 2.0f}, {1.0f, 1.0f}, engine::Color::White());
    view.world.CreateObject("Pair").Add<engine::Sprite>(&pair);
    view.Draw();
    EXPECT_NEAR(view.renderer.Area(), 400.0 + 200.0, 1e-2);
    ASSERT_GE(view.renderer.vertices.size(), 6u);
    for (std::size_t index = 0; index < 6; ++index) {
        const Vec2 at = view.renderer.vertices[index].position;
        EXPECT_TRUE(at.x >= 40.0f - 1e-3f && at.x <= 60.0f + 1e-3f && at.y >= 90.0f - 1e-3f && at.y <= 110.0f + 1e-3f)
            << "the inner square comes first, as it was tessellated: " << at.x << ", " << at.y;
    }
    EXPECT_LE(view.renderer.Max().x, 100.0f + 1e-3f);
}
