#include "content/RunUi.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "content/ScreenArt.h"
#include "content/ServicesUi.h"
#include "content/TrialsUi.h"
#include "content/UiKit.h"
#include "flow/SceneManagement.h"
#include "platform/Log.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "services/AdScript.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kPayButtonSize{620.0f, 170.0f};

// Score at the top, gold in the corner, the pause button opposite, and the countdown
// in the middle of the field.
void BuildInGameUi(GameObject& canvas, game::SceneManagement& screens) {
    auto& hud = MakeGroup(canvas, "InGame_UI");
    screens.inGame_UI = &hud;

    screens.scoreDisplay = &MakeText(hud, "ScoreDisplay", "0", {0.0f, 740.0f}, {600.0f, 170.0f}, 150.0f);

    auto& gold = MakeGroup(hud, "GoldBar", {-300.0f, 860.0f});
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
    screens.pauseButton = &pause;

    auto& countdown = MakeText(hud, "CountdownText", "", {0.0f, 260.0f}, {800.0f, 300.0f}, 260.0f, palette::kGold);
    screens.countdownText = &countdown;
}

// The croc rises out of the water while "CrocIsUp" holds and sinks when it clears.
// It climbs onto the pier below the offer, and slips back over the edge.
void CrocPose(engine::Animator& animator, GameObject& croc) {
    constexpr float kRestY = -40.0f;
    constexpr float kDropDepth = 160.0f;
    constexpr double kMoveSeconds = 0.35;
    const double since = animator.SecondsSinceBoolChanged("CrocIsUp");
    const float progress = static_cast<float>(std::min(1.0, since / kMoveSeconds));
    const float eased = progress * (2.0f - progress);
    const float up = animator.GetBool("CrocIsUp") ? eased : 1.0f - eased;
    croc.localPosition.y = kRestY - kDropDepth * (1.0f - up);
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

    auto& offer = MakeCard(canvas, "HeadStartPanel_UI", {0.0f, 330.0f}, {760.0f, 420.0f});
    MakeText(offer, "HeadStartTitle", "HEAD START?", {0.0f, 120.0f}, {700.0f, 100.0f}, 72.0f, palette::kInk);
    MakeText(offer, "HeadStartNote", "30 points and a faster tide", {0.0f, 30.0f}, {700.0f, 70.0f}, 38.0f,
             palette::kInk);
    const Vec2 buttonSize{460.0f, 140.0f};
    auto& buy = MakeButton(offer, "HeadStart", "", {0.0f, -100.0f}, buttonSize, [&screens] { screens.HeadStart(); });
    buy.recipe = &art::PaidContinueButton(buttonSize);
    MakeText(buy.gameObject(), "HeadStartPrice", "100", {50.0f, 0.0f}, {300.0f, 110.0f}, 66.0f, palette::kPriceGold);
    offer.SetActive(false);
    screens.HeadStartPanel_UI = &offer;
}

void BuildPauseOverlay(GameObject& canvas, game::SceneManagement& screens) {
    auto& overlay = MakePanel(canvas, "PauseOverlay", {}, kReferenceScreen, palette::kShade);
    MakeCard(overlay, "Card", {0.0f, 110.0f}, {820.0f, 780.0f});
    MakeText(overlay, "PausedTitle", "PAUSED", {0.0f, 430.0f}, {760.0f, 130.0f}, 100.0f, palette::kInk);
    overlay.SetActive(false);
    screens.pauseMenu = &overlay;

    auto& buttons = MakeGroup(canvas, "PauseMenuButtons");
    MakeFacedButton(buttons, "closePauseMenu", "RESUME", {0.0f, 220.0f}, {560.0f, 170.0f},
                    [&screens] { screens.closePauseMenu(); }, palette::kGoldButton);
    MakeFacedButton(buttons, "BackToMainMenu", "MENU", {0.0f, 20.0f}, {560.0f, 150.0f},
                    [&screens] { screens.BackToMainMenu(); }, palette::kRedButton);
    // On means muted; the scene shows the sound as it stands when it starts.
    auto& mute = MakeToggle(
        buttons, "SoundTogglePauseMenu", "Mute sound", {200.0f, -180.0f},
        [&screens](bool) { screens.SoundTogglePauseMenu(); }, palette::kInk);
    mute.SetIsOnWithoutNotify(false);
    screens.soundToggle = &mute;
    buttons.SetActive(false);
    screens.pauseMenuButtons = &buttons;
}

// The death panel changes its title when the run is over.
void DeathPanelPose(engine::Animator& animator, GameObject& panel) {
    if (animator.TriggerCount("EndGame") == 0) return;
    if (GameObject* title = panel.FindDescendant("DeathTitle")) title->Get<engine::Text>()->text = "RUN OVER";
}

