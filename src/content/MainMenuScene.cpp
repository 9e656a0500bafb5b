#include "content/MainMenuScene.h"

#include <cctype>
#include <string>
#include <tuple>

#include "content/CharacterArt.h"
#include "content/DeveloperTools.h"
#include "content/PlayerOptionsUi.h"
#include "content/RunUi.h"
#include "content/Scenery.h"
#include "content/ScreenArt.h"
#include "content/ServicesUi.h"
#include "content/Sounds.h"
#include "content/StoreScreen.h"
#include "content/TutorialScreenPages.h"
#include "content/UiKit.h"
#include "flow/PlayerOptions.h"
#include "flow/SceneManagement.h"
#include "platform/engine/Anchor.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "presentation/AudioManager.h"
#include "presentation/ControlsTagline.h"
#include "presentation/Sway.h"
#include "services/AdScript.h"
#include "services/ConsentScript.h"
#include "services/StoreAdvert.h"
#include "state/GameManager.h"
#include "store/MenuCharacter.h"
#include "store/Store.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kMenuSky = Color::Bytes(64, 140, 190);
// Fills the loading screen's panel, which hides the menu behind it.
constexpr Color kNightSea = Color::Bytes(12, 34, 58);
constexpr Vec2 kBackButtonSize{460.0f, 140.0f};
// Measured from the centre of the screen. At 140 high the button covers y from -730 to -870, which
// keeps it clear of the credits card, whose lower edge is at 60 - 600 = -540.
constexpr Vec2 kBackButtonPosition{0.0f, -800.0f};

void BuildCamera(engine::World& world) {
    auto& camera = world.CreateObject("Main Camera");
    camera.Add<engine::Camera>().background = kMenuSky;
}

// The sea, the island and the ship behind everything, drawn in the world so that the
// equipped character stands in front of it.
void BuildBackdrop(engine::World& world) {
    constexpr float kPixel = engine::Canvas::kUnitsPerPixel;
    auto& backdrop = world.CreateObject("Backdrop");
    backdrop.localScale = {kPixel, kPixel};
    AddScenery(backdrop, art::MenuBackdrop(), -100);

    // The sea's crests roll to and fro, the ship rides the swell on the horizon. Each
    // row of crests is a drawing of its own, so that a roll repaints the rows and not
    // the sea between them.
    auto& crests = world.CreateObject("WaveCrests");
    crests.localScale = {kPixel, kPixel};
    auto& swell = crests.Add<game::Sway>();
    swell.reach = {0.18f, 0.02f};
    swell.period = 5.0f;
    constexpr float kHorizon = 60.0f;
    // Rows enough to reach the bottom of a 9:21 window.
    constexpr int kRows = 12;
    for (int row = 0; row < kRows; ++row) {
        auto& crestRow = world.CreateObject("WaveCrestRow" + std::to_string(row + 1), &crests);
        crestRow.localPosition = {0.0f, kHorizon - 90.0f - 110.0f * static_cast<float>(row)};
        AddScenery(crestRow, art::MenuWaveCrestRow(row), -98);
    }
    auto& ship = world.CreateObject("Ship");
    ship.localPosition = {365.0f * kPixel, 70.0f * kPixel};
    ship.localScale = {kPixel, kPixel};
    AddScenery(ship, art::MenuShip(), -97);
    auto& rocking = ship.Add<game::Sway>();
    rocking.roll = 3.0f;
    rocking.reach = {0.0f, 0.025f};
    rocking.period = 3.4f;

    // The clouds drift as over the run's field, wrapping back high in the sky.
    AddDriftingClouds(world, {0.0f, 4.9f}, art::MenuCloud(), kPixel, -99,
                      {{{-1.8f, -1.7f}, 0.22f, 1.0f}, {{2.0f, -1.25f}, 0.3f, 0.85f}, {{0.4f, -3.3f}, 0.18f, 0.9f}});
}

