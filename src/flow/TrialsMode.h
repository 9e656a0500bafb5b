#pragma once

#include "platform/engine/Behaviour.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// A trial: three runs in the trials scene, scored by their three scores and their
// average. The scene is loaded anew for every run, so the trial itself is held by the
// game manager (`active_Trials_Run` and the three scores) and this behaviour only
// records a run's end and shows the results so far. Every reference is wired by the
// trials scene's content.
class TrialsMode final : public engine::Behaviour {
public:
    // How many runs make a trial.
    static constexpr int kRuns = 3;

    engine::Text* firstRunDisplay = nullptr;
    engine::Text* secondRunDisplay = nullptr;
    engine::Text* thirdRunDisplay = nullptr;
    engine::Text* UpdateText = nullptr;  // the progress line
    engine::GameObject* NextRunButton = nullptr;
    engine::GameObject* TrialCompleteButton = nullptr;

    // A run of the trial has ended: the death panel calls it as its buttons come up.
    // Records the run's score by how many runs have ended before it, shows the
    // scores so far and the progress line, and counts the run. After the third run
    // the next-run button gives way to the one that opens the summary.
    void RunEnded();

    // Starts the count again from the first run. A trial is begun afresh when the
    // trials scene is entered from elsewhere, and after a complete one.
    static void StartNewTrial();
};

}  // namespace game
