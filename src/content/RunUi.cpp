#include "content/RunUi.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "combat/PlayerSide.h"
#include "content/ScreenArt.h"
#include "content/ServicesUi.h"
#include "content/TrialsUi.h"
#include "content/UiKit.h"
#include "flow/SceneManagement.h"
#include "platform/Services.h"
#include "platform/engine/Anchor.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "presentation/DeathPanelDisplay.h"
#include "services/AdScript.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kPayButtonSize{620.0f, 130.0f};

// Score at the top, gold in the corner, the pause button opposite, and the countdown
// in the middle of the field. The score, the gold and the pause button keep to the
// top of the window's safe area, the gold and the pause to its corners.
void BuildInGameUi(GameObject& canvas, game::SceneManagement& screens) {
    using engine::AnchorSide;
    auto& hud = MakeGroup(canvas, "InGame_UI");
    screens.inGame_UI = &hud;

    screens.scoreDisplay = &MakeText(hud, "ScoreDisplay", "0", {0.0f, 740.0f}, {600.0f, 170.0f}, 150.0f);
    screens.scoreDisplay->gameObject().Add<engine::Anchor>(AnchorSide::None, AnchorSide::High);
    // Which day's voyage this is, under the score; hidden in an ordinary run.
    screens.dailyVoyageNote =
        &MakeText(hud, "DailyVoyageNote", "", {0.0f, 630.0f}, {700.0f, 60.0f}, 40.0f, palette::kGold);
    screens.dailyVoyageNote->gameObject().Add<engine::Anchor>(AnchorSide::None, AnchorSide::High);

    auto& gold = MakeGroup(hud, "GoldBar", {-300.0f, 860.0f});
    gold.Add<engine::Anchor>(AnchorSide::Low, AnchorSide::High);
    auto& backing = gold.Add<engine::Image>(Color::Bytes(20, 30, 50, 150));
    backing.size = {400.0f, 100.0f};
    backing.blocksTaps = false;
    MakePicture(gold, "GoldCoin", {-140.0f, 0.0f}, {76.0f, 76.0f}, art::Coin(76.0f));
    auto& goldText = MakeText(gold, "GoldDisplay", "0", {50.0f, 0.0f}, {260.0f, 90.0f}, 60.0f, palette::kGold);
    goldText.align = engine::TextAlign::Left;
    screens.goldDisplay = &goldText;

    constexpr float kPauseSize = 130.0f;
    auto& pause = MakeButton(hud, "PauseMenu", "", {440.0f, 860.0f}, {kPauseSize, kPauseSize},
                             [&screens] { screens.PauseMenu(); });
    pause.recipe = &art::PauseButton(kPauseSize);
    pause.gameObject().Add<engine::Anchor>(AnchorSide::High, AnchorSide::High);
    screens.pauseButton = &pause;

    // Above the markers over the heads of the enemies in front, under the score.
    auto& countdown = MakeText(hud, "CountdownText", "", {0.0f, 490.0f}, {800.0f, 260.0f}, 230.0f, palette::kGold);
    screens.countdownText = &countdown;
}

// The croc rises out of the water while "CrocIsUp" holds and sinks when it clears.
// It climbs onto the pier below the offer, and slips back over the edge.
void CrocPose(engine::Animator& animator, GameObject& croc) {
    constexpr float kRestY = -40.0f;
    constexpr float kDropDepth = 160.0f;
    constexpr double kMoveSeconds = 0.35;
    // The pose is worked out afresh from the time since the flag last changed, so no state is kept
    // here between calls.
    const double since = animator.SecondsSinceBoolChanged("CrocIsUp");
    const float progress = static_cast<float>(std::min(1.0, since / kMoveSeconds));
    // Ease-out: quick at first, slowing to a stop. Half way through the 0.35 seconds, progress 0.5
    // gives 0.75.
    const float eased = progress * (2.0f - progress);
    // Sinking runs the same curve backwards, so half way through it `up` is 0.25. The height then
    // lies between -200 (sunk) and -40 (risen).
    const float up = animator.GetBool("CrocIsUp") ? eased : 1.0f - eased;
    croc.localPosition.y = kRestY - kDropDepth * (1.0f - up);
    // The floor keeps the scale from ever reaching zero when the croc is fully down.
    const float size = std::max(up, 0.01f);
    croc.localScale = {size, size};
}

