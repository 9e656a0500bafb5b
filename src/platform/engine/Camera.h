#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

// An orthographic view of the world: `halfHeight` world units above and below the
// object's position, as wide as the window's shape allows.
class Camera final : public Component {
public:
    float halfHeight = 5.0f;
    Color background = Color::Black();

private:
    void Attached() override;
    void Detached() override;
    void EnabledChanged() override;
};

}  // namespace engine
