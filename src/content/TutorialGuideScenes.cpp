#include "content/TutorialGuideScenes.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "content/EnemyArt.h"
#include "content/GameScene.h"
#include "content/ScreenArt.h"
#include "content/UiKit.h"
#include "flow/SceneManagement.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "player/PlayerController.h"
#include "spawning/Spawner.h"
#include "tutorial/TutorialGuide.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using Lesson = game::TutorialGuide::Lesson;

// Where an enemy waits for the player's move: 1.6 units ahead of the character, inside
// the 1.5-unit reach of the player's ray to its near side, and short of every kind's
// own reach (the skeleton, with the longest, strikes from 1.5).
constexpr float kHoldAhead = 1.6f;
// The marker icons are drawn in world units; on the lesson card they are this many
// reference pixels to the unit.
constexpr float kIconScale = 250.0f;
constexpr Color kLitMarker = Color::Bytes(207, 255, 112);

constexpr float kMissLabelY = 200.0f;

enum class Ending { RunOrMoreEnemies, Run };

struct LessonCard {
    engine::Text* line = nullptr;
    engine::Text* prompt = nullptr;
    engine::Text* markerNote = nullptr;
    engine::Image* firstIcon = nullptr;
    engine::Image* secondIcon = nullptr;
    GameObject* card = nullptr;
};

engine::Image& MarkerIcon(GameObject& parent, const char* name, Vec2 position) {
    GameObject& slot = MakeGroup(parent, name, position);
    slot.localScale = {kIconScale, kIconScale};
    MakePicture(slot, "Backing", {}, {0.5f, 0.5f}, MarkerBackingDrawing());
    MakePicture(slot, "Icon", {}, {0.5f, 0.5f}, AttackMarkerDrawing());
    auto* icon = slot.FindChild("Icon")->Get<engine::Image>();
    icon->color = kLitMarker;
    return *icon;
}

// The card at the top: the kind's moves as its markers show them, its one line, and
// the prompt that says what to do now.
LessonCard BuildLessonCard(GameObject& canvas, const char* title) {
    LessonCard lesson;
    // Tall enough that the two-line prompt stays off the card's bottom frame, and low
    // enough to leave the top right corner to the MENU button.
    constexpr Vec2 kCardSize{1020.0f, 580.0f};
    GameObject& card = MakeCard(canvas, "LessonCard", {0.0f, 510.0f}, kCardSize);
    layout::CardRows rows(kCardSize);
    const float width = rows.ContentWidth();
    constexpr float kGap = 6.0f;
    MakeText(card, "TutorialTitle", title, rows.Next(56.0f, kGap), {640.0f, 56.0f}, 44.0f, palette::kInk);
    const Vec2 icons = rows.Next(130.0f, kGap);
    lesson.firstIcon = &MarkerIcon(card, "FirstMarker", icons);
    lesson.secondIcon = &MarkerIcon(card, "SecondMarker", icons);
    lesson.line = &MakeText(card, "TutorialLesson", "", rows.Next(70.0f, kGap), {width, 70.0f}, 42.0f, palette::kInk);
    lesson.markerNote = &MakeText(card, "MarkerNote", "The same icons hang over the enemy.", rows.Next(46.0f, kGap),
                                  {width, 46.0f}, 32.0f, Color::Bytes(120, 80, 50));
    lesson.prompt =
        &MakeText(card, "TutorialPrompt", "", rows.Next(130.0f, kGap), {width, 130.0f}, 40.0f, palette::kRedButton);
    lesson.card = &card;
    return lesson;
}