void BuildDeathPanel(GameObject& canvas, game::SceneManagement& screens, game::AdScript& adverts) {
    auto& panel = MakePanel(canvas, "DeathPanel", {}, kReferenceScreen, palette::kShade);
    panel.Add<engine::Animator>(DeathPanelPose);
    auto& card = MakeCard(panel, "Card", {0.0f, 40.0f}, {900.0f, 1300.0f});
    MakeText(card, "DeathTitle", "SUNK!", {0.0f, 530.0f}, {820.0f, 130.0f}, 100.0f, palette::kRedButton);
    MakeText(card, "BestLabel", "BEST", {-120.0f, 410.0f}, {240.0f, 80.0f}, 52.0f, palette::kInk);
    auto& best = MakeText(card, "HighScoreDisplay", "0", {90.0f, 410.0f}, {240.0f, 80.0f}, 60.0f, palette::kInk);
    best.align = engine::TextAlign::Left;
    screens.highScoreDisplay = &best;

    // The choice: continue (free once, then for gold), or end the run.
    auto& choice = MakeGroup(card, "DeathPanelButtons");
    MakeText(choice, "ContinueQuestion", "Back into the fight?", {0.0f, 250.0f}, {820.0f, 90.0f}, 56.0f,
             palette::kInk);
    auto& pay = MakeButton(choice, "PayGoldToContinue", "", {0.0f, 70.0f}, kPayButtonSize,
                           [&screens] { screens.PayGoldToContinue(); });
    pay.recipe = &art::PaidContinueButton(kPayButtonSize);
    screens.payButton = &pay.gameObject();
    screens.goldButton2 = &art::FreeContinueButton(kPayButtonSize);
    screens.deathPanelButton_GoldText =
        &MakeText(pay.gameObject(), "ContinuePrice", "100", {60.0f, 0.0f}, {380.0f, 130.0f}, 80.0f, palette::kPriceGold);
    // The rewarded-advert continue, there while a video is ready; a note says so
    // when none is.
    auto& advert = MakeFacedButton(choice, "Display_Reward_Video_Continue", "WATCH AN ADVERT", {0.0f, -120.0f},
                                   {620.0f, 140.0f}, [&adverts] { adverts.Display_Reward_Video_Continue(); },
                                   Color::Bytes(96, 70, 140));
    advert.gameObject().SetActive(false);
    adverts.continueBtn = &advert.gameObject();
    auto& noAdvert = MakeText(choice, "NoAdvertNote", "No advert to watch just now", {0.0f, -120.0f},
                              {620.0f, 90.0f}, 42.0f, palette::kInk);
    noAdvert.gameObject().SetActive(false);
    adverts.noAdvertNote = &noAdvert.gameObject();
    MakeFacedButton(choice, "DoNotContinue", "NO THANKS", {0.0f, -300.0f}, {480.0f, 130.0f},
                    [&screens] { screens.DoNotContinue(); }, palette::kRedButton);
    choice.SetActive(false);
    screens.deathPanelButtons = &choice;

    // The end of the run: the score, any new best, the gold gained, and the way on.
    auto& end = MakeGroup(card, "EndPanelButtons");
    MakeText(end, "ScoreLabel", "SCORE", {0.0f, 290.0f}, {600.0f, 70.0f}, 48.0f, palette::kInk);
    screens.end_score_Display =
        &MakeText(end, "EndScoreDisplay", "0", {0.0f, 180.0f}, {600.0f, 150.0f}, 140.0f, palette::kInk);
    auto& newBest = MakeText(end, "NewBestDisplay", "NEW BEST!", {0.0f, 60.0f}, {800.0f, 90.0f}, 64.0f,
                             palette::kGoldButton);
    newBest.gameObject().SetActive(false);
    screens.newBestDisplay = &newBest.gameObject();
    auto& newEpic = MakeText(end, "NewEpicRunText", "NEW EPIC BEST!", {0.0f, 60.0f}, {800.0f, 90.0f}, 64.0f,
                             Color::Bytes(150, 60, 170));
    newEpic.gameObject().SetActive(false);
    screens.newEpicRunText = &newEpic.gameObject();
    MakePicture(end, "GoldGainedCoin", {-110.0f, -50.0f}, {70.0f, 70.0f}, art::Coin(70.0f));
    auto& gained = MakeText(end, "GoldGainedDisplay", "+ 0", {60.0f, -50.0f}, {280.0f, 80.0f}, 60.0f, palette::kPriceGold);
    gained.align = engine::TextAlign::Left;
    screens.goldGainedDisplay = &gained;
    MakeFacedButton(end, "Retry", "AGAIN", {0.0f, -230.0f}, {520.0f, 160.0f}, [&screens] { screens.Retry(); },
                    palette::kGoldButton);
    MakeFacedButton(end, "BackToMainMenu", "MENU", {0.0f, -410.0f}, {480.0f, 130.0f},
                    [&screens] { screens.BackToMainMenu(); });
    end.SetActive(false);
    screens.endPanelButtons = &end;

    panel.SetActive(false);
    screens.deathPanel = &panel;
}
}  // namespace

void CheckSceneManagerWiring(const game::SceneManagement& screens, game::Scene scene) {
    const std::vector<const char*> missing = screens.MissingReferences(scene);
    if (missing.empty()) return;
    std::string message = std::string("the ") + game::SceneName(scene) + " scene's SceneManager is missing:";
    for (const char* name : missing) message += std::string(" ") + name;
    platform::Log::Line(message);
    std::abort();
}

game::SceneManagement& AddRunUi(engine::World& world, engine::GameObject& playerController,
                                engine::GameObject& spawner, game::Scene scene) {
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
        BuildDeathPanel(overlays, screens, AddAdScript(world));
        CheckSceneManagerWiring(screens, game::Scene::Game);
    }
    return screens;
}

}  // namespace content
