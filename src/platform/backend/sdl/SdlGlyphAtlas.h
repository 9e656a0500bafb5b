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

// Texts set from glyphs made once per font size, composed into a few pages of
// texture made at start-up, so that a text that changes (a score) costs no memory
// once its size has been seen. The pixels are the same as SDL_ttf's wrapped, blended
// rendering of the same text (and, outlined, its rim under it): glyphs at the font's
// hinted advances, no kerning between them, overlapping coverage joined bit by bit.
// Only printable ASCII and line breaks are set here, and neither lines centred among
// themselves nor an empty line among others (SDL_ttf places those in a way of its
// own): the text cache keeps SDL_ttf for everything else.
class SdlGlyphAtlas final {
public:
    // Of the plain font at a size, as SDL_ttf reports it.
    struct FontMetrics {
        int ascent = 0;
        int height = 0;
        int lineSkip = 0;
    };
    using Placed = TextTexture;

    static constexpr int kPageWidth = 2048;
    static constexpr int kPageHeight = 512;
    static constexpr int kPages = 3;
    static constexpr std::size_t kGlyphBytes = 3u << 20;
    static constexpr int kLargestPixels = 512;

    explicit SdlGlyphAtlas(SDL_Renderer* renderer);
    ~SdlGlyphAtlas();
    SdlGlyphAtlas(const SdlGlyphAtlas&) = delete;
    SdlGlyphAtlas& operator=(const SdlGlyphAtlas&) = delete;

    // Whether the pages and the font opened (false: everything goes to SDL_ttf).
    bool ready() const { return ready_; }
    // Printable ASCII and line breaks only.
    static bool Settable(std::string_view text);

    // The width SDL_ttf measures for one line of settable text; -1 when it cannot be
    // measured here.
    int LineWidth(std::string_view line, int pixelSize);

    // A text made before under `key` (any string naming the text, its size, box and
    // look), now the most recently used; nullptr when absent.
    const Placed* Find(std::string_view key);
    // Makes `lines` (settable, broken into lines) under `key`: nullptr when it is not
    // made here (not settable, centred lines, too large for a page, a key too long).
    const Placed* Make(std::string_view key, std::string_view lines, int pixelSize, bool outline,
                       engine::TextAlign align, const FontMetrics& metrics, int rim);

    std::uint64_t made() const { return made_; }

private:
    static constexpr int kFirst = 32;
    static constexpr int kCount = 95;  // ' ' to '~'
    static constexpr int kSets = 48;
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
    };
    struct GlyphSet {
        int pixelSize = 0;
        int rim = 0;  // 0 for the plain glyphs
        std::uint64_t used = 0;
        std::array<Glyph, kCount> glyphs{};
    };
    using Metrics = std::array<Glyph, kCount>;  // offsets unused
    struct Page {
        SDL_Texture* texture = nullptr;
        int x = 0;  // where the next text goes on the current shelf
        int y = 0;
        int shelfHeight = 0;
        std::uint64_t used = 0;
    };
    struct Entry {
        std::uint64_t hash = 0;
        std::uint64_t used = 0;
        int next = -1;  // in its bucket
        int page = -1;  // -1: free
        std::size_t keyLength = 0;
        std::array<char, kKeyBytes> key{};
        Placed placed;
    };

    const Metrics* MetricsFor(int pixelSize);
    const GlyphSet* SetFor(int pixelSize, int rim);
    bool LoadSet(GlyphSet& set);
    void WipeSets();
    bool Reserve(int width, int height, int& pageIndex, int& x, int& y);
    void WipePage(int pageIndex);
    void Unlink(int entryIndex);
    static std::uint64_t Hash(std::string_view key);

    bool ready_ = false;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    FT_StrokerRec_* stroker_ = nullptr;
    int faceSize_ = 0;  // the size face_ is set at
    std::array<std::unique_ptr<Metrics>, kLargestPixels + 1> metrics_;
    std::array<GlyphSet, kSets> sets_{};
    int setCount_ = 0;
    std::uint32_t wipes_ = 0;
    std::vector<std::uint8_t> glyphBytes_;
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
