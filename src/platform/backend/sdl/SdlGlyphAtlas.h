#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Text.h"

struct SDL_Renderer;
struct SDL_Texture;
struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_StrokerRec_;
struct FT_MemoryRec_;

namespace backend {

// One text's picture: all of `texture`, or the part of a page at `x`, `y`.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;  // pixels, rim included
    int height = 0;
    int rim = 0;        // pixels of outline around the glyphs on every side
    int pixelSize = 0;  // the font size it was set at, after fitting
};

// How a text's picture is drawn: tinted (a colour other than white) or not, faded
// (alpha under 255) or not. SDL's software renderer keeps one set of copy flags a
// texture and remaps its blit, allocating, whenever they change; so each page holds
// texts drawn one way only, and a text drawn another way is set again on a page of
// that way.
enum class DrawClass : std::uint8_t { Plain = 0, Tinted = 1, Faded = 2, TintedFaded = 3 };
constexpr DrawClass DrawClassFor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const bool tinted = (r & g & b) != 0xFF;  // as SDL tells a colour modulation
    return static_cast<DrawClass>((tinted ? 1 : 0) | (a != 0xFF ? 2 : 0));
}

// Texts set from glyphs made one at a time when first needed, composed into a few
// pages of texture made at start-up, so that a text that changes (a score) or a new
// size costs no memory: the glyphs are kept in a store made at start-up and FreeType
// works in an arena of its own, also made at start-up (about 7 MB of pages, 2 MB of
// glyphs, and of the arena's 4 MB only what FreeType has used, some 0.2 MB). The
// pixels are the same as SDL_ttf's wrapped, blended rendering of the same text (and,
// outlined, its rim under it): glyphs at the font's hinted advances, no kerning
// between them, overlapping coverage joined bit by bit. Only printable ASCII and
// line breaks are set here, and neither lines centred among themselves nor an empty
// line among others (SDL_ttf places those in a way of its own): the text cache keeps
// SDL_ttf for everything else.
class SdlGlyphAtlas final {
public:
    // Of the plain font at a size, as SDL_ttf reports it.
    struct FontMetrics {
        int ascent = 0;
        int height = 0;
        int lineSkip = 0;
    };
    using Placed = TextTexture;

    // Wide enough for a line across the widest field; a text that does not fit a page
    // goes to SDL_ttf.
    static constexpr int kPageWidth = 1152;
    static constexpr int kPageHeight = 256;
    static constexpr int kPages = 6;
    static constexpr std::size_t kGlyphBytes = 2u << 20;
    static constexpr std::size_t kFreeTypeBytes = 4u << 20;
    static constexpr int kLargestPixels = 512;

    explicit SdlGlyphAtlas(SDL_Renderer* renderer);
    ~SdlGlyphAtlas();
    SdlGlyphAtlas(const SdlGlyphAtlas&) = delete;
    SdlGlyphAtlas& operator=(const SdlGlyphAtlas&) = delete;

    // Whether the pages and the font opened (false: everything goes to SDL_ttf).
    // Later, when FreeType's arena runs out, glyphs stop being made (logged once) and
    // the texts that would need them go to SDL_ttf too.
    bool ready() const { return ready_; }
    // Printable ASCII and line breaks only.
    static bool Settable(std::string_view text);

    // The width SDL_ttf measures for one line of settable text; -1 when it cannot be
    // measured here.
    int LineWidth(std::string_view line, int pixelSize);
    // SDL_ttf's metrics of the plain font at a size, worked out the way it does, so a
    // new size needs no font of SDL_ttf's; false when the size cannot be set.
    bool MetricsAt(int pixelSize, FontMetrics& metrics);

