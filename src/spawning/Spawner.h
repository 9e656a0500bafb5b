#pragma once

#include <array>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "state/Catalogue.h"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

namespace game {

class ObjectPooler;

// Sets the difficulty of a run. It places the equipped character and weapon, keeps
// the difficulty clock `time` (one tick per `spawnTime` seconds of game time), and
// once the start delay is over releases one enemy per period at its own position,
// the kinds widening (each kind's place in the table of kinds), the period changing
// and the base speed rising with the clock.
class Spawner final : public engine::Behaviour {
public:
    // The later changes of pace: at exactly `atTime`, after that cycle's release.
    struct PaceChange {
        int atTime;
        float spawnTime;
    };
    static const std::array<PaceChange, 6> paceChanges;

    ObjectPooler* objPool = nullptr;
    float spawnTime = 1.0f;
    bool hasSpawned = false;
    bool hasStarted = false;
    engine::Vec2 s_position{-1.9f, -1.0f};
    std::array<const engine::Template*, Catalogue::kCharacterCount> characters{};
    engine::GameObject* character = nullptr;
    std::array<const engine::Template*, Catalogue::kWeaponCount> weapons{};
    engine::GameObject* weapon = nullptr;
    int time = 0;
    bool timehasIncrased = false;

    // Timed sequences under the spawner.
    engine::Sequence StartDelay();  // 1 s, or 3 s from a high score of 30, then releases begin
    engine::Sequence Timer();       // one tick of the clock
    engine::Sequence Spawn();       // one release cycle

protected:
    // Creation: the character and weapon copies at `s_position`, the weapon made the
    // character's last child (after the hand, child 0) at its own local scale of 1.
    void OnCreate() override;
    // First switch-on: flags down, the pool, the start delay, the base speed.
    void OnFirstEnable() override;
    // Every frame: restart the clock cycle and (while the player lives, once started)
    // the release cycle, each as soon as its previous one has ended.
    void OnFrame() override;

private:
    void Release(std::string_view tag);
};

}  // namespace game