void BuildHeadStart(GameObject& canvas, game::SceneManagement& screens) {
    auto& croc = MakeGroup(canvas, "Croc", {60.0f, -200.0f});
    auto& crocImage = croc.Add<engine::Image>(Color::White(), &art::Croc());
    crocImage.size = {560.0f, 380.0f};
    crocImage.blocksTaps = false;
    croc.Add<engine::Animator>(CrocPose);
    croc.SetActive(false);
    screens.croc = &croc;

    constexpr Vec2 kOfferSize{760.0f, 440.0f};
    auto& offer = MakeCard(canvas, "HeadStartPanel_UI", {0.0f, 330.0f}, kOfferSize);
    layout::CardRows rows(kOfferSize);
    MakeText(offer, "HeadStartTitle", "HEAD START?", rows.Next(90.0f, 8.0f), {rows.ContentWidth(), 90.0f}, 72.0f,
             palette::kInk);
    MakeText(offer, "HeadStartNote", "30 points and a faster tide", rows.Next(60.0f), {rows.ContentWidth(), 60.0f},
             38.0f, palette::kInk);
    const Vec2 buttonSize{460.0f, 140.0f};
    auto& buy =
        MakeButton(offer, "HeadStart", "", rows.Next(buttonSize.y), buttonSize, [&screens] { screens.HeadStart(); });
    buy.recipe = &art::PaidContinueButton(buttonSize);
    MakeText(buy.gameObject(), "HeadStartPrice", "100", {50.0f, 0.0f}, {300.0f, 110.0f}, 66.0f, palette::kPriceGold);
    offer.SetActive(false);
    screens.HeadStartPanel_UI = &offer;
}

void BuildPauseOverlay(GameObject& canvas, game::SceneManagement& screens) {
    constexpr Vec2 kCardSize{820.0f, 800.0f};
    constexpr Vec2 kCardPlace{0.0f, 110.0f};
    auto& overlay = MakePanel(canvas, "PauseOverlay", {}, kWholeWindow, palette::kShade);
    auto& card = MakeCard(overlay, "Card", kCardPlace, kCardSize);
    layout::CardRows rows(kCardSize);
    MakeText(card, "PausedTitle", "PAUSED", rows.Next(layout::kTitleHeight),
             {rows.ContentWidth(), layout::kTitleHeight}, 100.0f, palette::kInk);
    overlay.SetActive(false);
    screens.pauseMenu = &overlay;

    // The buttons lie over the card, on its rows, in a group of their own.
    auto& buttons = MakeGroup(canvas, "PauseMenuButtons", kCardPlace);
    screens.resumeButton = &MakeFacedButton(
        buttons, "closePauseMenu", "RESUME", rows.Next(170.0f, 40.0f), {560.0f, 170.0f},
        [&screens] { screens.closePauseMenu(); }, palette::kGoldButton);
    MakeFacedButton(
        buttons, "BackToMainMenu", "MENU", rows.Next(150.0f, 50.0f), {560.0f, 150.0f},
        [&screens] { screens.BackToMainMenu(); }, palette::kRedButton);
    // On means muted, drawn as the sound it leaves: lit while the sound plays. The
    // scene shows the sound as it stands when it starts.
    auto& mute = MakeToggle(
        buttons, "SoundTogglePauseMenu", "Sound", rows.Next(80.0f) + Vec2{200.0f, 0.0f},
        [&screens](bool) { screens.SoundTogglePauseMenu(); }, palette::kInk);
    mute.drawnReversed = true;
    mute.SetIsOnWithoutNotify(false);
    screens.soundToggle = &mute;
    buttons.SetActive(false);
    screens.pauseMenuButtons = &buttons;
}

