#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/World.h"

namespace engine {

class Sprite;
struct ShapeRecipe;

// Draws a world: the sprites seen by the main camera, sorted by drawing order, then
// every canvas over them. Each frame it lists what would be drawn (a drawing's
// cached triangles and where they stand, a box, a text) and compares the list with
// the last frame drawn: when nothing moved or changed, nothing is drawn at all; on a
// target that keeps its frame, only the areas around what changed are painted
// again, with everything that overlaps them, in order. Keeps its buffers between
// frames.
class SceneRenderer final {
public:
    SceneRenderer();

    // Draws the frame if it differs from the last one drawn on this renderer (or
    // always, when `force`). Returns whether it drew.
    bool Draw(const World& world, Renderer& renderer, bool force = false);
    // The next Draw draws, changed or not (the target lost what was drawn).
    void Invalidate() { drawnOnce_ = false; }

private:
    // One thing to draw, in window pixels.
    struct Item {
        enum class Kind : std::uint8_t { Drawing, Box, Text };
        Kind kind = Kind::Box;
        const ShapeRecipe* recipe = nullptr;  // a drawing's cached triangles
        std::uint32_t revision = 0;           // of those triangles, to notice a new shape
        Affine matrix{};                      // local units to window pixels
        Color color{};                        // a drawing's tint, a box's or a text's colour
        Vec2 center{};                        // a box's centre and half size in local units,
        Vec2 half{};                          // a text's centre and box in window pixels
        float pixelSize = 0.0f;               // text
        std::uint32_t text = 0;               // index of the text's string
        TextAlign align = TextAlign::Center;
        bool outline = false;
        int sizeRow = 0;
        bool inField = false;  // a drawing of the play: cut at the field's edges
        PixelRect bounds;      // window pixels that the item may touch

        bool SameAs(const Item& other) const;
    };

    void Collect(const World& world);
    // With larger text, a text that would come out smaller than at its own size once
    // fitted (broken into more lines, say) keeps its own size.
    void KeepLargerTextLarger(float textScale, Renderer& renderer);
    // Gives the texts of each size row the smallest of their fitted sizes.
    void ShareRowSizes(Renderer& renderer);
    void AddDrawing(const ShapeRecipe& recipe, const Affine& matrix, Color tint, bool inField = false);
    void AddBox(Vec2 center, Vec2 half, const Affine& matrix, Color color);
    // The gamepad's and the keys' highlight around the control of half-size `half`.
    void AddFocusRing(Vec2 half, const Affine& matrix);
    // A rectangular frame `thick` wide around the box of half-size `inner` at the origin.
    void AddRing(Vec2 inner, float thick, const Affine& matrix, Color color);
    bool Same(const Item& item, const Item& drawn) const;
    // The areas around what changed since the last frame drawn, into `areas_`.
    void FindChanges();
    void AddArea(PixelRect area);
    void Emit(Renderer& renderer, bool partial);
    // Emits an item's triangles, box or text; only the pieces of a drawing that
    // reach into `area` (the window, or the part being painted again).
    void EmitItem(const Item& item, Renderer& renderer, const PixelRect& area);
    void Flush(Renderer& renderer);
    PixelRect Window() const { return {0, 0, screen_.width, screen_.height}; }

    std::vector<Item> items_;
    std::vector<Item> drawnItems_;
    std::vector<std::string> texts_;
    std::vector<std::string> drawnTexts_;
    std::size_t textCount_ = 0;
    std::size_t drawnTextCount_ = 0;
    Color clear_{};
    Color drawnClear_{};
    bool drawnOnce_ = false;
    // The scene whose drawings were all made into triangles (by the world's count).
    std::uint64_t scenesMadeIntoTriangles_ = 0;
    ScreenSize screen_{};  // the whole window
    ScreenSize drawnScreen_{};
    PixelRect field_{};  // where the field is in it
    std::vector<PixelRect> areas_;

    std::vector<Vertex> vertices_;
    std::vector<Vertex> clipping_[2];
    std::vector<const Sprite*> sprites_;
};

}  // namespace engine
