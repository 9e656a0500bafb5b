#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ShapeRecipe.h"

namespace engine {

// Draws a shape recipe at its object, in world units. The enabled switch is the
// sprite's visibility; `tint` multiplies every colour of the recipe.
class Sprite final : public Component {
public:
    Sprite() = default;
    explicit Sprite(const ShapeRecipe* drawing, int drawOrder = 0) : recipe(drawing), order(drawOrder) {}

    const ShapeRecipe* recipe = nullptr;
    Color tint = Color::White();
    int order = 0;       // higher is drawn later (on top)
    bool flipX = false;  // mirror the drawing left to right
    // Scenery is drawn across the whole window, going on beyond the field on a
    // window of another shape; everything else (the play) only inside the field, so
    // that a wider window shows nothing earlier.
    bool scenery = false;
    // Drawn only while this other sprite is visible too: parts that must vanish with
    // their body (a weapon, a marker over a blinking enemy) without a frame's lag.
    const Sprite* visibleWith = nullptr;

    const Sprite* AsSprite() const override { return this; }
    bool visible() const { return enabled(); }
    bool Shown() const { return enabled() && (visibleWith == nullptr || visibleWith->enabled()); }
    void SetVisible(bool visible) { SetEnabled(visible); }
};

}  // namespace engine