// Where the equipped character stands on the menu, between the title and PLAY: one
// figure of every character and one of every weapon, named as the catalogue names
// them; the menu display switches on the equipped pair.
constexpr int kMenuFigureOrder = 10;
// Equal to kRest in WeaponPose, but held separately: a change to one does not reach the other.
constexpr float kMenuWeaponRest = -15.0f;  // the blade held at rest, as in a run

// Builds every figure up front and hands them to the MenuCharacter display, which needs both
// tables filled to switch between them. Figures and hand share one parent, so its place, scale and
// breathing apply to body and weapon alike.
GameObject& BuildMenuCharacters(engine::World& world) {
    auto& figures = world.CreateObject("MenuCharacters");
    figures.localPosition = {0.0f, 0.3f};
    figures.localScale = {1.1f, 1.1f};
    auto& display = figures.Add<game::MenuCharacter>();
    for (const game::CatalogueCharacter& character : game::Catalogue::characters) {
        auto& figure = world.CreateObject(character.name, &figures);
        figure.Add<engine::Sprite>(&content::CharacterDrawing(character.number), kMenuFigureOrder);
        // The slot is the catalogue's number, not the position in the list, so reordering the
        // catalogue leaves the display right. Each number must have a slot in the table.
        display.chars[static_cast<std::size_t>(character.number)] = &figure;
    }
    // The weapons hang in the hand of whichever figure is on.
    auto& hand = world.CreateObject("Hand", &figures);
    hand.localRotation = kMenuWeaponRest;
    // Bodies hold their hands in different places, so the hand's place is read anew from the
    // character number the display currently holds. The lambda keeps a reference to the display,
    // which sits on the hand's own parent.
    hand.Add<engine::Animator>([&display](engine::Animator&, GameObject& object) {
        object.localPosition = content::CharacterHandPosition(display.charNum);
    });
    // A first place for the hand, before its animator has run: that of the starting character. The
    // animator then overrides it with the equipped character's.
    hand.localPosition = content::CharacterHandPosition(game::Catalogue::kStartingItem);
    for (const game::CatalogueWeapon& weapon : game::Catalogue::weapons) {
        auto& figure = world.CreateObject(weapon.name, &hand);
        figure.Add<engine::Sprite>(&content::WeaponDrawing(weapon.number), kMenuFigureOrder + 1);
        display.weapons[static_cast<std::size_t>(weapon.number)] = &figure;
    }
    // The captain breathes while waiting for orders.
    auto& breath = figures.Add<game::Sway>();
    // The sway belongs on the group and not on the hand, because the hand's animator overwrites
    // the hand's own position.
    breath.reach = {0.0f, 0.03f};
    breath.roll = 1.2f;
    breath.period = 2.6f;
    return figures;
}

