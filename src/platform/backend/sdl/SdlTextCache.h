#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/backend/sdl/LruCache.h"
#include "platform/backend/sdl/SdlGlyphAtlas.h"
#include "platform/engine/Text.h"
#include "platform/engine/TextFit.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace backend {

// Text as textures, made from the embedded font. A texture holds one text at one
// size, in white (over its near-black rim when outlined); the colour and the
// fading are applied when it is drawn, so a text that changes colour or fades
// reuses its texture. Fonts are opened per whole-pixel size when first needed.
// Texts of printable ASCII are set from glyphs kept per size into pages made at
// start-up (SdlGlyphAtlas), with the same pixels, so a changing score or a new size
// costs no memory. SDL_ttf makes the rest, each in a texture of its own: other
// characters, centred lines, an empty line among others, more than 32 lines, a text
// larger than a page, and every text once FreeType's arena is full.
// Needs SDL_ttf to be initialised while it lives.
class SdlTextCache final {
public:
    static constexpr std::size_t kDefaultCapacity = 256;

    using Texture = TextTexture;

    // Who sets the texts: the glyph pages with SDL_ttf for the rest, or SDL_ttf alone
    // (what the pages are compared with).
    enum class Setter { GlyphPages, SdlTtfOnly };

    explicit SdlTextCache(SDL_Renderer* renderer, std::size_t capacity = kDefaultCapacity,
                          Setter setter = Setter::GlyphPages);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The texture of `text` (UTF-8) fitted to a box of `boxWidth` × `boxHeight`
    // pixels from `pixelSize` down (engine::FitText: lines broken at spaces, the size
    // made smaller until it fits), lines aligned among themselves by `align`. The box
    // is part of what is cached, so a text whose box changes every frame makes a
    // texture every frame. nullptr when there is nothing to draw or the font cannot
    // draw it.
    // `drawClass` is how it will be drawn (DrawClassFor its colour).
    const Texture* Get(std::string_view text, int pixelSize, bool outline, int boxWidth, int boxHeight,
                       engine::TextAlign align, DrawClass drawClass = DrawClass::Plain);

    // How `text` is set in such a box with the embedded font.
    engine::FittedText Fit(std::string_view text, int pixelSize, int boxWidth, int boxHeight);
    // The font size of that fit, remembered: a row of labels asks every frame.
    int FittedSize(std::string_view text, int pixelSize, int boxWidth, int boxHeight);

    // Outline thickness for a font size.
    static int RimFor(int pixelSize);

    std::size_t size() const { return textures_.size(); }
    // Textures made since construction (each its own, or a place on a page): steady
    // frames must not add to it.
    std::uint64_t texturesCreated() const { return texturesCreated_ + (atlas_ ? atlas_->made() : 0); }

private:
    _TTF_Font* FontFor(int pixelSize, bool outline);
    void LogFailure(std::string_view what);
    Texture Render(const engine::FittedText& fitted, bool outline, engine::TextAlign align);

    SDL_Renderer* renderer_;
    std::unique_ptr<SdlGlyphAtlas> atlas_;  // null or not ready: SDL_ttf for every text
    LruCache<Texture> textures_;
    std::unordered_map<int, _TTF_Font*> fonts_;
    std::unordered_map<int, _TTF_Font*> outlineFonts_;
    std::unordered_map<std::string, int> fittedSizes_;
    std::string key_;   // reused for lookups so that a hit allocates nothing
    std::string text_;  // NUL-terminated copy for SDL_ttf, reused
    std::uint64_t texturesCreated_ = 0;
    bool failureLogged_ = false;  // one log line is enough; the next frame would repeat it
};

}  // namespace backend
