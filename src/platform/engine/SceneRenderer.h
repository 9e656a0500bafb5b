#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"

namespace engine {

class World;
class Sprite;
struct ShapeRecipe;

// Draws a world: the sprites seen by the main camera, sorted by drawing order, then
// every canvas over them. Keeps its buffers between frames.
class SceneRenderer final {
public:
    void Draw(const World& world, Renderer& renderer);

    // Appends the triangles of a recipe drawn through `toWindow`, tinted.
    static void Tessellate(const ShapeRecipe& recipe, const Affine& toWindow, Color tint,
                           std::vector<Vertex>& out);
    static void AppendBox(Vec2 center, Vec2 half, const Affine& toWindow, Color color, std::vector<Vertex>& out);

private:
    void Flush(Renderer& renderer);

    std::vector<Vertex> vertices_;
    std::vector<const Sprite*> sprites_;
    std::vector<Affine> matrices_;
};

}  // namespace engine
