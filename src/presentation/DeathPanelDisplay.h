#pragma once

#include "platform/engine/Behaviour.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class PlayerSide;

// On the death panel: what the player needs to choose, kept true every frame while
// the panel is up. The run's score counts up from 0 (something to watch while the
// buttons wait), the gold held is shown, and under a continue the gold cannot pay
// for a note says why. The best beside them is the scene's: the best from before
// the run, until the end panel reveals the new one (SceneManagement writes both), so
// that the count is not given away.
class DeathPanelDisplay final : public engine::Behaviour {
public:
    static constexpr double kCountSeconds = 1.2;  // the count-up's length, real time

    PlayerSide* controller = nullptr;
    engine::Text* runScore = nullptr;
    engine::Text* goldHeld = nullptr;
    engine::GameObject* shortOfGold = nullptr;  // the note under an unaffordable continue
    engine::GameObject* endOfRun = nullptr;     // the end panel, which shows its own score

    // The count-up's number `seconds` into it, for a run of `score`.
    static int CountedScore(int score, double seconds);

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    double counting_ = 0.0;
};

}  // namespace game