GameObject& BuildEndChoice(GameObject& canvas, game::SceneManagement& screens, Ending ending) {
    GameObject& choice = MakePanel(canvas, "EndChoice", {}, kWholeWindow, palette::kShade);
    // The card holds its buttons and no more: one, or the two.
    const bool twoWays = ending == Ending::RunOrMoreEnemies;
    const float top = twoWays ? 450.0f : 350.0f;
    GameObject& card = MakeCard(choice, "Card", {0.0f, 60.0f}, {900.0f, 2.0f * top});
    MakeText(card, "EndTitle", "READY TO SAIL!", {0.0f, top - 120.0f}, {840.0f, 120.0f}, 86.0f, palette::kInk);
    const char* note = ending == Ending::RunOrMoreEnemies
                           ? "Four more foes need two moves each.\nLearn them, or head straight to sea."
                           : "Markers show each foe's moves\nuntil you have beaten a few.";
    MakeText(card, "EndNote", note, {0.0f, top - 260.0f}, {840.0f, 130.0f}, 40.0f, palette::kInk);
    MakeFacedButton(
        card, "Play", "PLAY", {0.0f, top - 470.0f}, {600.0f, 190.0f}, [&screens] { screens.Play(); },
        palette::kGoldButton);
    if (twoWays) {
        MakeFacedButton(card, "OpenTutorial2", "MORE ENEMIES", {0.0f, -230.0f}, {600.0f, 150.0f},
                        [&screens] { screens.OpenTutorial2(); });
    }
    choice.SetActive(false);
    return choice;
}

void BuildTutorial(engine::World& world, const char* title, std::vector<Lesson> lessons, Ending ending) {
    BuildField(world);
    GameObject& controllerObject = world.CreateObject("PlayerController");
    auto& controller = controllerObject.Add<game::PlayerController>();
    // The spawner only places the equipped character and weapon here: the guide
    // releases the enemies, one lesson at a time.
    BuildSpawning(world).Get<game::Spawner>()->SetEnabled(false);

    auto& screens = world.CreateObject("SceneManager").Add<game::SceneManagement>();
    GameObject& canvas = MakeCanvas(world, "TutorialCanvas", 5);
    GameObject& controls = MakeGroup(canvas, "InGame_UI");
    BuildControls(controls, controller);
    // The miss label shows just over the character's head, below the lesson card.
    if (GameObject* miss = controls.FindChild("MissText")) miss->localPosition.y = kMissLabelY;
    LessonCard lesson = BuildLessonCard(canvas, title);
    GameObject& overlays = MakeCanvas(world, "TutorialOverlayCanvas", 10);
    GameObject& choice = BuildEndChoice(overlays, screens, ending);
    // Above the end choice too: the way back to the menu is there at every step.
    GameObject& leave = MakeCanvas(world, "TutorialMenuCanvas", 20);
    MakeFacedButton(
        leave, "BackToMainMenu2", "MENU", {400.0f, 880.0f}, {240.0f, 90.0f}, [&screens] { screens.BackToMainMenu2(); },
        palette::kRedButton)
        .goesBack = true;

    auto& guide = world.CreateObject("TutorialGuide").Add<game::TutorialGuide>();
    guide.lessons = std::move(lessons);
    guide.holdX = kCharacterPosition.x + kHoldAhead;
    guide.spawnPoint = kSpawnPoint;
    guide.playerController = &controllerObject;
    guide.lessonText = lesson.line;
    guide.promptText = lesson.prompt;
    guide.firstIcon = lesson.firstIcon;
    guide.secondIcon = lesson.secondIcon;
    guide.attackIcon = &AttackMarkerDrawing();
    guide.parryIcon = &ParryMarkerDrawing();
    guide.attackButton = controls.FindChild("AttackButton");
    guide.parryButton = controls.FindChild("BlockButton");
    guide.lessonCard = lesson.card;
    guide.markerNote = &lesson.markerNote->gameObject();
    guide.endChoice = &choice;
}
}  // namespace

void BuildTutorialScene(engine::World& world) {
    BuildTutorial(world, "TRAINING 1 OF 2",
                  {
                      {"Enemy", "skeleton", "SKELETON: one ATTACK fells it."},
                      {"Projectile1", "arrow", "ARROW: only a PARRY stops it."},
                  },
                  Ending::RunOrMoreEnemies);
}

void BuildTutorial2Scene(engine::World& world) {
    BuildTutorial(world, "TRAINING 2 OF 2",
                  {
                      {"Projectile2", "ghoul", "GHOUL: ATTACK, then PARRY."},
                      {"ShieldEnemy", "shield skeleton", "SHIELD SKELETON: PARRY, then ATTACK."},
                      {"FleshDemon", "squid", "SQUID: ATTACK, then ATTACK again."},
                      {"Shark", "shark", "SHARK: PARRY, then PARRY again."},
                  },
                  Ending::Run);
}

}  // namespace content
