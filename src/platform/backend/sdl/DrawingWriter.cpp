/*
 * Turns a drawing's triangles into a square picture in memory and saves it. The triangles are
 * moved from drawing units to pixels, painted in one call by a software renderer on an SDL
 * surface, read back into an RgbaImage and passed to PngWriter. The renderer and surface live only
 * inside the call and are gone before the file is written.
 */
#include "platform/backend/sdl/DrawingWriter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/backend/sdl/PngWriter.h"
#include "platform/engine/ShapeRecipe.h"

namespace backend {

namespace {
// Clamped before scaling, so 1.5 gives 255 and not a wrapped byte; 0.5 gives 127.5, rounded to
// 128.
Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

bool WriteDrawingPng(const std::string& path, const engine::ShapeRecipe& drawing, float extent, int pixels,
                     std::string& error) {
    if (pixels <= 0 || extent <= 0.0f) {
        error = "the picture needs a size";
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, pixels, pixels, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        error = std::string("cannot draw (") + SDL_GetError() + ")";
        if (surface != nullptr) SDL_FreeSurface(surface);
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);

    // With 256 pixels and an extent of 2 the scale is 128 and the middle 128: the drawing's (0, 0)
    // lands on (128, 128) and its (1, 1) on (256, 0), the top right corner, as the negative scale
    // turns y downwards.
    const float scale = static_cast<float>(pixels) / extent;
    const float middle = static_cast<float>(pixels) * 0.5f;
    const engine::Affine toPixels{scale, 0.0f, 0.0f, -scale, middle, middle};
    const engine::ShapeRecipe::Tessellation& triangles = drawing.Triangles();
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(triangles.vertices.size());
    for (const engine::ShapeRecipe::Piece& piece : triangles.pieces) {
        const engine::Affine place = toPixels * piece.place;
        for (std::uint32_t index = piece.first; index < piece.first + piece.count; ++index) {
            const engine::Vertex& vertex = triangles.vertices[index];
            const engine::Vec2 at = place.Apply(vertex.position);
            vertices.push_back(
                {{at.x, at.y},
                 {ToByte(vertex.color.r), ToByte(vertex.color.g), ToByte(vertex.color.b), ToByte(vertex.color.a)},
                 {0.0f, 0.0f}});
        }
    }
    // Shapes paint over each other; over the transparent ground they keep their alpha.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Without indices, each three vertices in a row make a triangle. An empty drawing counts as
    // drawn and gives a transparent picture.
    bool drawn = vertices.empty() || SDL_RenderGeometry(renderer, nullptr, vertices.data(),
                                                        static_cast<int>(vertices.size()), nullptr, 0) == 0;
    RgbaImage image{pixels, pixels, std::vector<std::uint8_t>(static_cast<std::size_t>(pixels) * pixels * 4)};
    drawn =
        drawn && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), pixels * 4) == 0;
    // The reason is read before the clean-up calls below, which could replace SDL's last error.
    if (!drawn) error = std::string("cannot draw (") + SDL_GetError() + ")";
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return drawn && PngWriter::Write(path, image, error);
}

}  // namespace backend
