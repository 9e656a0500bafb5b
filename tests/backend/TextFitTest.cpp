/*
 * Checks that texts fit the boxes they are given, first with made-up metrics that can be worked
 * out by hand, then with the embedded font through SDL_ttf. The scene tests build a world on fresh
 * services, load scenes into it and walk the object tree. Each text's box is carried from canvas
 * units into window pixels, and the text is fitted there at the pixel size that results. The
 * outcome is then held against the box itself and, depending on the test, the safe area, the
 * widget underneath and the neighbouring texts.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/ScreenArt.h"
#include "content/UiKit.h"
#include "flow/Scene.h"
#include "platform/Services.h"
#include "platform/backend/sdl/SdlTextCache.h"
#include "platform/engine/Anchor.h"
#include "platform/engine/FieldView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/TextFit.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "state/PlayerSettings.h"
#include "state/StoredKeys.h"
#include "support/ScopedEnvironment.h"

namespace {

// A font whose every character is half its size wide and whose lines are 1.2 sizes apart.
const engine::TextMetrics kHalfWide{
    [](std::string_view line, int size) { return static_cast<int>(line.size()) * size / 2; },
    [](int size) { return size * 6 / 5; }};

// At 20 px "one two" is 7 * 20 / 2 = 70 wide, too much for a box of 60, and two lines of 24 would
// need 48 of the 40 in height, so it shrinks to 16, where it is 56 wide. In a box 100 high the
// same words are broken at 20 px instead.
TEST(TextFit, BreaksAtSpacesAndShrinksUntilTheTextFitsItsBox) {
    struct Row {
        const char* name;
        const char* text;
        int boxWidth;
        int boxHeight;
        int size;
        const char* lines;
        int fittedSize;
    };
    // The sizes follow from the integer divisions in kHalfWide. Four lines at 9 px take 4 * (9 * 6
    // / 5) = 40, exactly the box height of the "aa bb cc dd" row, while at 10 px they would need
    // 48. LEADERBOARD at 18 px is 11 * 18 / 2 = 99 wide in a box of 100.
    const Row rows[] = {
        {"fits as it is", "PLAY", 200, 40, 20, "PLAY", 20},
        {"a line a little too wide is made smaller, not broken", "one two", 60, 40, 20, "one two", 16},
        {"spaces inside a line kept", "Z parries   X attacks", 400, 40, 20, "Z parries   X attacks", 20},
        {"too wide: broken at a space", "one two three", 80, 100, 20, "one two\nthree", 20},
        {"a word never split between letters: smaller instead", "LEADERBOARD", 100, 40, 20, "LEADERBOARD", 18},
        {"too many lines: smaller", "aa bb cc dd", 20, 40, 20, "aa\nbb\ncc\ndd", 9},
        {"line breaks kept, each line broken on its own", "one two\nsix", 60, 100, 20, "one\ntwo\nsix", 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const engine::FittedText fitted =
            engine::FitText(row.text, row.boxWidth, row.boxHeight, row.size, 0, kHalfWide);
        EXPECT_TRUE(fitted.fits);
        EXPECT_EQ(fitted.lines, row.lines);
        EXPECT_EQ(fitted.pixelSize, row.fittedSize);
        EXPECT_LE(fitted.width, row.boxWidth);
        EXPECT_LE(fitted.height, row.boxHeight);
    }
    // With no space to break at, the word is still 12 * 16 / 2 = 96 wide at the smallest size, in
    // a box of 10. The result carries that size all the same, so it is the fits flag that tells of
    // the failure.
    const engine::FittedText hopeless = engine::FitText("WORDWORDWORD", 10, 10, 40, 0, kHalfWide);
    EXPECT_FALSE(hopeless.fits);
    EXPECT_EQ(hopeless.pixelSize, 16) << "no smaller than 40 % of the size asked for";
}

// SDL_ttf with the embedded font, on a software renderer that needs no display.
struct Font {
    // Declared first so that the driver is chosen before the constructor body starts SDL video,
    // and put back after the destructor body has shut it down.
    testsupport::ScopedEnvironment driver{"SDL_VIDEODRIVER", "dummy"};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Held by pointer because it can be built only once SDL, SDL_ttf and the renderer are up, and
    // has to go before they do.
    std::unique_ptr<backend::SdlTextCache> cache;

    Font() {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        TTF_Init();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        // A failure in any step before this shows up as a null renderer at the latest when the
        // surface is missing, which is why the tests check the renderer before they fit anything.
        renderer = SDL_CreateSoftwareRenderer(surface);
        cache = std::make_unique<backend::SdlTextCache>(renderer);
    }
    ~Font() {
        // Teardown runs backwards: the cache was built on the renderer, the renderer draws into
        // the surface, and SDL_ttf must stay up until its users are gone.
        cache.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// True for plain digits alone: "120" passes, while "1.5", "-3" and an empty text do not.
bool IsNumber(const std::string& text) {
    if (text.empty()) return false;
    for (const char character : text) {
        // The cast matters for UTF-8 text, whose bytes may be negative as char; isdigit is
        // undefined for such values.
        if (!std::isdigit(static_cast<unsigned char>(character))) return false;
    }
    return true;
}

// The box of the nearest widget a text sits on: its button, its card, its panel. A
// toggle's label stands beside it, on what the toggle sits on.
const engine::Widget* Backing(const engine::GameObject& text) {
    // The walk starts at the parent, so a text or button is not taken for its own backing.
    for (const engine::GameObject* object = text.parent(); object != nullptr; object = object->parent()) {
        // Must come before the Selectable and Image checks, or a toggle carrying either would be
        // returned as the backing of its label.
        if (object->Get<engine::Toggle>() != nullptr) continue;
        // Asked before the image, so an object that carries both counts as a button.
        if (const auto* button = object->Get<engine::Selectable>()) return button;
        if (const auto* image = object->Get<engine::Image>()) return image;
        // The canvas ends the search. A null result means the text stands on the bare screen,
        // which the card checks of the larger text test rely on.
        if (object->Get<engine::Canvas>() != nullptr) return nullptr;
    }
    return nullptr;
}

// An anchor on the object itself or on any ancestor counts, since a child moves along with its
// anchored parent.
bool Anchored(const engine::GameObject& object) {
    for (const engine::GameObject* at = &object; at != nullptr; at = at->parent()) {
        if (at->Get<engine::Anchor>() != nullptr) return true;
    }
    return false;
}

struct Box {
    engine::Vec2 centre;
    engine::Vec2 size;
    // Compares the four edges, with the outer box grown by slack on every side; touching edges
    // pass. A box 100 wide around 0 reaches from -50 to 50, and with a slack of 1 it still holds
    // an inner edge at 51.
    bool Holds(const Box& inner, float slack) const {
        return inner.centre.x - inner.size.x / 2 >= centre.x - size.x / 2 - slack &&
               inner.centre.x + inner.size.x / 2 <= centre.x + size.x / 2 + slack &&
               inner.centre.y - inner.size.y / 2 >= centre.y - size.y / 2 - slack &&
               inner.centre.y + inner.size.y / 2 <= centre.y + size.y / 2 + slack;
    }
};

// The product applies the widget's own matrix first and the canvas-to-window step second. The
// widget's origin becomes the centre, and its size is multiplied axis by axis, so the result is an
// upright box in window pixels.
Box InWindow(const engine::Affine& canvasToWindow, const engine::GameObject& object, const engine::Widget& widget) {
    const engine::Affine local = canvasToWindow * engine::WidgetMatrix(object);
    const engine::Vec2 scale = local.AxisScale();
    return {local.Apply({}), {widget.size.x * scale.x, widget.size.y * scale.y}};
}

// Goes depth first, a parent before its children, and does not ask whether an object is active, so
// hidden panels and pages are visited too.
void Visit(const engine::GameObject& object, const std::function<void(const engine::GameObject&)>& visit) {
    visit(object);
    for (std::size_t index = 0; index < object.ChildCount(); ++index) Visit(object.Child(index), visit);
}

// Every text control (and every button on a card) of every scene, shown or not, in
// windows from 9:21 to 21:9 (a phone's, a tall phone's, a laptop's, a notched phone
// held either way), with the player's text size as it comes and larger: set in its box with the
// embedded font, it fits without leaving the box, larger text is never drawn smaller
// than it would be otherwise, and its box lies on the button, card or panel under it
// and inside the window's safe area, where the anchored ones stand.
TEST(TextFit, EveryTextOfEveryScreenFitsItsBoxAtEveryShape) {
    Font font;
    ASSERT_NE(font.renderer, nullptr) << SDL_GetError();
    const struct {
        const char* name;
        int width;
        int height;
        engine::SafeInsets safe;
    } windows[] = {{"540x960", 540, 960, {}},
                   {"1080x2400", 1080, 2400, {}},
                   {"9:21", 1080, 2520, {}},
                   {"21:9", 2520, 1080, {}},
                   {"1280x720", 1280, 720, {}},
                   {"390x844 notched", 390, 844, {0, 47, 0, 34}},
                   {"2532x1170 notched, turned", 2532, 1170, {141, 0, 141, 63}}};
    for (const bool larger : {false, true})
        for (const auto& window : windows) {
            const engine::WindowLayout layout = engine::LayoutWindow(window.width, window.height, window.safe);
            const engine::Viewport field = layout.field;
            for (const game::Scene scene : game::kScenes) {
                SCOPED_TRACE(std::string(window.name) + " " + game::SceneName(scene) + (larger ? " larger text" : ""));
                // Fresh for each combination, so no setting leaks from one pass to the next.
                // Declared before the world, so it also outlives it.
                platform::ScopedServices services;
                services.store().Write(game::StoredKeys::kTutorialComplete, 1);
                // Written before the world is built and any scene is loaded; the check on
                // textScale below confirms that the setting got through.
                services.store().Write(game::StoredKeys::kLargerText, larger ? 1 : 0);
                engine::World world({field.width, field.height});
                world.SetWindow(layout);
                content::RegisterScenes(world);
                world.LoadSceneNow(game::BuildIndex(game::Scene::MainMenu));
                // Other scenes are entered from the main menu rather than loaded into an empty
                // world, and the menu itself is not loaded twice.
                if (scene != game::Scene::MainMenu) world.LoadSceneNow(game::BuildIndex(scene));
                EXPECT_FLOAT_EQ(world.textScale(), larger ? game::PlayerSettings::kLargerTextScale : 1.0f);

                const engine::CanvasView view = engine::CanvasViewFor(world);
                // The y scale is negative because canvas y grows upwards and window y downwards.
                // With 2 pixels per unit and a window centre of (270, 480), the canvas point (10,
                // 20) lands at (290, 440).
                const engine::Affine canvasToWindow{
                    view.pixelsPerUnit, 0.0f, 0.0f, -view.pixelsPerUnit, view.windowCenter.x, view.windowCenter.y};
                // For the turned notched phone this leaves 2532 - 141 - 141 = 2250 by 1170 - 63 =
                // 1107 pixels.
                const float safeWidth = static_cast<float>(layout.width - layout.safe.left - layout.safe.right);
                const float safeHeight = static_cast<float>(layout.height - layout.safe.top - layout.safe.bottom);
                const Box screen{{static_cast<float>(layout.safe.left) + safeWidth / 2.0f,
                                  static_cast<float>(layout.safe.top) + safeHeight / 2.0f},
                                 {safeWidth, safeHeight}};
                int texts = 0;
                world.ForEachRoot([&](engine::GameObject& root) {
                    if (root.Get<engine::Canvas>() == nullptr) return;
                    Visit(root, [&](const engine::GameObject& object) {
                        // A button on a card stays inside the card's frame.
                        if (const auto* button = object.Get<engine::Selectable>();
                            button != nullptr && object.Get<engine::Toggle>() == nullptr) {
                            if (const engine::Widget* backing = Backing(object)) {
                                const auto* card = dynamic_cast<const engine::Image*>(backing);
                                // Compares addresses, not contents: a card is known by sharing the
                                // very recipe object that Card hands out for its size.
                                if (card != nullptr && card->recipe == &content::art::Card(card->size)) {
                                    const Box under = InWindow(canvasToWindow, backing->gameObject(), *backing);
                                    // The inset is given in the card's own units; the ratio of the
                                    // heights turns it into pixels. A card 400 units high drawn
                                    // 800 px high doubles it.
                                    const float inset =
                                        content::layout::kCardInset * 0.25f * under.size.y / card->size.y;
                                    const Box inside{under.centre,
                                                     {under.size.x - 2 * inset, under.size.y - 2 * inset}};
                                    EXPECT_TRUE(inside.Holds(InWindow(canvasToWindow, object, *button), 1.0f))
                                        << object.name << " overhangs the frame of " << backing->gameObject().name;
                                }
                            }
                        }
                        const auto* text = object.Get<engine::Text>();
                        // Leaves only the visit of this object; its children are still walked.
                        if (text == nullptr || text->text.empty()) return;
                        ++texts;
                        const Box box = InWindow(canvasToWindow, object, *text);
                        // The ratio of the heights is the scale from the text's units to pixels: a
                        // font size of 40 in a box 100 units high and drawn 150 px high asks for
                        // 60 px. The player's text scale comes on top of that.
                        const float asked = text->fontSize * (box.size.y / text->size.y);
                        const float pixelSize = asked * world.textScale();
                        SCOPED_TRACE(object.name + " \"" + text->text + "\"");
                        // Sizes are rounded to whole pixels, which is one reason the box checks
                        // allow a slack of 1 px.
                        const auto fit = [&](const std::string& content, float size) {
                            return font.cache->Fit(content, static_cast<int>(std::lround(size)),
                                                   static_cast<int>(std::lround(box.size.x)),
                                                   static_cast<int>(std::lround(box.size.y)));
                        };
                        // A text of digits stands for a value that may change, so it is tried with
                        // five eights as well as with what it shows now. Other texts simply go
                        // through twice.
                        for (const std::string& content :
                             {text->text, IsNumber(text->text) ? std::string("88888") : text->text}) {
                            // As the drawing sets it: larger, unless that comes out smaller.
                            engine::FittedText fitted = fit(content, pixelSize);
                            // Starting larger can end smaller. If a text asked at 40 px fits
                            // there, but started at 50 px comes down to 36, the 40 px setting is
                            // kept.
                            if (larger) {
                                const engine::FittedText own = fit(content, asked);
                                if (fitted.pixelSize < own.pixelSize) fitted = own;
                            }
                            EXPECT_TRUE(fitted.fits)
                                << "set at " << fitted.pixelSize << " px: " << fitted.width << " x " << fitted.height
                                << " in a box of " << box.size.x << " x " << box.size.y;
                        }
                        // A box centred off the field is on a rack slid away (under its
                        // covers), unless it is anchored to the window's edges; one centred
                        // on the field, or anchored, must be inside the safe area whole.
                        const bool onField =
                            std::fabs(box.centre.x - (field.x + field.width / 2.0f)) < field.width / 2.0f &&
                            std::fabs(box.centre.y - (field.y + field.height / 2.0f)) < field.height / 2.0f;
                        // Reads as an implication: if the box is on the field or anchored, then
                        // the safe area must hold it. A box that is neither passes.
                        EXPECT_TRUE(!(onField || Anchored(object)) || screen.Holds(box, 1.0f))
                            << "the text's box leaves the safe area";
                        if (const engine::Widget* backing = Backing(object)) {
                            Box under = InWindow(canvasToWindow, backing->gameObject(), *backing);
                            EXPECT_TRUE(under.Holds(box, 1.0f))
                                << "the text's box overhangs " << backing->gameObject().name;
                            // On a card: below its rule and clear of its frame.
                            const auto* image = dynamic_cast<const engine::Image*>(backing);
                            if (image != nullptr && image->recipe == &content::art::Card(image->size)) {
                                const float scale = under.size.y / image->size.y;
                                const float ruleDrop = content::layout::kCardRuleDrop * scale;
                                const float inset = content::layout::kCardInset * 0.5f * scale;
                                // The rule takes ruleDrop off the top and the frame takes inset
                                // off the other sides, so the centre moves down by half the
                                // difference. A card from 0 to 200 with a drop of 50 and an inset
                                // of 10 leaves 140 in height around 120, which is 50 to 190.
                                const Box content{{under.centre.x, under.centre.y + (ruleDrop - inset) / 2.0f},
                                                  {under.size.x - 2.0f * inset, under.size.y - ruleDrop - inset}};
                                EXPECT_TRUE(content.Holds(box, 1.0f))
                                    << "the text's box crosses the rule or frame of " << backing->gameObject().name;
                            }
                        }
                    });
                });
                // Without this a scene that loaded no texts at all would pass, as the checks above
                // would not run.
                EXPECT_GT(texts, 0);
            }
        }
}

// The tutorial pages' lines are broken by hand: each fits its page as written, at
// the size asked for, with no line broken again or shrunk, on both window shapes.
TEST(TextFit, TutorialPagesFitAsWrittenAtBothSizes) {
    Font font;
    ASSERT_NE(font.renderer, nullptr) << SDL_GetError();
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const engine::Viewport field = engine::FieldViewport(width, height);
        platform::ScopedServices services;
        engine::World world({field.width, field.height});
        content::RegisterScenes(world);
        // The main menu is enough here, because the rack holding the pages is looked up under its
        // canvas.
        world.LoadSceneNow(game::BuildIndex(game::Scene::MainMenu));
        const engine::CanvasView view = engine::CanvasViewFor(world);
        const engine::Affine canvasToWindow{view.pixelsPerUnit, 0.0f, 0.0f, -view.pixelsPerUnit, view.windowCenter.x,
                                            view.windowCenter.y};
        const engine::GameObject* rack = world.Find("Canvas")->FindDescendant("rack");
        ASSERT_NE(rack, nullptr);
        int lines = 0;
        Visit(*rack, [&](const engine::GameObject& object) {
            const auto* text = object.Get<engine::Text>();
            // Picks the page texts by object name; if those names change, nothing is checked and
            // the count below fails.
            if (text == nullptr || (object.name != "PageText" && object.name != "PageHeading")) return;
            SCOPED_TRACE(text->text);
            const Box box = InWindow(canvasToWindow, object, *text);
            // No text scale is applied, since this test leaves the stored settings as they come.
            const int pixelSize = static_cast<int>(std::lround(text->fontSize * (box.size.y / text->size.y)));
            const engine::FittedText fitted =
                font.cache->Fit(text->text, pixelSize, static_cast<int>(std::lround(box.size.x)),
                                static_cast<int>(std::lround(box.size.y)));
            // Fitting marks its own breaks with line feeds, so equal strings mean that none was
            // added to those written by hand.
            EXPECT_EQ(fitted.lines, text->text);
            EXPECT_EQ(fitted.pixelSize, pixelSize);
            ++lines;
        });
        EXPECT_EQ(lines, 12) << "a heading and a text on each of the six pages";
    }
}

}  // namespace

// A text as the drawing sets it, in window pixels: its box, its size and where its
// letters fall.
struct SetText {
    // Both pointers are borrowed from the world, so a SetText must not be kept beyond it.
    const engine::GameObject* object = nullptr;
    const engine::Text* text = nullptr;
    Box box;
    engine::FittedText fitted;
    // Filled in last, once the texts of a row have agreed on a size; until then it is empty.
    Box ink;
};

// Looks at the direct parent alone, unlike Backing, which climbs further. Toggles are left out
// because their label stands beside them.
bool OnButton(const engine::GameObject& text) {
    const engine::GameObject* parent = text.parent();
    return parent != nullptr && parent->Get<engine::Selectable>() != nullptr &&
           parent->Get<engine::Toggle>() == nullptr;
}

// What a text stands among: its button's neighbours for a label, its own for the rest.
const engine::GameObject* Group(const engine::GameObject& text) {
    // Labels of neighbouring buttons have different parents, so they are grouped by the parent of
    // the buttons. Without that step they would not be compared with each other.
    return OnButton(text) ? text.parent()->parent() : text.parent();
}

// An object counts as inside itself.
bool Inside(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::GameObject* at = &object; at != nullptr; at = at->parent()) {
        if (at == &ancestor) return true;
    }
    return false;
}

bool IsCard(const engine::GameObject& object) {
    const auto* image = object.Get<engine::Image>();
    return image != nullptr && image->recipe == &content::art::Card(image->size);
}

// The caps of the keys panel show the chosen keys themselves, each as large as it fits.
bool ShowsAKey(const engine::GameObject& text) { return OnButton(text) && text.parent()->name.rfind("Choose", 0) == 0; }

// A see-through panel over the whole screen, which the cards of a dialog stand on.
bool IsShade(const engine::GameObject& object) {
    // All conditions are needed: no recipe means a plain fill, alpha below 1 means the screen
    // shows through, and the size must reach the reference screen in both directions, which leaves
    // out smaller tinted panels.
    const auto* image = object.Get<engine::Image>();
    return image != nullptr && image->recipe == nullptr && image->color.a < 1.0f &&
           image->size.x >= content::kReferenceScreen.x && image->size.y >= content::kReferenceScreen.y;
}

// With larger text, every text of every scene as the drawing sets it: texts that
// belong together (the labels of one row of buttons, a column of like labels) come
// out at one size, two texts side by side keep apart, a text over a dialog's card
// stays inside its frame, and a text of a scene's first screen that a dialog's card
// opens over is either hidden by the card or clear of it, never showing its ends
// beside it (a text of the screen itself, on no button or card).
TEST(TextFit, LargerTextKeepsRowsAtOneSizeAndTextsApart) {
    Font font;
    ASSERT_NE(font.renderer, nullptr) << SDL_GetError();
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 2400}, std::pair{1280, 720}}) {
        const engine::Viewport field = engine::FieldViewport(width, height);
        for (const game::Scene scene : game::kScenes) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + game::SceneName(scene));
            platform::ScopedServices services;
            services.store().Write(game::StoredKeys::kTutorialComplete, 1);
            services.store().Write(game::StoredKeys::kLargerText, 1);
            engine::World world({field.width, field.height});
            content::RegisterScenes(world);
            world.LoadSceneNow(game::BuildIndex(game::Scene::MainMenu));
            if (scene != game::Scene::MainMenu) world.LoadSceneNow(game::BuildIndex(scene));
            const engine::CanvasView view = engine::CanvasViewFor(world);
            const engine::Affine canvasToWindow{
                view.pixelsPerUnit, 0.0f, 0.0f, -view.pixelsPerUnit, view.windowCenter.x, view.windowCenter.y};

            std::vector<SetText> texts;
            std::vector<const engine::GameObject*> shades;
            world.ForEachRoot([&](engine::GameObject& root) {
                if (root.Get<engine::Canvas>() == nullptr) return;
                Visit(root, [&](const engine::GameObject& object) {
                    // Shades are gathered on the same walk, before the text check returns, because
                    // a shade usually has no text of its own.
                    if (IsShade(object)) shades.push_back(&object);
                    const auto* text = object.Get<engine::Text>();
                    if (text == nullptr || text->text.empty()) return;
                    SetText set{&object, text, InWindow(canvasToWindow, object, *text), {}, {}};
                    const float asked = text->fontSize * (set.box.size.y / text->size.y);
                    const auto fit = [&](float size) {
                        // A number is measured by five eights alone here, so the gaps to its
                        // neighbours are judged at that width and not at the width of its present
                        // value.
                        return font.cache->Fit(IsNumber(text->text) ? "88888" : text->text,
                                               static_cast<int>(std::lround(size)),
                                               static_cast<int>(std::lround(set.box.size.x)),
                                               static_cast<int>(std::lround(set.box.size.y)));
                    };
                    set.fitted = fit(asked * world.textScale());
                    // The same rule as in the drawing: the larger setting is dropped when it comes
                    // out below the plain one.
                    if (const engine::FittedText own = fit(asked); set.fitted.pixelSize < own.pixelSize)
                        set.fitted = own;
                    texts.push_back(set);
                });
            });
            // A row of one size is drawn at the smallest its texts fit at.
            for (SetText& set : texts) {
                // Zero means the text belongs to no row. Other values are matched across the whole
                // scene, not within one group.
                if (set.text->sizeRow == 0) continue;
                for (const SetText& other : texts) {
                    if (other.text->sizeRow == set.text->sizeRow) {
                        // Lowering in place does not upset the result, because the smallest size
                        // of the row stays where it is: 24, 20 and 22 all become 20. Only the size
                        // changes; the width and height used for the ink keep their fitted values.
                        set.fitted.pixelSize = std::min(set.fitted.pixelSize, other.fitted.pixelSize);
                    }
                }
            }
            for (SetText& set : texts) {
                const float inkWidth = static_cast<float>(set.fitted.width);
                float x = set.box.centre.x;
                // Moves the ink to the box's left edge. In a box 100 wide around 50, ink 40 wide
                // gets its centre at 50 - 30 = 20 and spans 0 to 40. Right alignment mirrors this,
                // and centred text keeps the box's centre.
                if (set.text->align == engine::TextAlign::Left) x = set.box.centre.x - (set.box.size.x - inkWidth) / 2;
                if (set.text->align == engine::TextAlign::Right) x = set.box.centre.x + (set.box.size.x - inkWidth) / 2;
                set.ink = {{x, set.box.centre.y}, {inkWidth, static_cast<float>(set.fitted.height)}};
            }

            for (std::size_t first = 0; first < texts.size(); ++first) {
                const SetText& one = texts[first];
                // Starting after first takes each pair once and keeps a text from being compared
                // with itself.
                for (std::size_t second = first + 1; second < texts.size(); ++second) {
                    const SetText& other = texts[second];
                    if (Group(*one.object) != Group(*other.object)) continue;
                    const std::string pair = one.object->name + " \"" + one.text->text + "\" and " +
                                             other.object->name + " \"" + other.text->text + "\"";
                    // Equal box and font size mark two texts as meant to look the same; only such
                    // pairs are held to one size.
                    const bool alike = one.text->size == other.text->size && one.text->fontSize == other.text->fontSize;
                    // Two in one place take turns there.
                    const bool sameY = std::fabs(one.box.centre.y - other.box.centre.y) < 1.0f;
                    const bool sameX = std::fabs(one.box.centre.x - other.box.centre.x) < 1.0f;
                    // Two texts with the same centre are neither a row nor a column, so those that
                    // take turns in one place may differ in size.
                    const bool row = sameY && !sameX;
                    // Button labels are held to one size along a row but not down a column, where
                    // each button may carry a text of its own length.
                    const bool column = sameX && !sameY && !OnButton(*one.object) && !OnButton(*other.object) &&
                                        one.text->align == other.text->align;
                    // Comes before the check on what is active, so texts of a row that are
                    // switched off have to match as well.
                    if (alike && (row || column) && !ShowsAKey(*one.object) &&
                        one.fitted.pixelSize != other.fitted.pixelSize) {
                        ADD_FAILURE() << pair << " belong together but are drawn at " << one.fitted.pixelSize << " and "
                                      << other.fitted.pixelSize << " px";
                    }
                    // Shown together (neither switched off on its own), side by side.
                    if (!one.object->activeSelf() || !other.object->activeSelf() ||
                        one.object->parent() != other.object->parent())
                        continue;
                    // The distance between the centres less half of both heights is the gap, and a
                    // negative gap is an overlap. Centres 30 px apart with heights of 20 and 24
                    // leave 8; centres 20 px apart overlap by 2.
                    const float apartY =
                        std::fabs(one.ink.centre.y - other.ink.centre.y) - (one.ink.size.y + other.ink.size.y) / 2;
                    const float apartX =
                        std::fabs(one.ink.centre.x - other.ink.centre.x) - (one.ink.size.x + other.ink.size.x) / 2;
                    // Apart by most of a letter's height, or the two read as one line.
                    const float space =
                        0.75f * static_cast<float>(std::max(one.fitted.pixelSize, other.fitted.pixelSize));
                    // Fails only when the texts overlap in height and are also too close sideways.
                    // Next to a 20 px text the gap must be 15 px; texts on clearly separate lines
                    // may share the same columns.
                    EXPECT_FALSE(apartY < 0.0f && apartX < space) << pair << " run together: " << apartX << " px apart";
                }
            }

            for (const engine::GameObject* shade : shades) {
                std::vector<const engine::GameObject*> cards;
                // A dialog may hold several cards, and each is checked on its own against all
                // texts of the scene.
                Visit(*shade, [&](const engine::GameObject& object) {
                    if (IsCard(object)) cards.push_back(&object);
                });
                for (const engine::GameObject* card : cards) {
                    const Box on = InWindow(canvasToWindow, *card, *card->Get<engine::Image>());
                    const float scale = on.size.y / card->Get<engine::Image>()->size.y;
                    const float inset = content::layout::kCardInset * 0.5f * scale;
                    const float ruleDrop = content::layout::kCardRuleDrop * scale;
                    // The same room below the rule and within the frame as in the test of every
                    // text, here for texts laid over the card without being its children.
                    const Box inside{{on.centre.x, on.centre.y + (ruleDrop - inset) / 2.0f},
                                     {on.size.x - 2.0f * inset, on.size.y - ruleDrop - inset}};
                    for (const SetText& set : texts) {
                        // Goes by the centre of the text's box, so a text that merely reaches over
                        // the card's edge from outside is not counted.
                        const bool over = std::fabs(set.box.centre.x - on.centre.x) < on.size.x / 2 &&
                                          std::fabs(set.box.centre.y - on.centre.y) < on.size.y / 2;
                        if (!over) continue;
                        SCOPED_TRACE(set.object->name + " \"" + set.text->text + "\" on " + card->name);
                        // Splits the texts over the card into those of the dialog, which must keep
                        // within its frame, and those of the screen beneath, which must not stick
                        // out at its sides.
                        if (Inside(*set.object, *shade)) {
                            // Over the card, from whichever part of the dialog.
                            if (!Inside(*set.object, *card) && Backing(*set.object) == shade->Get<engine::Image>()) {
                                // Reached by texts outside the card's subtree whose nearest
                                // backing is the shade. Those on a button or on another card
                                // answer to that backing instead.
                                EXPECT_TRUE(inside.Holds(set.box, 1.0f))
                                    << "the text's box crosses the card's rule or frame";
                            }
                        } else if (set.object->activeInHierarchy() && Backing(*set.object) == nullptr) {
                            // The distance from the card's centre to the far end of the ink must
                            // stay within half the card's width. Behind a card 300 px wide, ink
                            // 200 px wide may sit 40 px off centre, as 40 + 100 is under 151, but
                            // not 60.
                            EXPECT_LE(std::fabs(set.ink.centre.x - on.centre.x) + set.ink.size.x / 2,
                                      on.size.x / 2 + 1.0f)
                                << "the text shows its ends beside the card opened over it";
                        }
                    }
                }
            }
        }
    }
}
