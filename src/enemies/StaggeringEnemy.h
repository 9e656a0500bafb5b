#pragma once

#include "enemies/Enemy.h"

namespace game {

// What sets one kind's stagger apart.
struct StaggerKind {
    // Game time the stagger lasts.
    double seconds;
    // The animation bool raised for the stagger, and whether its end lowers it again
    // (the ghoul's stays raised).
    const char* poseBool;
    bool poseBoolLoweredAtEnd;
    // The blink at the start of the stagger, started under the enemy under this
    // name: the sprite hidden this long, on this clock.
    const char* blinkName;
    engine::WaitClock blinkClock;
    double blinkSeconds;
};

// An enemy that the player staggers before the kill: the ghoul, the shield skeleton,
// the squid and the shark. The right first action of the player sets `blocked` and
// starts `Blocked` under the player controller's own object: the enemy halts, blinks
// once, lights its second marker icon 0.2 s in, and walks on when the stagger ends,
// unless it was killed meanwhile (`dead`).
class StaggeringEnemy : public Enemy, public Staggerable {
public:
    // Game time from the staggering action to the second marker icon lighting.
    static constexpr double kSecondMarkerLights = 0.2;

    // Runs under the player controller, so it reaches its end even when the enemy is
    // switched off meanwhile; the sequences it starts under the enemy end with it.
    engine::Sequence Blocked() override;
    bool& StaggerFlag() override { return blocked; }

    // Under the enemy: the second marker icon lit a moment into the stagger.
    engine::Sequence IconColorChange();

protected:
    StaggeringEnemy(const EnemyKind& kind, const StaggerKind& stagger) : Enemy(kind), stagger_(stagger) {}

    // The stagger's blink (under the enemy): the sprite hidden, then shown again.
    engine::Sequence StaggerBlink() { return HideFor(stagger_.blinkClock, stagger_.blinkSeconds); }

private:
    const StaggerKind& stagger_;
};

}  // namespace game