    // A text made before under `key` (any string naming the text, its size, box and
    // look) for drawing as `drawClass`, now the most recently used; nullptr when absent.
    const Placed* Find(std::string_view key, DrawClass drawClass);
    // Makes `lines` (settable, broken into lines) under `key` on a page of `drawClass`:
    // nullptr when it is not made here (not settable, centred lines, too large for a
    // page, a key too long, glyphs that cannot be made).
    const Placed* Make(std::string_view key, DrawClass drawClass, std::string_view lines, int pixelSize, bool outline,
                       engine::TextAlign align, const FontMetrics& metrics, int rim);

    std::uint64_t made() const { return made_; }
    // Bytes of FreeType's arena handed out so far (blocks freed are reused, not returned).
    std::size_t freeTypeBytesUsed() const;

private:
    static constexpr int kFirst = 32;
    static constexpr int kCount = 95;  // ' ' to '~'
    static constexpr int kSets = 128;
    static constexpr int kEntries = 512;
    static constexpr int kBuckets = 1024;
    static constexpr std::size_t kKeyBytes = 192;
    static constexpr int kMostLines = 32;

    struct Glyph {
        int advance = 0;  // 26.6 pixels
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        std::uint32_t offset = 0;  // into glyphBytes_
        bool made = false;
    };
    struct GlyphSet {
        int pixelSize = 0;
        int rim = 0;  // 0 for the plain glyphs
        std::array<Glyph, kCount> glyphs{};
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        int drawClass = -1;  // -1: none yet (empty)
        int x = 0;           // where the next text goes on the current shelf
        int y = 0;
        int shelfHeight = 0;
        std::uint64_t used = 0;
    };
    struct Entry {
        std::uint64_t hash = 0;
        std::uint64_t used = 0;
        int next = -1;  // in its bucket
        int page = -1;  // -1: free
        DrawClass drawClass = DrawClass::Plain;
        std::size_t keyLength = 0;
        std::array<char, kKeyBytes> key{};
        Placed placed;
    };

    struct LineShape {
        std::string_view text;
        int left = 0;    // of the ink or the pen, whichever starts first (0 or less)
        int width = 0;   // from there to the end of the ink or the pen, whichever is later
        int bottom = 0;  // of the ink, below the line's top
    };

    struct Arena;
    static LineShape Measure(const GlyphSet& set, std::string_view text, int ascent);
    GlyphSet* SetFor(int pixelSize, int rim);
    bool MakeGlyphs(GlyphSet& set, std::string_view text);
    bool MakeGlyph(GlyphSet& set, int index);
    bool MakeSets(int pixelSize, int rim, std::string_view text, GlyphSet*& plain, GlyphSet*& rimSet);
    void WipeSets();
    bool Reserve(int width, int height, DrawClass drawClass, int& pageIndex, int& x, int& y);
    void WipePage(int pageIndex);
    void Unlink(int entryIndex);
    static std::uint64_t Hash(std::string_view key, DrawClass drawClass);

    bool ready_ = false;
    bool failureLogged_ = false;
    std::unique_ptr<Arena> arena_;
    std::unique_ptr<FT_MemoryRec_> memory_;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    FT_StrokerRec_* stroker_ = nullptr;
    int faceSize_ = 0;                                           // the size face_ is set at
    int strokerRim_ = 0;                                         // the rim stroker_ is set at
    std::array<FontMetrics, kLargestPixels + 1> fontMetrics_{};  // height 0: not worked out yet
    std::array<GlyphSet, kSets> sets_{};
    int setCount_ = 0;
    std::uint32_t wipes_ = 0;
    std::unique_ptr<std::uint8_t[]> glyphBytes_;  // kGlyphBytes
    std::size_t glyphBytesUsed_ = 0;
    std::vector<std::uint8_t> coverage_;  // the plain glyphs of an outlined text
    std::vector<std::uint32_t> overRim_;  // white at coverage a over rim at coverage b, [a * 256 + b]
    std::array<Page, kPages> pages_{};
    std::array<Entry, kEntries> entries_{};
    std::array<int, kBuckets> buckets_{};
    std::uint64_t clock_ = 0;
    std::uint64_t made_ = 0;
};

}  // namespace backend
