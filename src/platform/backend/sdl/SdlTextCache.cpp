/*
 * Hands out texts as textures. Get writes the text and its layout into a key, asks the glyph pages
 * and then the LRU cache for it, and on a miss fits the text to its box and has it set on a page
 * or, failing that, by Render through SDL_ttf. Fonts come from FontFor, which keeps them by size
 * until the cache is destroyed. The strings key_ and text_ are shared scratch space: Fit and
 * Render write only text_, so the key built before them is still whole when the result is stored.
 */
#include "platform/backend/sdl/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>

#include "platform/Log.h"
#include "platform/backend/sdl/EmbeddedFont.h"

namespace backend {

namespace {

constexpr int kLargestFontPixels = 512;
// The rim is drawn a touch lighter than black so that stacked rims of
// neighbouring letters still read as one soft edge.
constexpr SDL_Color kRimColor{16, 16, 24, 255};
constexpr SDL_Color kGlyphColor{255, 255, 255, 255};

// to_chars writes no closing NUL, so the end it returns sets the length. Sixteen characters hold
// any 32-bit int (-2147483648 takes eleven).
void AppendNumber(std::string& out, int value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

int WrappedAlign(engine::TextAlign align) {
    switch (align) {
        case engine::TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case engine::TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        case engine::TextAlign::Center: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::size_t capacity, Setter setter)
    : renderer_(renderer),
      atlas_(setter == Setter::GlyphPages ? std::make_unique<SdlGlyphAtlas>(renderer) : nullptr),
      textures_(capacity, [](Texture& texture) {
          if (texture.texture != nullptr) SDL_DestroyTexture(texture.texture);
      }) {
    key_.reserve(128);
    text_.reserve(128);
}

SdlTextCache::~SdlTextCache() {
    // The renderer is not owned here and must still exist, since destroying it would already have
    // freed these textures.
    textures_.Clear();
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    for (auto& [size, font] : outlineFonts_) TTF_CloseFont(font);
}

// A sixteenth of the size, rounded to the nearest pixel and at least 1: size 40 gives 48 / 16 = 3,
// size 4 gives 0 and so 1. FontFor and Render both use it, since the white glyphs are shifted by
// the thickness the outline adds.
int SdlTextCache::RimFor(int pixelSize) { return std::max(1, (pixelSize + 8) / 16); }

// Only the first failure is written, whatever its kind. It quotes SDL_GetError, so call it before
// another SDL call can replace the message.
void SdlTextCache::LogFailure(std::string_view what) {
    if (failureLogged_) return;
    failureLogged_ = true;
    std::string line = "text not drawn: ";
    line.append(what);
    line.append(" (");
    line.append(SDL_GetError());
    line.append(")");
    platform::Log::Line(line);
}

// The outline is a setting of the whole font, so outlined fonts have a map of their own and
// neither kind has to be switched back.
TTF_Font* SdlTextCache::FontFor(int pixelSize, bool outline) {
    auto& fonts = outline ? outlineFonts_ : fonts_;
    if (const auto found = fonts.find(pixelSize); found != fonts.end()) return found->second;
    SDL_RWops* bytes = SDL_RWFromConstMem(kEmbeddedFont, static_cast<int>(kEmbeddedFontSize));
    // The 1 hands the stream over to SDL_ttf, which closes it even when opening fails.
    TTF_Font* font = bytes != nullptr ? TTF_OpenFontRW(bytes, 1, pixelSize) : nullptr;
    if (font == nullptr) {
        LogFailure("the embedded font cannot be opened");
    } else if (outline) {
        TTF_SetFontOutline(font, RimFor(pixelSize));
    }
    // A font that failed stays failed: remember that too rather than retry each frame.
    fonts.emplace(pixelSize, font);
    return font;
}

engine::FittedText SdlTextCache::Fit(std::string_view text, int pixelSize, int boxWidth, int boxHeight) {
    const engine::TextMetrics metrics{[this](std::string_view line, int size) {
                                          if (line.empty()) return 0;
                                          if (atlas_ && atlas_->ready()) {
                                              // A negative width means the pages cannot measure
                                              // this line, and SDL_ttf does it below.
                                              if (const int width = atlas_->LineWidth(line, size); width >= 0) {
                                                  return width;
                                              }
                                          }
                                          TTF_Font* font = FontFor(size, false);
                                          if (font == nullptr) return 0;
                                          text_.assign(line);
                                          int width = 0;
                                          int height = 0;
                                          return TTF_SizeUTF8(font, text_.c_str(), &width, &height) == 0 ? width : 0;
                                      },
                                      [this](int size) {
                                          SdlGlyphAtlas::FontMetrics known;
                                          if (atlas_ && atlas_->MetricsAt(size, known)) return known.lineSkip;
                                          TTF_Font* font = FontFor(size, false);
                                          return font != nullptr ? TTF_FontLineSkip(font) : size;
                                      }};
    // Clamped here as well, because FittedSize passes the size on as it was asked for.
    return engine::FitText(text, boxWidth, boxHeight, std::clamp(pixelSize, 1, kLargestFontPixels), 0, metrics);
}

// The key joins text, size and box: "Play" at 40 in 200 by 50 becomes Play, a NUL and 40x200x50.
// An empty text or a box without area gives the asked size back.
int SdlTextCache::FittedSize(std::string_view text, int pixelSize, int boxWidth, int boxHeight) {
    if (text.empty() || boxWidth <= 0 || boxHeight <= 0) return pixelSize;
    key_.assign(text);
    key_.push_back('\0');
    AppendNumber(key_, pixelSize);
    key_.push_back('x');
    AppendNumber(key_, boxWidth);
    key_.push_back('x');
    AppendNumber(key_, boxHeight);
    if (const auto found = fittedSizes_.find(key_); found != fittedSizes_.end()) return found->second;
    constexpr std::size_t kMostRemembered = 256;
    if (fittedSizes_.size() >= kMostRemembered) fittedSizes_.clear();
    const int size = Fit(text, pixelSize, boxWidth, boxHeight).pixelSize;
    fittedSizes_.emplace(key_, size);
    return size;
}

const SdlTextCache::Texture* SdlTextCache::Get(std::string_view text, int pixelSize, bool outline, int boxWidth,
                                               int boxHeight, engine::TextAlign align, DrawClass drawClass) {
    if (text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kLargestFontPixels);
    boxWidth = std::max(0, boxWidth);
    boxHeight = std::max(0, boxHeight);

    key_.assign(text);
    // The NUL parts the text from the numbers; without it "A1" at size 2 and "A" at size 12 would
    // both start with A12.
    key_.push_back('\0');
    AppendNumber(key_, pixelSize);
    key_.push_back(outline ? 'o' : '-');
    AppendNumber(key_, boxWidth);
    key_.push_back('x');
    AppendNumber(key_, boxHeight);
    // The alignment is exactly one character, so it cannot be mistaken for a last digit of the
    // height.
    key_.push_back(static_cast<char>('0' + static_cast<int>(align)));
    if (atlas_ && atlas_->ready()) {
        if (const Texture* placed = atlas_->Find(key_, drawClass)) return placed;
    }
    if (Texture* cached = textures_.Find(key_)) return cached->texture != nullptr ? cached : nullptr;

    // A box of no size (a text nobody sized) keeps the text as it was asked for.
    engine::FittedText fitted;
    if (boxWidth > 0 && boxHeight > 0) {
        fitted = Fit(text, pixelSize, boxWidth, boxHeight);
    } else {
        fitted.pixelSize = pixelSize;
        fitted.lines.assign(text);
    }
    SdlGlyphAtlas::FontMetrics metrics;
    if (atlas_ && atlas_->MetricsAt(fitted.pixelSize, metrics)) {
        if (const Texture* placed = atlas_->Make(key_, drawClass, fitted.lines, fitted.pixelSize, outline, align,
                                                 metrics, RimFor(fitted.pixelSize))) {
            return placed;
        }
    }
    // Failures are cached as empty entries, so a text the font cannot draw costs
    // nothing on later frames.
    Texture& made = textures_.Insert(key_, Render(fitted, outline, align));
    return made.texture != nullptr ? &made : nullptr;
}

// Sets the lines in white and, when outlined, again with the outline font, then lays both into one
// surface. If the rim cannot be drawn or joined, the text comes out without one; an empty Texture
// means nothing could be made.
SdlTextCache::Texture SdlTextCache::Render(const engine::FittedText& fitted, bool outline, engine::TextAlign align) {
    const int pixelSize = fitted.pixelSize;
    TTF_Font* font = FontFor(pixelSize, false);
    TTF_Font* rimFont = outline ? FontFor(pixelSize, true) : nullptr;
    if (font == nullptr || (outline && rimFont == nullptr)) return {};
    text_.assign(fitted.lines);
    const int wrapWidth = 0;  // the lines are already broken
    TTF_SetFontWrappedAlign(font, WrappedAlign(align));
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), kGlyphColor, static_cast<Uint32>(wrapWidth));
    if (glyphs == nullptr) {
        LogFailure("a text cannot be laid out");
        return {};
    }

    Texture result;
    result.pixelSize = pixelSize;
    SDL_Surface* picture = glyphs;
    if (outline) {
        const int rim = RimFor(pixelSize);
        TTF_SetFontWrappedAlign(rimFont, WrappedAlign(align));
        SDL_Surface* rimGlyphs =
            TTF_RenderUTF8_Blended_Wrapped(rimFont, text_.c_str(), kRimColor, static_cast<Uint32>(wrapWidth));
        if (rimGlyphs != nullptr) {
            // Room for the glyphs moved in by the rim on both sides: 100 by 30 with a rim of 3
            // needs at least 106 by 36.
            const int width = std::max(rimGlyphs->w, glyphs->w + 2 * rim);
            const int height = std::max(rimGlyphs->h, glyphs->h + 2 * rim);
            picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (picture != nullptr) {
                // The rim is copied with its alpha. Blending it onto the empty surface would
                // multiply its colour by that alpha and darken the soft edge.
                SDL_SetSurfaceBlendMode(rimGlyphs, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(rimGlyphs, nullptr, picture, nullptr);
                SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                SDL_Rect at{rim, rim, glyphs->w, glyphs->h};
                SDL_BlitSurface(glyphs, nullptr, picture, &at);
                result.rim = rim;
                // From here on picture is a surface of its own, so glyphs is released; otherwise
                // picture is glyphs and is freed once below.
                SDL_FreeSurface(glyphs);
            } else {
                picture = glyphs;
            }
            SDL_FreeSurface(rimGlyphs);
        }
    }

    result.texture = SDL_CreateTextureFromSurface(renderer_, picture);
    result.width = picture->w;
    result.height = picture->h;
    SDL_FreeSurface(picture);
    if (result.texture == nullptr) {
        LogFailure("a text texture cannot be made");
        return {};
    }
    SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
    ++texturesCreated_;
    return result;
}

}  // namespace backend