// The death panel changes its title when the run is over.
void DeathPanelPose(engine::Animator& animator, GameObject& panel) {
    // Until the trigger has fired the title keeps its built text; afterwards each call writes the
    // same words again, which is harmless.
    if (animator.TriggerCount("EndGame") == 0) return;
    // Finds the title by the name BuildDeathPanel gives it, so a rename must be made in both
    // places. An absent title is skipped, but one that is found must carry a Text.
    if (GameObject* title = panel.FindDescendant("DeathTitle")) title->Get<engine::Text>()->text = "RUN OVER";
}

// A label over a number, centred on `centre`: the death panel's stat columns.
engine::Text& MakeStat(GameObject& parent, const char* name, const char* label, const char* valueName, Vec2 centre,
                       float width) {
    // The label box spans 17 to 73 above the centre and the number box -75 to 15, so the pair just
    // fits a row 150 high.
    MakeText(parent, name, label, centre + Vec2{0.0f, 45.0f}, {width, 56.0f}, 44.0f, palette::kInk);
    return MakeText(parent, valueName, "0", centre + Vec2{0.0f, -30.0f}, {width, 90.0f}, 72.0f, palette::kInk);
}

// The death panel leaves the pier in view between its two cards: the pirate lies
// there while the score counts up in the top card. The bottom card carries the
// choice, and at the end of the run the way on.
void BuildDeathPanel(GameObject& canvas, game::SceneManagement& screens, game::PlayerSide& controller,
                     game::AdScript& adverts) {
    // Tall enough for its rows down to a new best; low enough to leave the screen's
    // top strip to the REPLAY badge of a replay.
    constexpr Vec2 kTopSize{900.0f, 730.0f};
    constexpr Vec2 kTopPlace{0.0f, 505.0f};
    // Below the pirate lying on the pier with his blade, and about as far off the
    // screen's bottom as from its sides.
    constexpr Vec2 kBottomSize{900.0f, 600.0f};
    constexpr Vec2 kBottomPlace{0.0f, -590.0f};
    constexpr float kChoiceGap = 12.0f;
    // SHARE's row at the foot of the end card, and the note of where the run went, in
    // the gap between the cards: under the line a voyage of the day has there, above
    // the sunk pirate.
    constexpr float kShareRowHeight = 90.0f;
    constexpr Vec2 kShareSize{900.0f, 130.0f};
    constexpr Vec2 kSharePlace{0.0f, -10.0f};
    auto& panel = MakePanel(canvas, "DeathPanel", {}, kWholeWindow, Color::Bytes(10, 16, 28, 150));
    panel.Add<engine::Animator>(DeathPanelPose);
    auto& display = panel.Add<game::DeathPanelDisplay>();
    display.controller = &controller;

    auto& card = MakeCard(panel, "Card", kTopPlace, kTopSize);
    layout::CardRows top(kTopSize);
    const float width = top.ContentWidth();
    MakeText(card, "DeathTitle", "SUNK!", top.Next(layout::kTitleHeight), {width, layout::kTitleHeight}, 100.0f,
             palette::kRedButton);
    MakeText(card, "ScoreLabel", "SCORE", top.Next(50.0f, 0.0f), {width, 50.0f}, 44.0f, palette::kInk);
    const Vec2 scorePlace = top.Next(140.0f);
    display.runScore = &MakeText(card, "RunScoreDisplay", "0", scorePlace, {width, 140.0f}, 130.0f, palette::kInk);
    const Vec2 statsPlace = top.Next(150.0f);
    screens.highScoreDisplay = &MakeStat(card, "BestLabel", "BEST", "HighScoreDisplay",
                                         statsPlace + Vec2{-width * 0.25f, 0.0f}, width * 0.45f);
    display.goldHeld =
        &MakeStat(card, "GoldLabel", "GOLD", "GoldHeldDisplay", statsPlace + Vec2{width * 0.25f, 0.0f}, width * 0.45f);
    MakePicture(card, "GoldHeldCoin", statsPlace + Vec2{width * 0.25f - 100.0f, 45.0f}, {50.0f, 50.0f},
                art::Coin(50.0f));
    const Vec2 newBestPlace = top.Next(80.0f);

    // The choice: continue (free once, then for gold), or end the run.
    auto& choice = MakeCard(panel, "DeathPanelButtons", kBottomPlace, kBottomSize);
    layout::CardRows rows(kBottomSize);
    MakeText(choice, "ContinueQuestion", "Back into the fight?", rows.Next(56.0f, kChoiceGap), {width, 56.0f}, 52.0f,
             palette::kInk);
    auto& pay = MakeButton(choice, "PayGoldToContinue", "", rows.Next(kPayButtonSize.y, 4.0f), kPayButtonSize,
                           [&screens] { screens.PayGoldToContinue(); });
    pay.recipe = &art::PaidContinueButton(kPayButtonSize);
    screens.payButton = &pay.gameObject();
    screens.goldButton2 = &art::FreeContinueButton(kPayButtonSize);
    screens.deathPanelButton_GoldText = &MakeText(pay.gameObject(), "ContinuePrice", "100", {60.0f, 0.0f},
                                                  {380.0f, 130.0f}, 80.0f, palette::kPriceGold);
    screens.unaffordableButton = &art::UnaffordableContinueButton(kPayButtonSize);
    auto& shortOfGold = MakeText(choice, "ShortOfGold", "Needs 100 gold", rows.Next(44.0f, 4.0f), {width, 44.0f}, 38.0f,
                                 Color::Bytes(150, 60, 40));
    shortOfGold.gameObject().SetActive(false);
    display.shortOfGold = &shortOfGold.gameObject();
    // The rewarded-advert continue, there while a video is ready; a note says so
    // when none is.
    const Vec2 advertPlace = rows.Next(110.0f, kChoiceGap);
    auto& advert = MakeFacedButton(
        choice, "Display_Reward_Video_Continue", "WATCH AN AD", advertPlace, {620.0f, 110.0f},
        [&adverts] { adverts.Display_Reward_Video_Continue(); }, Color::Bytes(96, 70, 140));
    advert.gameObject().SetActive(false);
    adverts.continueBtn = &advert.gameObject();
    auto& noAdvert = MakeText(choice, "NoAdvertNote", "No advert to watch just now", advertPlace, {width, 90.0f}, 42.0f,
                              palette::kInk);
    noAdvert.gameObject().SetActive(false);
    adverts.noAdvertNote = &noAdvert.gameObject();
    MakeFacedButton(
        choice, "DoNotContinue", "NO THANKS", rows.Next(110.0f), {480.0f, 110.0f},
        [&screens] { screens.DoNotContinue(); }, palette::kRedButton);
    choice.SetActive(false);
    screens.deathPanelButtons = &choice;

    // The end of the run: its score and any new best in the top card, the gold
    // gained and the way on in the bottom one.
    auto& end = MakeGroup(panel, "EndPanelButtons");
    display.endOfRun = &end;
    screens.end_score_Display =
        &MakeText(end, "EndScoreDisplay", "0", kTopPlace + scorePlace, {width, 140.0f}, 130.0f, palette::kInk);
    auto& newBest = MakeText(end, "NewBestDisplay", "NEW BEST!", kTopPlace + newBestPlace, {width, 80.0f}, 64.0f,
                             palette::kGoldButton);
    newBest.gameObject().SetActive(false);
    screens.newBestDisplay = &newBest.gameObject();
    auto& newEpic = MakeText(end, "NewEpicRunText", "NEW EPIC BEST!", kTopPlace + newBestPlace, {width, 80.0f}, 64.0f,
                             Color::Bytes(150, 60, 170));
    newEpic.gameObject().SetActive(false);
    screens.newEpicRunText = &newEpic.gameObject();
    // Under the top card: whether a voyage of the day was the day's official one.
    auto& dailyResult = MakeText(end, "DailyVoyageResult", "", kTopPlace + Vec2{0.0f, -kTopSize.y * 0.5f - 50.0f},
                                 {width, 60.0f}, 44.0f, palette::kGold);
    dailyResult.gameObject().SetActive(false);
    screens.dailyVoyageResult = &dailyResult;
    auto& endCard = MakeCard(end, "Card", kBottomPlace, kBottomSize);
    layout::CardRows endRows(kBottomSize);
    MakeText(endCard, "GoldGainedLabel", "GOLD GAINED", endRows.Next(50.0f, 0.0f), {width, 50.0f}, 44.0f,
             palette::kInk);
    screens.goldGainedDisplay = &MakeText(endCard, "GoldGainedDisplay", "+ 0", endRows.Next(90.0f, kChoiceGap),
                                          {width, 90.0f}, 72.0f, palette::kPriceGold);
    MakeFacedButton(
        endCard, "Retry", "AGAIN", endRows.Next(120.0f, kChoiceGap), {520.0f, 120.0f}, [&screens] { screens.Retry(); },
        palette::kGoldButton);
    // The menu, and beside it the replay of the run just ended, when the game keeps
    // its runs' recordings to show one again.
    const Vec2 lastRow = endRows.Next(110.0f);
    const bool replays = platform::Services::Replays() != nullptr;
    const float halfRow = width * 0.25f + 5.0f;
    MakeFacedButton(endCard, "BackToMainMenu", "MENU", replays ? lastRow + Vec2{-halfRow, 0.0f} : lastRow,
                    {replays ? 360.0f : 480.0f, 110.0f}, [&screens] { screens.BackToMainMenu(); });
    auto& watch = MakeFacedButton(
        endCard, "WatchLastRun", "WATCH LAST RUN", lastRow + Vec2{halfRow, 0.0f}, {360.0f, 110.0f},
        [&screens] { screens.WatchLastRun(); }, Color::Bytes(96, 70, 140));
    watch.gameObject().SetActive(replays);
    // SHARE under them writes the run to a file to send on; a note between the two
    // cards then says where it went.
    if (replays) {
        MakeFacedButton(
            endCard, "ShareLastRun", "SHARE", endRows.Bottom(kShareRowHeight), {360.0f, kShareRowHeight},
            [&screens] { screens.ShareLastRun(); }, Color::Bytes(40, 110, 130));
        auto& note = MakePanel(end, "SharePanel", kSharePlace, kShareSize);
        note.Get<engine::Image>()->blocksTaps = false;
        screens.shareNote = &MakeText(note, "ShareNote", "", {}, kShareSize - Vec2{40.0f, 20.0f}, 40.0f, palette::kInk);
        screens.shareNote->outline = false;
        note.SetActive(false);
        screens.sharePanel = &note;
    }
    end.SetActive(false);
    screens.endPanelButtons = &end;

    panel.SetActive(false);
    screens.deathPanel = &panel;
}
}  // namespace

void CheckSceneManagerWiring(const game::SceneManagement& screens, game::Scene scene) {
    FailOnMissingWiring(std::string("the ") + game::SceneName(scene) + " scene's SceneManager",
                        screens.MissingReferences(scene));
}

game::SceneManagement& AddRunUi(engine::World& world, engine::GameObject& playerController, engine::GameObject& spawner,
                                game::Scene scene) {
    auto& screens = world.CreateObject("SceneManager").Add<game::SceneManagement>();
    screens.playerController = &playerController;
    screens.spawner = &spawner;

    auto& canvas = MakeCanvas(world, "RunCanvas", 5);
    BuildInGameUi(canvas, screens);
    BuildHeadStart(canvas, screens);

    auto& overlays = MakeCanvas(world, "RunOverlayCanvas", 10);
    BuildPauseOverlay(overlays, screens);
    if (scene == game::Scene::Trials) {
        BuildTrialsPanels(world, canvas, overlays, screens);
        CheckSceneManagerWiring(screens, game::Scene::Trials);
    } else {
        BuildDeathPanel(overlays, screens, *playerController.Get<game::PlayerSide>(), AddAdScript(world));
        CheckSceneManagerWiring(screens, game::Scene::Game);
    }
    return screens;
}

}  // namespace content
