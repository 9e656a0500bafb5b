/*
 * Refreshes the death panel's numbers and notes every frame from the game state and the
 * controller. Time is summed in `counting_` from each enabling on, and CountedScore() turns it
 * into the number to show.
 */
#include "presentation/DeathPanelDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/PlayerSide.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "state/GameManager.h"

namespace game {

namespace {
constexpr int kContinuePrice = 100;

void Show(engine::Text* text, int number) {
    if (text == nullptr) return;
    std::string value = std::to_string(number);
    if (text->text != value) text->text = std::move(value);
}
}  // namespace

// For a score of 10 at 0.6 s the fraction is 0.5, eased to 0.75, and 7.5 is floored to 7. A score
// of 0 or less shows 0.
int DeathPanelDisplay::CountedScore(int score, double seconds) {
    if (score <= 0 || seconds >= kCountSeconds) return std::max(score, 0);
    const double fraction = std::max(seconds, 0.0) / kCountSeconds;
    // Eased out: quick at first, settling on the score.
    const double eased = 1.0 - (1.0 - fraction) * (1.0 - fraction);
    return std::min(score, static_cast<int>(std::floor(eased * score)));
}

void DeathPanelDisplay::OnEnable() { counting_ = 0.0; }

void DeathPanelDisplay::OnFrame() {
    const GameManager& state = *GameManager::Instance;
    // Unscaled time, so the count goes on while game time is stopped.
    counting_ += world().UnscaledDeltaTime();
    Show(runScore, CountedScore(state.score, counting_));
    if (runScore != nullptr) runScore->gameObject().SetActive(endOfRun == nullptr || !endOfRun->activeSelf());
    Show(goldHeld, state.gold);

    // The pay button's own look is set with the price when the buttons appear.
    const bool unaffordable = controller != nullptr && controller->continues == 0 && state.gold < kContinuePrice;
    if (shortOfGold != nullptr) shortOfGold->SetActive(unaffordable);
}

}  // namespace game
