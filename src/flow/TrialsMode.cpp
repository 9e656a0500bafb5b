/*
 * Stores a finished trial run's score in the game manager and shows the results so far. The
 * manager's counter picks the score slot, so it must be back at 0 before a new trial's first run
 * ends.
 */
#include "flow/TrialsMode.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "state/GameManager.h"

namespace game {

namespace {
void Write(engine::Text* display, int score) {
    if (display != nullptr) display->text = std::to_string(score);
}

std::string Progress(int runsEnded) { return "Run " + std::to_string(runsEnded) + " Of 3 Completed"; }
}  // namespace

void TrialsMode::RunEnded() {
    GameManager& state = *GameManager::Instance;
    // The displays this run does not write keep the texts the scene gave them.
    if (state.active_Trials_Run == 2) {
        // The displays are new with each load of the scene, so earlier scores are written again
        // from the manager.
        Write(firstRunDisplay, state.firstScore);
        Write(secondRunDisplay, state.secondScore);
        state.thirdScore = state.score;
        Write(thirdRunDisplay, state.thirdScore);
        if (UpdateText != nullptr) UpdateText->text = "Trial Complete";
        if (NextRunButton != nullptr) NextRunButton->SetActive(false);
        if (TrialCompleteButton != nullptr) TrialCompleteButton->SetActive(true);
    } else if (state.active_Trials_Run == 1) {
        Write(firstRunDisplay, state.firstScore);
        state.secondScore = state.score;
        Write(secondRunDisplay, state.secondScore);
        if (UpdateText != nullptr) UpdateText->text = Progress(2);
    } else if (state.active_Trials_Run == 0) {
        state.firstScore = state.score;
        Write(firstRunDisplay, state.firstScore);
        if (UpdateText != nullptr) UpdateText->text = Progress(1);
    }
    // Counted last, since the branches read how many runs ended before this one: the first sees 0,
    // fills firstScore and leaves 1. From 3 on, no branch matches and no score is stored.
    ++state.active_Trials_Run;
}

void TrialsMode::StartNewTrial() {
    GameManager& state = *GameManager::Instance;
    state.active_Trials_Run = 0;
    state.firstScore = 0;
    state.secondScore = 0;
    state.thirdScore = 0;
}

}  // namespace game