engine::GameObject& BuildConsentPanel(engine::GameObject& canvas) {
    auto& panel = MakePanel(canvas, "ConsentPanel", {}, kWholeWindow, palette::kShade);
    constexpr Vec2 kCardSize{900.0f, 1084.0f};
    auto& card = MakeCard(panel, "Card", {0.0f, -2.0f}, kCardSize);
    layout::CardRows rows(kCardSize);
    const float width = rows.ContentWidth();
    MakeText(card, "ConsentTitle", "Adverts", rows.Next(layout::kTitleHeight), {width, layout::kTitleHeight}, 84.0f,
             palette::kInk);
    MakeText(card, "ConsentQuestion",
             "Videos can earn you gold. May they be chosen from what our advert partner knows about you, or be the "
             "same for everyone?",
             rows.Next(240.0f, 0.0f), {width, 240.0f}, 40.0f, palette::kInk);
    auto& consent = panel.Add<game::ConsentScript>();
    consent.consentPanel = &panel;
    // Which adverts are asked for until the question is answered (again).
    consent.choiceNow = &MakeText(card, "ConsentNow", game::ConsentScript::kUnansweredText, rows.Next(60.0f),
                                  {width, 60.0f}, 40.0f, palette::kInk);
    consent.choiceNow->sizeRow = kConsentNotesRow;
    // Neither answer is pressed on the player: both alike, their labels at one size,
    // and the one that keeps what the partner knows out of the adverts on top, where
    // the first move of the keys or the gamepad lights.
    const Vec2 answer{640.0f, layout::kButtonHeight};
    for (const auto& [name, label, consentGiven] :
         {std::tuple{"GiveConsent0", "Not personalised", 0}, std::tuple{"GiveConsent1", "Personalised", 1}}) {
        MakeFacedButton(card, name, label, rows.Next(answer.y), answer,
                        [&consent, given = consentGiven] { consent.GiveConsent(given); })
            .gameObject()
            .FindDescendant("Label")
            ->Get<engine::Text>()
            ->sizeRow = kConsentAnswersRow;
    }
    // The bottom row: on the first start, which has no way back, that OPTIONS can
    // change the answer; reopened from them, KEEP.
    const Vec2 bottom = rows.Next(answer.y);
    auto& later =
        MakeText(card, "ConsentLater", "You can change this in OPTIONS.", bottom, {width, 60.0f}, 40.0f, palette::kInk);
    later.sizeRow = kConsentNotesRow;
    consent.laterNote = &later.gameObject();
    auto& keep = MakeFacedButton(card, "KeepConsent", "KEEP", bottom, {420.0f, layout::kButtonHeight},
                                 [&consent] { consent.KeepConsent(); });
    keep.goesBack = true;
    keep.gameObject().SetActive(false);
    consent.keepButton = &keep.gameObject();
    panel.SetActive(false);
    return panel;
}

// Gold held, always in view at the top left of the menu and its screens.
void BuildGoldBar(GameObject& canvas, game::SceneManagement& screens) {
    auto& bar = MakeGroup(canvas, "GoldBar", {-290.0f, 860.0f});
    bar.Add<engine::Anchor>(engine::AnchorSide::Low, engine::AnchorSide::High);
    auto& backing = bar.Add<engine::Image>(Color::Bytes(20, 30, 50, 170));
    backing.size = {420.0f, 110.0f};
    backing.blocksTaps = false;
    MakePicture(bar, "GoldCoin", {-150.0f, 0.0f}, {80.0f, 80.0f}, art::Coin(80.0f));
    auto& gold = MakeText(bar, "GoldDisplay", "0", {50.0f, 0.0f}, {280.0f, 100.0f}, 64.0f, palette::kGold);
    gold.align = engine::TextAlign::Left;
    screens.goldDisplay = &gold;
}

