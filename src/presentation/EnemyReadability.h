#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace game {

// On every enemy: keeps a busy field readable without touching the enemy's rules.
// The enemy nearest the character is drawn over those behind it, the marker icons
// stay inside the view and vanish with the body when it blinks, and an enemy that
// has walked past the character (its one hit landed) fades and drops its markers.
class EnemyReadability final : public engine::Behaviour {
public:
    // Drawing orders: the body's order at the spawn point, and how many orders it
    // gains per world unit nearer the character.
    int orderPerUnit = 8;
    // How far past the character an enemy has to be to read as done.
    float donePast = 0.2f;
    // The marker group's half width and the gap it keeps from the view's edge.
    float markerHalfWidth = 0.5f;
    float edgeMargin = 0.06f;

    // The drawing order of a body part at world x, given its order in the template.
    int OrderAt(float x, int templateOrder) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    // Every frame, also while play is stopped: a paused field reads the same.
    void OnFrame() override;

private:
    struct Part {
        engine::Sprite* sprite;
        int templateOrder;
    };
    // What the drawing order of every part gains at world x (the same for all of them).
    int RowAt(float x) const;
    float ViewRight() const;
    void SetDone(bool done);
    void ShowMarkers();

    engine::GameObject* player_ = nullptr;
    engine::GameObject* markers_ = nullptr;
    engine::Vec2 markersHome_{};
    std::vector<Part> body_;
    std::vector<engine::Sprite*> markerSprites_;
    bool done_ = false;
    bool inView_ = false;
    // The world x, as bits, and the orders per unit that the parts' drawing orders
    // were last set for.
    bool rowKept_ = false;
    std::uint32_t rowX_ = 0;
    int rowPerUnit_ = 0;
};

}  // namespace game
