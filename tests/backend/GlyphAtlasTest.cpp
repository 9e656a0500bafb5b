/*
 * Holds the glyph atlas to SDL_ttf's own results by setting the same texts both ways and comparing
 * pixels, font metrics and fitted lines. TwoCaches owns the software renderer and both text
 * caches, and its Same method is the comparison that the pixel tests repeat over sizes, boxes,
 * outlines and alignments. Two tests build an SdlGlyphAtlas directly on that renderer instead, to
 * look at its metrics and at FreeType's memory. The tests built on Same count its failures and
 * give up after about five, so one broken glyph does not flood the log.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "flow/Scene.h"
#include "platform/Services.h"
#include "platform/backend/sdl/EmbeddedFont.h"
#include "platform/backend/sdl/SdlTextCache.h"
#include "platform/engine/FieldView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "state/StoredKeys.h"
#include "support/ScopedEnvironment.h"

namespace {

// Two text caches on one software renderer: one sets texts from its glyph pages, the
// other makes every text with SDL_ttf, as the game always did.
struct TwoCaches {
    // As the first member it is set before the constructor's body starts SDL's video, and it is
    // destroyed last, after the destructor's body has quit it. The dummy driver lets the tests run
    // without a display.
    testsupport::ScopedEnvironment driver{"SDL_VIDEODRIVER", "dummy"};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Held by pointer because the caches need the renderer, which exists only once the
    // constructor's body has made it.
    std::unique_ptr<backend::SdlTextCache> pages;
    std::unique_ptr<backend::SdlTextCache> reference;

    TwoCaches() {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        TTF_Init();
        // Four bytes to a pixel, which is what lets Pixels read a row of this surface as 32-bit
        // values.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 2100, 1100, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        pages = std::make_unique<backend::SdlTextCache>(renderer);
        reference = std::make_unique<backend::SdlTextCache>(renderer, 16, backend::SdlTextCache::Setter::SdlTtfOnly);
    }
    ~TwoCaches() {
        // The order matters: the caches go while the renderer that owns their textures still
        // lives, the renderer goes before the surface it draws into, and SDL_ttf is quit only once
        // the caches are gone.
        pages.reset();
        reference.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The texture's pixels as they are, copied onto the target unblended.
    std::vector<std::uint32_t> Pixels(const backend::SdlTextCache::Texture& texture) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_NONE);
        const SDL_Rect source{texture.x, texture.y, texture.width, texture.height};
        const SDL_Rect target{0, 0, texture.width, texture.height};
        SDL_RenderCopy(renderer, texture.texture, &source, &target);
        // SDL may queue render commands, so without the flush the surface could still hold the
        // pixels of an earlier text when it is read below.
        SDL_RenderFlush(renderer);
        // The texture belongs to the cache, and a glyph page is shared with other texts, so it is
        // left set to blend again and not in the copying mode used here.
        SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_BLEND);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < texture.height; ++y) {
            // The pitch counts bytes and may be more than the width times four, so the row's
            // address is worked out on a byte pointer before the cast.
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                                     y * surface->pitch);
            pixels.insert(pixels.end(), row, row + texture.width);
        }
        return pixels;
    }

    // Both caches draw `text` alike, to the byte; returns false (after saying so) when not.
    bool Same(const std::string& text, int size, bool outline, int boxWidth, int boxHeight, engine::TextAlign align,
              backend::DrawClass drawClass = backend::DrawClass::Plain) {
        const backend::SdlTextCache::Texture* mine =
            pages->Get(text, size, outline, boxWidth, boxHeight, align, drawClass);
        // The draw class goes to the pages alone: it may decide where a text is placed, but must
        // not change its pixels, so one reference serves every class.
        const backend::SdlTextCache::Texture* theirs = reference->Get(text, size, outline, boxWidth, boxHeight, align);
        const std::string what = "\"" + text + "\" at " + std::to_string(size) + " px" + (outline ? " outlined" : "") +
                                 " in " + std::to_string(boxWidth) + "x" + std::to_string(boxHeight) + " aligned " +
                                 std::to_string(static_cast<int>(align));
        // Two nulls count as alike, since both caches then refuse the same text; only one null is
        // a failure.
        if (mine == nullptr || theirs == nullptr) {
            EXPECT_EQ(mine == nullptr, theirs == nullptr) << what;
            return (mine == nullptr) == (theirs == nullptr);
        }
        // Sizes are compared before pixels because Pixels returns a flat list: a blank 2x6 text
        // and a blank 3x4 one would both give the same 12 values.
        if (mine->width != theirs->width || mine->height != theirs->height || mine->rim != theirs->rim ||
            mine->pixelSize != theirs->pixelSize) {
            ADD_FAILURE() << what << ": " << mine->width << "x" << mine->height << " against " << theirs->width << "x"
                          << theirs->height;
            return false;
        }
        const backend::SdlTextCache::Texture mineCopy = *mine;
        const backend::SdlTextCache::Texture theirsCopy = *theirs;
        if (Pixels(mineCopy) != Pixels(theirsCopy)) {
            ADD_FAILURE() << what << ": the pixels differ";
            return false;
        }
        return true;
    }
};

constexpr engine::TextAlign kAligns[] = {engine::TextAlign::Left, engine::TextAlign::Center, engine::TextAlign::Right};

// Every printable character, runs of spaces, overhanging and overlapping glyphs,
// lines broken by hand and by fitting: the same pixels as SDL_ttf at every size the
// game draws, outlined or not, in each alignment.
TEST(GlyphAtlas, SetsTextsWithTheSamePixelsAsSdlTtf) {
    TwoCaches caches;
    ASSERT_NE(caches.renderer, nullptr) << SDL_GetError();
    std::string everyCharacter;
    // Codes 32 to 126, which makes 95 characters. The loop ends with c at 127, which still fits a
    // signed char, so it does not overflow.
    for (char c = ' '; c <= '~'; ++c) everyCharacter.push_back(c);
    const std::vector<std::string> texts = {everyCharacter,
                                            "PLAY",
                                            "jolly fjord, Tyr's wavy //\\\\ quay",
                                            "  spaced   out  ",
                                            "AVAV WAVE Yo To",
                                            "j",
                                            ".",
                                            "first line\nsecond, longer line\nj",
                                            "a\n\nb",
                                            "Tap Z to parry and X to attack the pirates who board your ship"};
    int failures = 0;
    // Every size from 6 to 40, then steps of 11: 51, 62 and so on up to 150. The failure count is
    // looked at only between sizes, so a size once begun is compared with all its texts, outlines
    // and alignments.
    for (int size = 6; size <= 160 && failures < 5; size += size < 40 ? 1 : 11) {
        for (const std::string& text : texts) {
            for (const bool outline : {false, true}) {
                for (const engine::TextAlign align : kAligns) {
                    if (!caches.Same(text, size, outline, 0, 0, align)) ++failures;
                    // Fitted into a narrow box: broken into lines and made smaller.
                    if (!caches.Same(text, size, outline, size * 8, size * 6, align)) ++failures;
                }
            }
        }
    }
    for (int number = 0; number <= 99999 && failures < 5; number += number < 200 ? 1 : 331) {
        // Sizes run from 20 to 80 and change with the number, as does the outline: 200 is set at
        // 37 px outlined (200 % 61 is 17), and the next number, 531, at 63 px plain.
        const int size = 20 + number % 61;
        if (!caches.Same(std::to_string(number), size, number % 2 == 0, 0, 0, engine::TextAlign::Center)) ++failures;
    }
    // Same also passes when both caches return null, so this makes sure that the comparisons above
    // had something to compare.
    EXPECT_GT(caches.pages->texturesCreated(), 0u);
}

// A new size needs no font of SDL_ttf's: the pages work its metrics out alike.
TEST(GlyphAtlas, WorksOutSdlTtfsFontMetricsAtEverySize) {
    TwoCaches caches;
    ASSERT_NE(caches.renderer, nullptr) << SDL_GetError();
    backend::SdlGlyphAtlas atlas(caches.renderer);
    ASSERT_TRUE(atlas.ready());
    for (int size = 1; size <= backend::SdlGlyphAtlas::kLargestPixels; ++size) {
        TTF_Font* font =
            TTF_OpenFontRW(SDL_RWFromConstMem(kEmbeddedFont, static_cast<int>(kEmbeddedFontSize)), 1, size);
        ASSERT_NE(font, nullptr) << size;
        backend::SdlGlyphAtlas::FontMetrics metrics;
        EXPECT_TRUE(atlas.MetricsAt(size, metrics)) << size;
        EXPECT_EQ(metrics.ascent, TTF_FontAscent(font)) << size;
        EXPECT_EQ(metrics.height, TTF_FontHeight(font)) << size;
        EXPECT_EQ(metrics.lineSkip, TTF_FontLineSkip(font)) << size;
        TTF_CloseFont(font);
        // The expectations above do not end the test by themselves; this stops at the first bad
        // size, after its font has been closed.
        if (HasFailure()) break;
    }
    backend::SdlGlyphAtlas::FontMetrics none;
    // The valid sizes are 1 to kLargestPixels, both included, and a size just outside either end
    // must be refused.
    EXPECT_FALSE(atlas.MetricsAt(0, none));
    EXPECT_FALSE(atlas.MetricsAt(backend::SdlGlyphAtlas::kLargestPixels + 1, none));
}

// FreeType works in the pages' own arena: glyphs made again after their store was
// emptied (every printable character at every size, plain and outlined, is more than
// it holds) take blocks FreeType gave back, not more of the arena.
TEST(GlyphAtlas, FreeTypesArenaStopsGrowingOnceEachSizeOfBlockIsKnown) {
    TwoCaches caches;
    ASSERT_NE(caches.renderer, nullptr) << SDL_GetError();
    backend::SdlGlyphAtlas atlas(caches.renderer);
    ASSERT_TRUE(atlas.ready());
    std::string everyCharacter;
    for (char c = ' '; c <= '~'; ++c) everyCharacter.push_back(c);
    // One pass makes 65 sizes, 8 to 200 in steps of 3, each plain and outlined: 130 texts of 95
    // characters. A failed ASSERT in here returns from the lambda only, not from the test, and
    // needs the lambda to return void.
    const auto makeAll = [&] {
        for (int size = 8; size <= 200; size += 3) {
            backend::SdlGlyphAtlas::FontMetrics metrics;
            ASSERT_TRUE(atlas.MetricsAt(size, metrics));
            for (const bool outline : {false, true}) {
                // The suffix keeps the two forms of a size apart, as in "8-" and "8o", so neither
                // is taken for the other.
                const std::string key = std::to_string(size) + (outline ? "o" : "-");
                atlas.Make(key, backend::DrawClass::Plain, everyCharacter, size, outline, engine::TextAlign::Left,
                           metrics, backend::SdlTextCache::RimFor(size));
            }
        }
    };
    makeAll();
    const std::size_t used = atlas.freeTypeBytesUsed();
    EXPECT_GT(used, 0u);
    EXPECT_LT(used, backend::SdlGlyphAtlas::kFreeTypeBytes / 2);
    makeAll();
    // The second pass asks for the same glyphs in the same order, so exact equality is expected:
    // even one block newly taken from the arena would fail here.
    EXPECT_EQ(atlas.freeTypeBytesUsed(), used);
}

// Fitting measures with the glyphs as SDL_ttf does, so the same sizes and lines come out.
TEST(GlyphAtlas, FitsTextsAsSdlTtfMeasuresThem) {
    TwoCaches caches;
    ASSERT_NE(caches.renderer, nullptr) << SDL_GetError();
    const char* texts[] = {"LEADERBOARD", "Tap Z to parry and X to attack", "12345", "A  B\nC", "jjj fff WWW"};
    for (const char* text : texts) {
        for (int size = 8; size <= 160; size += 7) {
            // The height follows the text size while the widths are fixed, so the boxes range from
            // wide and low (1000x24 at size 8) to narrow and tall (40x465 at size 155).
            for (const int boxWidth : {40, 120, 400, 1000}) {
                const engine::FittedText mine = caches.pages->Fit(text, size, boxWidth, size * 3);
                const engine::FittedText theirs = caches.reference->Fit(text, size, boxWidth, size * 3);
                EXPECT_EQ(mine.pixelSize, theirs.pixelSize) << text << " " << size << " " << boxWidth;
                EXPECT_EQ(mine.lines, theirs.lines) << text << " " << size << " " << boxWidth;
                EXPECT_EQ(mine.width, theirs.width) << text << " " << size << " " << boxWidth;
            }
        }
    }
}

// SDL remaps (and allocates) when one texture is drawn with other copy flags: a page
// only ever holds texts drawn one way, and a text drawn two ways is on two pages,
// with the same pixels. Enough texts to fill the pages and start them again.
TEST(GlyphAtlas, KeepsEachPageToTextsDrawnOneWay) {
    TwoCaches caches;
    ASSERT_NE(caches.renderer, nullptr) << SDL_GetError();
    constexpr backend::DrawClass kClasses[] = {backend::DrawClass::Plain, backend::DrawClass::Tinted,
                                               backend::DrawClass::Faded, backend::DrawClass::TintedFaded};
    // Checked while compiling: one colour channel a single step below 255 is enough to count as
    // tinted, and an alpha below 255 counts as faded, each independently of the other.
    static_assert(backend::DrawClassFor(255, 255, 255, 255) == backend::DrawClass::Plain);
    static_assert(backend::DrawClassFor(255, 254, 255, 255) == backend::DrawClass::Tinted);
    static_assert(backend::DrawClassFor(255, 255, 255, 0) == backend::DrawClass::Faded);
    static_assert(backend::DrawClassFor(0, 0, 0, 128) == backend::DrawClass::TintedFaded);
    // The class each page is known to be drawn with, kept from one text to the next so that a page
    // mixing two classes is noticed whenever it happens.
    std::map<SDL_Texture*, backend::DrawClass> pageClass;
    int failures = 0;
    for (int number = 0; number < 3000 && failures < 5; number += 7) {
        // The factor spreads the numbers out so that the texts differ in many digits. The largest,
        // 2996 * 7919 = 23725324, is well within an int.
        const std::string text = "SCORE " + std::to_string(number * 7919);
        const int size = 30 + number % 50;
        std::set<SDL_Texture*> pagesOfText;
        for (const backend::DrawClass drawClass : kClasses) {
            const backend::SdlTextCache::Texture* placed =
                caches.pages->Get(text, size, number % 3 == 0, 0, 0, engine::TextAlign::Left, drawClass);
            ASSERT_NE(placed, nullptr);
            pagesOfText.insert(placed->texture);
            // A page emptied and started again may change its way.
            if (placed->x == 0 && placed->y == 0) pageClass.erase(placed->texture);
            // An entry already there is left as it is by emplace, so kept->second is the class the
            // page was first seen with since it was last started, and any other class now means a
            // mixed page.
            const auto [kept, added] = pageClass.emplace(placed->texture, drawClass);
            if (kept->second != drawClass) {
                ADD_FAILURE() << text << " drawn as " << static_cast<int>(drawClass) << " on a page drawn as "
                              << static_cast<int>(kept->second);
                ++failures;
            }
            if (!caches.Same(text, size, number % 3 == 0, 0, 0, engine::TextAlign::Left, drawClass)) ++failures;
        }
        // Each class must have put the text on a page of its own, so four classes give four
        // different textures.
        EXPECT_EQ(pagesOfText.size(), std::size(kClasses)) << text;
    }
    // Holds only if the texts reached every page; with too few of them the test would never see a
    // page emptied and started again.
    EXPECT_EQ(pageClass.size(), static_cast<std::size_t>(backend::SdlGlyphAtlas::kPages));
}

// Goes depth first, a parent before its children. Neither this walk nor the callback below asks
// whether an object is active or enabled, so hidden texts it reaches are compared too.
void Visit(const engine::GameObject& object, const std::function<void(const engine::GameObject&)>& visit) {
    visit(object);
    for (std::size_t index = 0; index < object.ChildCount(); ++index) Visit(object.Child(index), visit);
}

// Every text of every scene, in its own box at the window sizes the game is played at,
// with the player's text size as it comes and larger.
TEST(GlyphAtlas, SetsEveryTextOfEveryScreenAsSdlTtfDoes) {
    TwoCaches caches;
    ASSERT_NE(caches.renderer, nullptr) << SDL_GetError();
    const int windows[][2] = {{540, 960}, {1080, 2400}, {1280, 720}};
    int failures = 0;
    for (const bool larger : {false, true}) {
        for (const auto& window : windows) {
            const engine::WindowLayout layout = engine::LayoutWindow(window[0], window[1], {});
            for (const game::Scene scene : game::kScenes) {
                platform::ScopedServices services;
                // Both values are stored before any scene is loaded, so that scenes find them when
                // they are set up. The services are new for each scene and, being declared before
                // the world, outlive it.
                services.store().Write(game::StoredKeys::kTutorialComplete, 1);
                services.store().Write(game::StoredKeys::kLargerText, larger ? 1 : 0);
                engine::World world({layout.field.width, layout.field.height});
                world.SetWindow(layout);
                content::RegisterScenes(world);
                // Every scene is entered from the main menu, which is itself loaded only once when
                // it is the scene under test.
                world.LoadSceneNow(game::BuildIndex(game::Scene::MainMenu));
                if (scene != game::Scene::MainMenu) world.LoadSceneNow(game::BuildIndex(scene));
                const engine::CanvasView view = engine::CanvasViewFor(world);
                world.ForEachRoot([&](engine::GameObject& root) {
                    if (root.Get<engine::Canvas>() == nullptr) return;
                    Visit(root, [&](const engine::GameObject& object) {
                        const auto* text = object.Get<engine::Text>();
                        if (text == nullptr || text->text.empty() || failures >= 5) return;
                        const engine::Vec2 scale = engine::WidgetMatrix(object).AxisScale();
                        const int boxWidth = static_cast<int>(std::lround(text->size.x * scale.x * view.pixelsPerUnit));
                        const int boxHeight =
                            static_cast<int>(std::lround(text->size.y * scale.y * view.pixelsPerUnit));
                        // The text scale enlarges the font but not the box. With a font size of
                        // 40, a scale of 1, half a pixel per unit and a text scale of 1.25, the
                        // text asks for 25 px, while a box 200 units wide stays at 100 px. Larger
                        // text therefore puts the fitting to harder use.
                        const int size = static_cast<int>(
                            std::lround(text->fontSize * scale.y * view.pixelsPerUnit * world.textScale()));
                        // Both forms are compared, whichever of them the scene itself uses for
                        // this text.
                        for (const bool outline : {false, true}) {
                            if (!caches.Same(text->text, size, outline, boxWidth, boxHeight, text->align)) ++failures;
                        }
                    });
                });
            }
        }
    }
}

}  // namespace