void BuildMenuFace(GameObject& canvas, game::SceneManagement& screens) {
    auto& face = MakeGroup(canvas, "MainMenu_UI");
    screens.MainMenu_UI = &face;
    MakePicture(face, "JollyRoger", {0.0f, 700.0f}, {300.0f, 300.0f}, art::JollyRoger());
    // The flag stirs in the wind.
    auto& flag = face.FindChild("JollyRoger")->Add<game::Sway>();
    flag.roll = 4.0f;
    flag.period = 3.0f;
    // No wider than the panels that open over it, so that none leaves its ends showing.
    MakeText(face, "Title", "PARRY PIRATE", {0.0f, 540.0f}, {840.0f, 140.0f}, 104.0f, palette::kGold);
    MakeText(face, "Tagline", game::ControlsTagline::KeysLine(face.world().input().keyNames()), {0.0f, 450.0f},
             {900.0f, 60.0f}, 40.0f)
        .gameObject()
        .Add<game::ControlsTagline>();

    // In the top right corner of the window's safe area, opposite the gold.
    MakeFacedButton(face, "OpenSettings", "OPTIONS", {370.0f, 860.0f}, {280.0f, 110.0f},
                    [&screens] { screens.OpenSettings(); })
        .gameObject()
        .Add<engine::Anchor>(engine::AnchorSide::High, engine::AnchorSide::High);
    MakeFacedButton(
        face, "SelectScreen", "PLAY", {0.0f, -110.0f}, {660.0f, 220.0f}, [&screens] { screens.SelectScreen(); },
        palette::kGoldButton);
    const Vec2 small{460.0f, 150.0f};
    // The two buttons of a row say their names at one size.
    InRow(MakeFacedButton(face, "ItemStore", "STORE", {-245.0f, -350.0f}, small, [&screens] { screens.ItemStore(); }),
          kMenuTopRow);
    InRow(MakeFacedButton(face, "OpenTutorialScreen", "TUTORIAL", {245.0f, -350.0f}, small,
                          [&screens] { screens.OpenTutorialScreen(); }),
          kMenuTopRow);
    InRow(MakeFacedButton(
              face, "PlayTrialsMode", "TRIALS", {-245.0f, -530.0f}, small, [&screens] { screens.PlayTrialsMode(); },
              palette::kRedButton),
          kMenuMiddleRow);
    InRow(MakeFacedButton(face, "Credits", "CREDITS", {245.0f, -530.0f}, small, [&screens] { screens.Credits(); }),
          kMenuMiddleRow);
    // The voyage of the day, with the day it offers under its name.
    auto& daily = MakeFacedButton(
        face, "PlayDailyVoyage", "DAILY VOYAGE", {-245.0f, -710.0f}, small, [&screens] { screens.PlayDailyVoyage(); },
        palette::kDailyButton);
    GameObject& dailyLabel = *daily.gameObject().FindChild("Label");
    dailyLabel.localPosition.y = 18.0f;
    dailyLabel.Get<engine::Text>()->size.y = small.y * 0.55f;
    InRow(daily, kMenuBottomRow);
    screens.dailyVoyageDate = &MakeText(daily.gameObject(), "DailyVoyageDate", "", {0.0f, -40.0f},
                                        {small.x - 60.0f, 44.0f}, 36.0f, palette::kGold);
    InRow(MakeFacedButton(
              face, "LeaderBoard", "LEADERBOARD", {245.0f, -710.0f}, small, [&screens] { screens.LeaderBoard(); },
              Color::Bytes(96, 70, 140)),
          kMenuBottomRow);
}

GameObject& BuildBackButton(GameObject& screenUi, game::SceneManagement& screens) {
    MakeFacedButton(
        screenUi, "BackToMenu", "BACK", kBackButtonPosition, kBackButtonSize, [&screens] { screens.BackToMenu(); },
        palette::kRedButton)
        .goesBack = true;
    return screenUi;
}

// Registers the store's two halves, scenery and controls, with the scene manager and returns the
// Store itself, which the adverts and the options panel need later.
game::Store& BuildStore(engine::World& world, GameObject& canvas, GameObject& overlays,
                        game::SceneManagement& screens) {
    const StoreScreenParts store = BuildStoreScreen(world, canvas, overlays);
    BuildBackButton(*store.controls, screens);
    screens.storeScreen = store.scenery;
    screens.storeScreen_UI = store.controls;
    return *store.store;
}

void BuildTutorialScreen(GameObject& canvas, game::SceneManagement& screens) {
    const TutorialScreenParts pages = BuildTutorialPages(canvas);
    // Either training again, whenever the player likes.
    constexpr float kColumn = 215.0f;
    constexpr Vec2 kTrainingButton{400.0f, 100.0f};
    MakeFacedButton(*pages.trainingRow, "OpenTutorial", "TRAINING 1", {-kColumn, 0.0f}, kTrainingButton,
                    [&screens] { screens.OpenTutorial(); })
        .gameObject()
        .FindDescendant("Label")
        ->Get<engine::Text>()
        ->sizeRow = kTutorialTrainingRow;
    MakeFacedButton(*pages.trainingRow, "OpenTutorial2", "TRAINING 2", {kColumn, 0.0f}, kTrainingButton,
                    [&screens] { screens.OpenTutorial2(); })
        .gameObject()
        .FindDescendant("Label")
        ->Get<engine::Text>()
        ->sizeRow = kTutorialTrainingRow;
    // Lower than on the other screens, under the training buttons.
    BuildBackButton(*pages.controls, screens).FindChild("BackToMenu")->localPosition.y = -835.0f;
    screens.tutorialScreen = pages.pages;
    screens.tutorialScreen_UI = pages.controls;
    screens.tut_HighScore = pages.highScore;
    screens.tut_EpicScore = pages.epicScore;
}

