#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace game {

// Scenery that is alive: rocks its object to and fro about where the scene put it
// (a bob, a roll, a swell), once every `period` seconds of game time. Purely for the
// eye; nothing reads where it is. Still while the player asks for reduced motion.
class Sway final : public engine::Behaviour {
public:
    engine::Vec2 reach{};  // furthest the object moves from its place, local units
    float roll = 0.0f;     // furthest it turns, degrees
    float period = 3.0f;   // seconds for one swing there and back
    float phase = 0.0f;    // share of a period by which it runs ahead, 0..1
    // The roll moves in steps this big, degrees: a step turns the edge of a drawing a
    // few hundred pixels across by about a pixel, so the frames between steps look
    // the same and need not be drawn again.
    float rollStep = 0.2f;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Vec2 home_{};
    float homeRotation_ = 0.0f;
};

}  // namespace game
