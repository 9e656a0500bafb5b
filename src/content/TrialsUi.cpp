/*
 * Builds the trial's screens once and leaves them for other code to fill and show.
 * BuildTrialsPanels adds the TrialsMode component first, because the death panel stores pointers
 * to its texts and buttons in it; the panels themselves and the summary's texts go into
 * SceneManagement. Both overlays start switched off. The button callbacks hold SceneManagement by
 * reference, so it must outlive the buttons.
 */
#include "content/TrialsUi.h"

#include <string>

#include "content/ScreenArt.h"
#include "content/UiKit.h"
#include "flow/SceneManagement.h"
#include "flow/TrialsMode.h"
#include "platform/engine/World.h"
#include "state/GameManager.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// What a run's score line shows before that run has been played.
constexpr char kNotYetPlayed[] = "-";

// "RUN 2 OF 3" under the score, so the player always knows where the trial stands.
void BuildRunNumber(GameObject& runCanvas) {
    GameObject* hud = runCanvas.FindChild("InGame_UI");
    if (hud == nullptr) return;
    // The stored run counts from zero, so 1 reads as run 2. The text is composed once, when the
    // scene is built, and GameManager::Instance must already be set by then.
    const int run = game::GameManager::Instance->active_Trials_Run + 1;
    MakeText(*hud, "TrialRunText",
             "TRIAL RUN " + std::to_string(run) + " OF " + std::to_string(game::TrialsMode::kRuns), {0.0f, 620.0f},
             {800.0f, 70.0f}, 50.0f, palette::kGold);
}

// One "RUN n" line of the death panel, with its score display.
engine::Text& RunLine(GameObject& parent, int run, float y) {
    // The number goes into both object names, which keeps the lines apart: run 2 gives RunLabel2
    // and RunScore2.
    const std::string number = std::to_string(run);
    MakeText(parent, "RunLabel" + number, "RUN " + number, {-150.0f, y}, {300.0f, 90.0f}, 60.0f, palette::kInk);
    auto& score =
        MakeText(parent, "RunScore" + number, kNotYetPlayed, {150.0f, y}, {300.0f, 90.0f}, 72.0f, palette::kInk);
    return score;
}

void BuildDeathPanel(GameObject& overlays, game::SceneManagement& screens, game::TrialsMode& trial) {
    auto& panel = MakePanel(overlays, "DeathPanel", {}, kWholeWindow, palette::kShade);
    auto& card = MakeCard(panel, "Card", {0.0f, 40.0f}, {900.0f, 1300.0f});
    MakeText(card, "DeathTitle", "SUNK!", layout::TitlePlace({900.0f, 1300.0f}), {780.0f, layout::kTitleHeight}, 100.0f,
             palette::kRedButton);

    // The trial so far, and the way on: the next run, or after the third the summary.
    auto& choice = MakeGroup(card, "DeathPanelButtons");
    trial.UpdateText =
        &MakeText(choice, "UpdateText", "Trial Run", {0.0f, 400.0f}, {840.0f, 100.0f}, 64.0f, palette::kInk);
    trial.firstRunDisplay = &RunLine(choice, 1, 260.0f);
    trial.secondRunDisplay = &RunLine(choice, 2, 160.0f);
    trial.thirdRunDisplay = &RunLine(choice, 3, 60.0f);
    trial.NextRunButton = &MakeFacedButton(
                               choice, "NextRunButton", "NEXT RUN", {0.0f, -150.0f}, {560.0f, 170.0f},
                               [&screens] { screens.PlayTrialsMode(); }, palette::kGoldButton)
                               .gameObject();
    // Takes the same place as NEXT RUN, so only one of the two should be active at a time; this
    // one starts switched off.
    auto& complete = MakeFacedButton(
        choice, "TrialCompleteButton", "SEE RESULTS", {0.0f, -150.0f}, {560.0f, 170.0f},
        [&screens] { screens.DoNotContinueTrials(); }, palette::kGoldButton);
    complete.gameObject().SetActive(false);
    trial.TrialCompleteButton = &complete.gameObject();
    MakeFacedButton(
        choice, "BackToMainMenu", "LEAVE TRIAL", {0.0f, -360.0f}, {480.0f, 130.0f},
        [&screens] { screens.BackToMainMenu(); }, palette::kRedButton);
    // Switched off apart from the panel: showing the panel alone gives the shade, the card and the
    // title, and the scores and buttons need this group on too.
    choice.SetActive(false);
    screens.deathPanelButtons = &choice;

    panel.SetActive(false);
    screens.deathPanel = &panel;
}

// The summary, shown over the pause overlay's backdrop once the trial is complete.
void BuildSummary(GameObject& overlays, game::SceneManagement& screens) {
    auto& summary = MakeGroup(overlays, "EndPanelButtons");
    auto& card = MakeCard(summary, "Card", {0.0f, 40.0f}, {900.0f, 1300.0f});
    MakeText(card, "SummaryTitle", "TRIAL RESULTS", layout::TitlePlace({900.0f, 1300.0f}),
             {780.0f, layout::kTitleHeight}, 90.0f, palette::kInk);
    screens.AllScoresText =
        &MakeText(card, "AllScoresText", "", {0.0f, 280.0f}, {800.0f, 300.0f}, 66.0f, palette::kInk);
    screens.AverageScoreText =
        &MakeText(card, "AverageScoreText", "", {0.0f, 50.0f}, {840.0f, 110.0f}, 76.0f, palette::kRedButton);
    MakePicture(card, "GoldGainedCoin", {-110.0f, -90.0f}, {70.0f, 70.0f}, art::Coin(70.0f));
    auto& gained =
        MakeText(card, "GoldGainedDisplay", "+ 0", {60.0f, -90.0f}, {280.0f, 80.0f}, 60.0f, palette::kPriceGold);
    // Left alignment keeps the plus sign next to the coin however many digits follow: the box
    // starts at 60 - 140 = -80, and the coin ends at -110 + 35 = -75.
    gained.align = engine::TextAlign::Left;
    screens.goldGainedDisplay = &gained;
    // The same call as NEXT RUN on the death panel; nothing passed here tells a new trial from a
    // further run.
    MakeFacedButton(
        card, "PlayTrialsMode", "NEW TRIAL", {0.0f, -280.0f}, {560.0f, 160.0f},
        [&screens] { screens.PlayTrialsMode(); }, palette::kGoldButton);
    MakeFacedButton(card, "BackToMainMenu", "MENU", {0.0f, -460.0f}, {480.0f, 130.0f},
                    [&screens] { screens.BackToMainMenu(); });
    summary.SetActive(false);
    screens.endPanelButtons = &summary;
}
}  // namespace

void BuildTrialsPanels(engine::World& world, GameObject& runCanvas, GameObject& overlays,
                       game::SceneManagement& screens) {
    GameObject& trialsObject = world.CreateObject("TrialsMode");
    auto& trial = trialsObject.Add<game::TrialsMode>();
    // SceneManagement gets the object, while the death panel's builder gets the component on it.
    screens.trialsMode = &trialsObject;

    BuildRunNumber(runCanvas);
    BuildDeathPanel(overlays, screens, trial);
    BuildSummary(overlays, screens);
}

}  // namespace content