void BuildCredits(GameObject& canvas, game::SceneManagement& screens) {
    auto& credits = MakeCard(canvas, "CreditsPanel", {0.0f, 60.0f}, {980.0f, 1200.0f});
    MakeText(credits, "CreditsTitle", "CREDITS", layout::TitlePlace({980.0f, 1200.0f}), {860.0f, layout::kTitleHeight},
             84.0f, palette::kInk);
    MakeText(
        credits, "CreditsText",
        "PARRY PIRATE, made by Marrowick.\nEvery picture is drawn and every note is played by the game's own code.",
        {0.0f, 305.0f}, {900.0f, 180.0f}, 40.0f, palette::kInk);
    BuildCreditsLinks(credits);
    credits.SetActive(false);
    screens.creditsPanel = &credits;

    auto& creditsUi = MakeGroup(canvas, "CreditsScreen_UI");
    BuildBackButton(creditsUi, screens);
    creditsUi.SetActive(false);
    screens.ceditsScreen_UI = &creditsUi;
}

void BuildLeaderBoard(GameObject& canvas, game::SceneManagement& screens) {
    auto& board = MakePanel(canvas, "LeaderBoardPanel", {}, kWholeWindow, palette::kShade);
    auto& card = MakeCard(board, "Card", {0.0f, 40.0f}, {900.0f, 1120.0f});
    MakeText(card, "LeaderBoardTitle", "LEADERBOARD", layout::TitlePlace({900.0f, 1120.0f}),
             {780.0f, layout::kTitleHeight}, 80.0f, palette::kInk);
    BuildLeaderBoardTable(card, 240.0f);
    MakeText(card, "LeaderBoardNote", kEpicRunMeaning, {0.0f, -290.0f}, {820.0f, 70.0f}, 36.0f, palette::kInk);

    // The voyages of the day on a card of their own, in the board's place.
    auto& daily = MakeCard(board, "DailyVoyageCard", {0.0f, 40.0f}, {900.0f, 1120.0f});
    MakeText(daily, "DailyVoyageTitle", "DAILY VOYAGE", layout::TitlePlace({900.0f, 1120.0f}),
             {780.0f, layout::kTitleHeight}, 80.0f, palette::kInk);
    BuildDailyVoyageBoard(daily);
    daily.SetActive(false);
    const Vec2 pair{360.0f, 130.0f};
    MakeFacedButton(
        card, "OpenDailyVoyages", "DAILY", {-200.0f, -430.0f}, pair,
        [&card, &daily] {
            card.SetActive(false);
            daily.SetActive(true);
        },
        palette::kDailyButton);
    MakeFacedButton(
        daily, "CloseDailyVoyages", "BACK", {0.0f, -485.0f}, {360.0f, 100.0f},
        [&card, &daily] {
            daily.SetActive(false);
            card.SetActive(true);
        },
        palette::kRedButton)
        .goesBack = true;
    MakeFacedButton(
        card, "CloseLeaderBoard", "CLOSE", {200.0f, -430.0f}, pair, [&screens] { screens.CloseLeaderBoard(); },
        palette::kRedButton)
        .goesBack = true;
    // However it was left, the board opens on its own card.
    if (GameObject* open = screens.MainMenu_UI->FindChild("LeaderBoard")) {
        open->Get<engine::Button>()->onClick = [&screens, &card, &daily] {
            daily.SetActive(false);
            card.SetActive(true);
            screens.LeaderBoard();
        };
    }
    board.SetActive(false);
    screens.leaderBoard = &board;
}

// The question before the player's high scores are wiped: yes wipes them, no leaves
// them; either way the options panel is back.
GameObject& BuildResetConfirmation(GameObject& settings, game::SceneManagement& screens) {
    return MakeConfirmDialog(settings,
                             {"ResetConfirmation", "ResetQuestion", "Reset high scores?", "ResetWarning",
                              "Your best and your epic best go back to 0. This cannot be undone.", "ResetHighScore",
                              "RESET", "KeepHighScores", "KEEP"},
                             [&screens] { screens.ResetHighScore(); });
}

