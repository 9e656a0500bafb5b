#include "content/MainMenuScene.h"

#include "content/Sounds.h"
#include "content/UiKit.h"
#include "platform/engine/Camera.h"
#include "platform/engine/World.h"
#include "presentation/AudioManager.h"
#include "services/ConsentScript.h"
#include "state/GameManager.h"

namespace content {

namespace {
constexpr engine::Color kMenuSky = engine::Color::Bytes(64, 140, 190);

void BuildCamera(engine::World& world) {
    auto& camera = world.CreateObject("Main Camera");
    camera.Add<engine::Camera>().background = kMenuSky;
}

engine::GameObject& BuildConsentPanel(engine::GameObject& canvas) {
    auto& panel = MakePanel(canvas, "ConsentPanel", {}, {1080.0f, 1920.0f}, palette::kShade);
    auto& card = MakePanel(panel, "Card", {0.0f, 80.0f}, {900.0f, 760.0f});
    MakeText(card, "ConsentTitle", "Adverts", {0.0f, 280.0f}, {800.0f, 110.0f}, 84.0f, palette::kInk);
    MakeText(card, "ConsentQuestion",
             "Rewarded videos keep the gold flowing.\nMay they be picked for you,\nor shown to all alike?",
             {0.0f, 60.0f}, {820.0f, 300.0f}, 46.0f, palette::kInk);
    auto& consent = panel.Add<game::ConsentScript>();
    consent.consentPanel = &panel;
    MakeButton(card, "GiveConsent1", "Pick for me", {0.0f, -150.0f}, {640.0f, 140.0f},
               [&consent] { consent.GiveConsent(1); }, palette::kGoldButton);
    MakeButton(card, "GiveConsent0", "Same for all", {0.0f, -310.0f}, {640.0f, 140.0f},
               [&consent] { consent.GiveConsent(0); });
    panel.SetActive(false);
    return panel;
}
}  // namespace

void BuildMainMenuScene(engine::World& world) {
    BuildCamera(world);

    auto& canvas = MakeCanvas(world, "Canvas");
    MakeText(canvas, "Title", "PARRY PIRATE", {0.0f, 560.0f}, {1000.0f, 200.0f}, 130.0f, palette::kGold);
    auto& play = MakeButton(canvas, "PlayAsync", "PLAY", {0.0f, -200.0f}, {560.0f, 180.0f},
                            [&world] { world.LoadSceneAsync(1); }, palette::kGoldButton);
    (void)play;
    engine::GameObject& consentPanel = BuildConsentPanel(canvas);

    auto& audio = world.CreateObject("AudioManager");
    audio.Add<game::AudioManager>().sounds = game::MainMenuSoundTable();

    auto& state = world.CreateObject("GameManager");
    state.Add<game::GameManager>().consentPanel = &consentPanel;
}

void BuildShellScene(engine::World& world, const char* title) {
    BuildCamera(world);
    auto& canvas = MakeCanvas(world, "Canvas");
    MakeText(canvas, "Title", title, {0.0f, 300.0f}, {1000.0f, 160.0f}, 90.0f, palette::kGold);
    MakeButton(canvas, "BackToMainMenu", "MENU", {0.0f, -300.0f}, {480.0f, 160.0f}, [&world] { world.LoadScene(0); });
}

}  // namespace content
