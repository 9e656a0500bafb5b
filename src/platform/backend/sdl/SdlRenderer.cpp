/*
 * Records a frame as an ordered list of commands and paints it in one pass at the end. BeginFrame
 * empties the lists, the area, triangle and text calls append to them, and EndFrame has Redraw
 * replay them in order, so later shapes cover earlier ones. Fills are written straight into the
 * kept target's pixels when it can be had, and go through SDL otherwise; texts are copied by SDL
 * from the text cache's textures. Recorded coordinates are relative to the field.
 */
#include "platform/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

namespace backend {

namespace {

Uint8 ToByte(float channel) { return static_cast<Uint8>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The bars beside a field narrower (or shorter) than its window: the night sea.
constexpr SDL_Color kBars{8, 14, 26, 255};

SDL_Color ToSdl(engine::Color color) { return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}; }

// Whether the raster can fill these pixels: four bytes, a whole byte a channel (not
// ten-bit channels).
bool HasByteChannels(const SDL_PixelFormat& format) {
    const auto whole = [](Uint8 loss, Uint8 shift) { return loss == 0 && shift % 8 == 0; };
    // A format without an alpha mask passes too, since its alpha loss and shift mean nothing.
    return format.BytesPerPixel == 4 && whole(format.Rloss, format.Rshift) && whole(format.Gloss, format.Gshift) &&
           whole(format.Bloss, format.Bshift) && (format.Amask == 0 || whole(format.Aloss, format.Ashift));
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, KeptTarget keptTarget)
    : renderer_(renderer), textCache_(renderer), keptTarget_(std::move(keptTarget)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    vertices_.reserve(32768);
    commands_.reserve(256);
    areas_.reserve(64);
    // Room for the texts of the busiest screen from the start, so that a text that
    // appears later (or grows) needs no memory in its frame.
    constexpr std::size_t kTextRuns = 128;
    constexpr std::size_t kTextBytes = 256;
    // texts_ is a pool: its size is the number of runs allocated, while textCount_ says how many
    // belong to the current frame.
    texts_.resize(kTextRuns);
    for (TextRun& run : texts_) run.text.reserve(kTextBytes);
}

// Clearing the vectors keeps their capacity. texts_ is not cleared, only its count is reset, so
// that its strings keep their buffers for the next frame.
void SdlRenderer::BeginFrame(engine::Color clear) {
    clear_ = ToSdl(clear);
    clear_.a = 255;
    vertices_.clear();
    commands_.clear();
    areas_.clear();
    textCount_ = 0;
}

// Starts a part of the field to repaint; what is recorded after it is clipped to it until the next
// area. A frame with at least one area skips the clearing of the whole target. The command holds
// an index, not a pointer, because areas_ may move as it grows.
void SdlRenderer::BeginArea(const engine::PixelRect& area) {
    commands_.push_back({Command::Kind::Area, false, areas_.size(), 0});
    areas_.push_back({area.x, area.y, area.width, area.height});
}

void SdlRenderer::DrawTriangles(const engine::Vertex* vertices, std::size_t count) {
    // Leftover corners that make no whole triangle are dropped: 8 vertices draw as 6.
    count -= count % 3;
    for (std::size_t first = 0; first < count; first += 3) {
        // Opaque triangles are copied, not blended: the same pixels for a fraction of
        // the work (a blended triangle costs the software renderer a scratch surface).
        const bool blend =
            vertices[first].color.a < 1.0f || vertices[first + 1].color.a < 1.0f || vertices[first + 2].color.a < 1.0f;
        // Neighbouring triangles of the same blending share one command. Two opaque ones followed
        // by a translucent one give two commands, of 6 and 3 vertices; an area or a text in
        // between also starts a new command, which keeps the drawing order.
        if (commands_.empty() || commands_.back().kind != Command::Kind::Triangles || commands_.back().blend != blend) {
            commands_.push_back({Command::Kind::Triangles, blend, vertices_.size(), 0});
        }
        for (std::size_t index = first; index < first + 3; ++index) {
            const engine::Vertex& vertex = vertices[index];
            // A shape's corners share its colour: it is converted once.
            if (!(vertex.color == lastColor_)) {
                lastColor_ = vertex.color;
                lastSdlColor_ = ToSdl(vertex.color);
            }
            vertices_.push_back({{vertex.position.x, vertex.position.y}, lastSdlColor_, {0.0f, 0.0f}});
        }
        commands_.back().count += 3;
    }
}

void SdlRenderer::DrawText(const engine::TextDraw& text) {
    const int pixelSize = static_cast<int>(std::lround(text.pixelSize));
    if (text.text.empty() || pixelSize <= 0 || text.color.a <= 0.0f) return;
    // Beyond the pool's size a run is added, and it stays for later frames.
    if (textCount_ == texts_.size()) texts_.emplace_back();
    TextRun& run = texts_[textCount_];
    run.text.assign(text.text);
    run.center = text.center;
    run.box = text.box;
    run.pixelSize = pixelSize;
    run.color = ToSdl(text.color);
    run.align = text.align;
    run.outline = text.outline;
    commands_.push_back({Command::Kind::Text, true, textCount_, 0});
    ++textCount_;
}

// Rounds the size and box the same way as DrawText and DrawRun do, so the cache is asked about the
// same whole numbers that the drawing will use.
float SdlRenderer::FittedPixelSize(const engine::TextDraw& text) {
    return static_cast<float>(textCache_.FittedSize(text.text, static_cast<int>(std::lround(text.pixelSize)),
                                                    static_cast<int>(std::lround(text.box.x)),
                                                    static_cast<int>(std::lround(text.box.y))));
}

// The lists outlive the replay, so Redraw can paint the same frame again until BeginFrame clears
// them.
void SdlRenderer::EndFrame() { Redraw(); }

void SdlRenderer::SetField(SDL_Rect field) {
    field_ = field;
    // SDL's own drawing is now offset by the field's origin; code that writes pixels directly has
    // to add that origin itself.
    SDL_RenderSetViewport(renderer_, &field_);
}

// Gives the areas in the target's pixels: an area at x 10 in a field at x 100 comes out at 110.
// The list is empty when the frame had no areas, which means that the whole target was painted.
void SdlRenderer::RepaintedRects(std::vector<SDL_Rect>& rects) const {
    rects.clear();
    // As much room as the areas have, taken at the first present, not when a busier
    // frame comes.
    if (rects.capacity() < areas_.capacity()) rects.reserve(areas_.capacity());
    for (const SDL_Rect& area : areas_) rects.push_back({area.x + field_.x, area.y + field_.y, area.w, area.h});
}

void SdlRenderer::Redraw() {
    const auto clearWhole = [this](SoftwareRaster& raster, const SDL_Rect& field) {
        // The bars beside the field, then the field itself.
        raster.SetClip({0, 0, raster.width(), raster.height()});
        raster.FillRect({0, 0, raster.width(), raster.height()}, {kBars.r, kBars.g, kBars.b, 255});
        raster.SetClip({field.x, field.y, field.w, field.h});
        raster.FillRect({field.x, field.y, field.w, field.h}, {clear_.r, clear_.g, clear_.b, 255});
    };
    if (areas_.empty() && (!keptTarget_ || !FillIntoTarget(nullptr, clearWhole))) {
        // Clearing takes the whole target, bars included; the fill only the field.
        SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, kBars.a);
        SDL_RenderClear(renderer_);
        // Without blending the fill replaces the bars' colour outright.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
        SDL_RenderFillRect(renderer_, nullptr);
    }
    const SDL_Rect* clip = nullptr;
    for (const Command& command : commands_) {
        switch (command.kind) {
            case Command::Kind::Area: {
                // Areas are in the field's pixels, as the clip is in the viewport's.
                const SDL_Rect& area = areas_[command.first];
                clip = &area;
                // SDL's clip is set even when the raster does the fill below, because texts in
                // this area are still drawn by SDL.
                SDL_RenderSetClipRect(renderer_, &area);
                const SDL_Color clear = clear_;
                if (keptTarget_ && FillIntoTarget(clip, [&area, clear](SoftwareRaster& raster, const SDL_Rect& field) {
                        raster.FillRect({area.x + field.x, area.y + field.y, area.w, area.h},
                                        {clear.r, clear.g, clear.b, 255});
                    })) {
                    break;
                }
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
                SDL_RenderFillRect(renderer_, &area);
                break;
            }
            case Command::Kind::Text: DrawRun(texts_[command.first]); break;
            case Command::Kind::Triangles:
                if (keptTarget_ && FillIntoTarget(clip, [&](SoftwareRaster& raster, const SDL_Rect& field) {
                        const engine::Vec2 origin{static_cast<float>(field.x), static_cast<float>(field.y)};
                        const SDL_Vertex* vertex = vertices_.data() + command.first;
                        for (const SDL_Vertex* end = vertex + command.count; vertex != end; vertex += 3) {
                            // The raster takes one colour for the whole triangle, that of its
                            // first corner.
                            const SDL_Color color = vertex[0].color;
                            raster.FillTriangle(engine::Vec2{vertex[0].position.x, vertex[0].position.y} + origin,
                                                engine::Vec2{vertex[1].position.x, vertex[1].position.y} + origin,
                                                engine::Vec2{vertex[2].position.x, vertex[2].position.y} + origin,
                                                {color.r, color.g, color.b, color.a});
                        }
                    })) {
                    break;
                }
                SDL_SetRenderDrawBlendMode(renderer_, command.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_RenderGeometry(renderer_, nullptr, vertices_.data() + command.first,
                                   static_cast<int>(command.count), nullptr, 0);
                break;
        }
    }
    // The clip would otherwise stay on the renderer and cut off the next frame.
    if (!areas_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
}

// Runs `fill` on the kept surface, clipped to the field and to `clip` (in field coordinates) if
// given. It returns false before touching any pixel when there is no surface, its format does not
// suit or it cannot be locked, so the caller can draw the same thing through SDL. Callers check
// that keptTarget_ is set first.
bool SdlRenderer::FillIntoTarget(const SDL_Rect* clip,
                                 const std::function<void(SoftwareRaster&, const SDL_Rect&)>& fill) {
    SDL_Surface* surface = keptTarget_();
    if (surface == nullptr || !HasByteChannels(*surface->format)) return false;
    // What SDL has queued (texts) lands first, in order.
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const SDL_PixelFormat& format = *surface->format;
    PixelTarget target;
    target.pixels = static_cast<std::uint32_t*>(surface->pixels);
    // SDL counts the pitch in bytes, the raster in four-byte pixels: 4608 bytes are 1152 pixels.
    target.pitch = surface->pitch / 4;
    target.width = surface->w;
    target.height = surface->h;
    target.redShift = format.Rshift;
    target.greenShift = format.Gshift;
    target.blueShift = format.Bshift;
    target.alphaShift = format.Ashift;
    target.alphaMask = format.Amask;
    SoftwareRaster raster(target);
    // A field without a size stands for the whole surface.
    const bool wholeTarget = field_.w <= 0 || field_.h <= 0;
    const SDL_Rect field = wholeTarget ? SDL_Rect{0, 0, surface->w, surface->h} : field_;
    SDL_Rect inside = field;
    if (clip != nullptr) {
        const SDL_Rect shifted{clip->x + field.x, clip->y + field.y, clip->w, clip->h};
        // An area wholly outside the field leaves an empty clip, so nothing is painted, yet the
        // call still counts as done.
        if (!SDL_IntersectRect(&shifted, &field, &inside)) inside = {0, 0, 0, 0};
    }
    raster.SetClip({inside.x, inside.y, inside.w, inside.h});
    fill(raster, field);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

void SdlRenderer::DrawRun(const TextRun& run) {
    const SdlTextCache::Texture* texture =
        textCache_.Get(run.text, run.pixelSize, run.outline, static_cast<int>(std::lround(run.box.x)),
                       static_cast<int>(std::lround(run.box.y)), run.align,
                       DrawClassFor(run.color.r, run.color.g, run.color.b, run.color.a));
    if (texture == nullptr) return;

    // The glyphs (not their rim) line up with the box's edges; lines sit in the
    // middle of the box's height.
    const float left = run.center.x - run.box.x * 0.5f;
    const float right = run.center.x + run.box.x * 0.5f;
    // The picture includes the rim, so side alignment shifts by it. With the centre at 100, a box
    // 80 wide, a picture 46 wide and a rim of 3, left gives 60 - 3 = 57 and right gives 140 - 43 =
    // 97, where the glyphs end at 140; centred gives 77.
    float x = run.center.x - static_cast<float>(texture->width) * 0.5f;
    if (run.align == engine::TextAlign::Left) x = left - static_cast<float>(texture->rim);
    if (run.align == engine::TextAlign::Right) x = right - static_cast<float>(texture->width - texture->rim);
    const float y = run.center.y - static_cast<float>(texture->height) * 0.5f;
    // Whole pixels keep the glyphs as sharp as the font drew them.
    const SDL_Rect target{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), texture->width,
                          texture->height};
    // Colour and alpha stay set on a texture, and several texts may share one page, so both are
    // set before each copy. They are the values the draw class was worked out from.
    SDL_SetTextureColorMod(texture->texture, run.color.r, run.color.g, run.color.b);
    SDL_SetTextureAlphaMod(texture->texture, run.color.a);
    const SDL_Rect source{texture->x, texture->y, texture->width, texture->height};
    SDL_RenderCopy(renderer_, texture->texture, &source, &target);
}

}  // namespace backend