// Returns the button that reopens the advert choice, for the caller to wire to the
// consent panel.
engine::Button& BuildSettings(GameObject& canvas, game::SceneManagement& screens, game::Store& store) {
    // As tall as its rows: the developer tool shares the bottom row with DONE.
    const Vec2 cardSize{940.0f, 1780.0f};
    auto& settings = MakePanel(canvas, "SettingsPanel", {}, kWholeWindow, palette::kShade);
    auto& options = settings.Add<game::PlayerOptions>();
    auto& card = MakeCard(settings, "Card", {0.0f, 0.0f}, cardSize);
    layout::CardRows rows(cardSize);
    MakeText(card, "SettingsTitle", "OPTIONS", rows.Next(layout::kTitleHeight, kOptionGap),
             {rows.ContentWidth(), layout::kTitleHeight}, layout::kTitleFont, palette::kInk);

    // Sound: the mute switch, then how loud the music and the effects are. On means
    // muted, drawn as the sound it leaves: lit while the sound plays. The scene shows
    // the sound as it stands when it starts.
    auto& mute = MakeToggle(
        card, "SoundToggle", "Sound", rows.Next(kOptionRow, kOptionGap) + kToggleShift,
        [&screens](bool) { screens.SoundToggle(); }, palette::kInk);
    mute.drawnReversed = true;
    mute.SetIsOnWithoutNotify(false);
    screens.soundToggle = &mute;
    AddVolumeRow(card, rows, options, true);
    AddVolumeRow(card, rows, options, false);

    // What the screen shows.
    auto& markers = MakeToggle(
        card, "TutorialToggle", "Tutorial markers", rows.Next(kOptionRow, kOptionGap) + kToggleShift,
        [&screens](bool) { screens.TutorialToggle(); }, palette::kInk);
    screens.tutMarkers = &markers;
    AddViewToggles(card, rows, options);

    // How the pirate is played: the older controller (Left Alt and Left Control, with
    // a fatigue meter), and the player's own keys.
    screens.backupControllerToggle = &MakeToggle(
        card, "BackupControllerToggle", "Backup controls", rows.Next(kOptionRow, 0.0f) + kToggleShift,
        [&screens](bool) { screens.BackupControllerToggle(); }, palette::kInk);
    // Three lines of it, with room to stay readable when the field is small.
    constexpr float kBackupNoteHeight = 140.0f;
    MakeText(card, "BackupControlsNote",
             "The older controls: Left Alt attacks, Left Control parries, one heart, and misses fill a tiredness "
             "meter. Until the game is closed.",
             rows.Next(kBackupNoteHeight, kOptionGap), {rows.ContentWidth(), kBackupNoteHeight}, 34.0f,
             Color::Bytes(120, 80, 50));
    AddKeysCard(card, rows, settings, options);

    // Adverts and progress.
    constexpr float kButtonRow = 120.0f;
    const Vec2 wideButton{640.0f, kButtonRow};
    auto& advertChoice =
        MakeFacedButton(card, "changeConsent", "ADVERT CHOICE", rows.Next(kButtonRow, kOptionGap), wideButton, nullptr);
    // Wiping the store asks first: it takes back everything bought.
    BuildResetPurchases(card, rows.Next(kButtonRow, kOptionGap).y, canvas, store);
    GameObject& confirm = BuildResetConfirmation(settings, screens);
    MakeFacedButton(
        card, "AskResetHighScore", "RESET HIGH SCORES", rows.Next(kButtonRow, kOptionGap), wideButton,
        [&confirm] { confirm.SetActive(true); }, palette::kRedButton);

    // DONE on the bottom row; with --developer, a tool for trying the game out beside it.
    const Vec2 bottom = rows.Bottom(kButtonRow);
    const Vec2 doneSize{420.0f, kButtonRow};
    if (DeveloperToolsShown()) {
        MakeFacedButton(
            card, "Give100Gold", "+100 GOLD", bottom + Vec2{-215.0f, 0.0f}, {400.0f, kButtonRow},
            [&screens] { screens.Give100Gold(); }, palette::kGoldButton);
    }
    MakeFacedButton(card, "CloseSettings", "DONE", bottom + Vec2{DeveloperToolsShown() ? 215.0f : 0.0f, 0.0f},
                    {DeveloperToolsShown() ? 400.0f : doneSize.x, kButtonRow}, [&screens] { screens.CloseSettings(); })
        .goesBack = true;
    settings.SetActive(false);
    screens.settingsPanel = &settings;
    return advertChoice;
}

