#include "platform/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

namespace backend {

namespace {

Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// The bars beside a field narrower (or shorter) than its window: the night sea.
constexpr SDL_Color kBars{8, 14, 26, 255};

SDL_Color ToSdl(engine::Color color) { return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}; }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool keepsFrame)
    : renderer_(renderer), textCache_(renderer), keepsFrame_(keepsFrame) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    vertices_.reserve(4096);
    commands_.reserve(64);
}

void SdlRenderer::BeginFrame(engine::Color clear) {
    clear_ = ToSdl(clear);
    clear_.a = 255;
    vertices_.clear();
    commands_.clear();
    areas_.clear();
    textCount_ = 0;
}

void SdlRenderer::BeginArea(const engine::PixelRect& area) {
    commands_.push_back({Command::Kind::Area, false, areas_.size(), 0});
    areas_.push_back({area.x, area.y, area.width, area.height});
}

void SdlRenderer::DrawTriangles(const engine::Vertex* vertices, std::size_t count) {
    count -= count % 3;
    for (std::size_t first = 0; first < count; first += 3) {
        // Opaque triangles are copied, not blended: the same pixels for a fraction of
        // the work (a blended triangle costs the software renderer a scratch surface).
        const bool blend =
            vertices[first].color.a < 1.0f || vertices[first + 1].color.a < 1.0f || vertices[first + 2].color.a < 1.0f;
        if (commands_.empty() || commands_.back().kind != Command::Kind::Triangles || commands_.back().blend != blend) {
            commands_.push_back({Command::Kind::Triangles, blend, vertices_.size(), 0});
        }
        for (std::size_t index = first; index < first + 3; ++index) {
            const engine::Vertex& vertex = vertices[index];
            vertices_.push_back({{vertex.position.x, vertex.position.y}, ToSdl(vertex.color), {0.0f, 0.0f}});
        }
        commands_.back().count += 3;
    }
}

void SdlRenderer::DrawText(const engine::TextDraw& text) {
    const int pixelSize = static_cast<int>(std::lround(text.pixelSize));
    if (text.text.empty() || pixelSize <= 0 || text.color.a <= 0.0f) return;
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

void SdlRenderer::EndFrame() { Redraw(); }

void SdlRenderer::SetField(SDL_Rect field) {
    field_ = field;
    SDL_RenderSetViewport(renderer_, &field_);
}

void SdlRenderer::Redraw() {
    if (areas_.empty()) {
        // Clearing takes the whole target, bars included; the fill only the field.
        SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, kBars.a);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
        SDL_RenderFillRect(renderer_, nullptr);
    }
    for (const Command& command : commands_) {
        switch (command.kind) {
            case Command::Kind::Area: {
                // Areas are in the field's pixels, as the clip is in the viewport's.
                const SDL_Rect& area = areas_[command.first];
                SDL_RenderSetClipRect(renderer_, &area);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
                SDL_RenderFillRect(renderer_, &area);
                break;
            }
            case Command::Kind::Text:
                DrawRun(texts_[command.first]);
                break;
            case Command::Kind::Triangles:
                SDL_SetRenderDrawBlendMode(renderer_, command.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_RenderGeometry(renderer_, nullptr, vertices_.data() + command.first,
                                   static_cast<int>(command.count), nullptr, 0);
                break;
        }
    }
    if (!areas_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::DrawRun(const TextRun& run) {
    const SdlTextCache::Texture* texture = textCache_.Get(
        run.text, run.pixelSize, run.outline, static_cast<int>(std::lround(run.box.x)),
        static_cast<int>(std::lround(run.box.y)), run.align);
    if (texture == nullptr) return;

    // The glyphs (not their rim) line up with the box's edges; lines sit in the
    // middle of the box's height.
    const float left = run.center.x - run.box.x * 0.5f;
    const float right = run.center.x + run.box.x * 0.5f;
    float x = run.center.x - static_cast<float>(texture->width) * 0.5f;
    if (run.align == engine::TextAlign::Left) x = left - static_cast<float>(texture->rim);
    if (run.align == engine::TextAlign::Right) x = right - static_cast<float>(texture->width - texture->rim);
    const float y = run.center.y - static_cast<float>(texture->height) * 0.5f;
    // Whole pixels keep the glyphs as sharp as the font drew them.
    const SDL_Rect target{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), texture->width,
                          texture->height};
    SDL_SetTextureColorMod(texture->texture, run.color.r, run.color.g, run.color.b);
    SDL_SetTextureAlphaMod(texture->texture, run.color.a);
    SDL_RenderCopy(renderer_, texture->texture, nullptr, &target);
}

}  // namespace backend

