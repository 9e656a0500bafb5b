#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class World;

enum class AnchorSide : unsigned char {
    None,  // stays where the layout puts it on the field
    Low,   // the left edge, or the bottom one
    High,  // the right edge, or the top one
};

// Holds a piece of a canvas (and everything under it) as far from an edge of the
// window's safe area as the layout puts it from that edge of the field: on a window
// of the field's own shape it stays where it is; on a taller or wider one it goes
// out to the safe edge, drawn and tapped there alike. The object's own position is
// untouched, so moves given to it (a press) still add up.
class Anchor final : public Component {
public:
    Anchor() = default;
    Anchor(AnchorSide acrossSide, AnchorSide upSide) : across(acrossSide), up(upSide) {}

    AnchorSide across = AnchorSide::None;
    AnchorSide up = AnchorSide::None;

    const Anchor* AsAnchor() const override { return this; }
    // How far the anchor moves its object in this world's window, canvas-world units.
    Vec2 Shift(const World& world) const;
};

}  // namespace engine