void BuildLoadingScreen(GameObject& canvas, game::SceneManagement& screens) {
    auto& loading = MakePanel(canvas, "LoadingScreen", {}, kWholeWindow, kNightSea);
    MakePicture(loading, "LoadingEmblem", {0.0f, 360.0f}, {300.0f, 300.0f}, art::JollyRoger());
    MakeText(loading, "LoadingText", "HOIST THE SAILS...", {0.0f, 80.0f}, {1000.0f, 110.0f}, 72.0f, palette::kGold);
    MakePicture(loading, "LoadingShip", {0.0f, -80.0f}, {150.0f, 130.0f}, art::LoadingShip());
    auto& barObject = MakeGroup(loading, "LoadingBar", {0.0f, -200.0f});
    auto& bar = barObject.Add<engine::Slider>();
    bar.size = {820.0f, 70.0f};
    loading.SetActive(false);
    screens.loadingScreen = &loading;
    screens.loadingBar = &bar;
}
}  // namespace

void BuildMainMenuScene(engine::World& world) {
    BuildCamera(world);
    // The sound table and the game state come first: every later object's creation
    // step may use them.
    auto& audio = world.CreateObject("AudioManager");
    audio.Add<game::AudioManager>().sounds = content::MainMenuSoundTable();
    auto& state = world.CreateObject("GameManager").Add<game::GameManager>();
    BuildAdvertScreen(world);
    BuildRatingDialog(world);

    BuildBackdrop(world);
    GameObject& figures = BuildMenuCharacters(world);

    auto& sceneManager = world.CreateObject("SceneManager");
    auto& screens = sceneManager.Add<game::SceneManagement>();
    screens.menuCharacters = &figures;

    auto& canvas = MakeCanvas(world, "Canvas");
    auto& overlays = MakeCanvas(world, "OverlayCanvas", 10);
    BuildMenuFace(canvas, screens);
    game::Store& store = BuildStore(world, canvas, overlays, screens);
    // The store's video for gold.
    game::AdScript& adverts = AddAdScript(world);
    adverts.store = screens.storeScreen;
    store.adScript = &adverts.gameObject();
    store.showRewardVideo = game::ShowStoreRewardVideo;
    BuildTutorialScreen(canvas, screens);
    BuildCredits(canvas, screens);
    BuildGoldBar(canvas, screens);
    BuildLeaderBoard(canvas, screens);

    // The advert choice is reopened from the options panel, so it lies above it.
    engine::Button& advertChoice = BuildSettings(overlays, screens, store);
    // The tagline and the tutorial's first page name the keys as the player has them.
    auto& tagline = *canvas.FindDescendant("Tagline")->Get<game::ControlsTagline>();
    screens.settingsPanel->Get<game::PlayerOptions>()->keysChanged = [&tagline, &screens] {
        tagline.KeysChanged();
        ShowTutorialKeys(*screens.tutorialScreen, tagline.world().input().keyNames());
    };
    engine::GameObject& consentPanel = BuildConsentPanel(overlays);
    state.consentPanel = &consentPanel;
    auto& consent = *consentPanel.Get<game::ConsentScript>();
    advertChoice.onClick = [&consent] { consent.changeConsent(); };
    BuildLoadingScreen(overlays, screens);

    CheckSceneManagerWiring(screens, game::Scene::MainMenu);
}

}  // namespace content
