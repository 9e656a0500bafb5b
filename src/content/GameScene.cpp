#include "content/GameScene.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>

#include "combat/EnemyKinds.h"
#include "content/Cached.h"
#include "content/CharacterArt.h"
#include "content/EnemyArt.h"
#include "content/EnemyKindsArt.h"
#include "content/Poses.h"
#include "content/RunUi.h"
#include "content/Scenery.h"
#include "content/Scenes.h"
#include "content/ScreenArt.h"
#include "content/UiKit.h"
#include "enemies/Coin.h"
#include "enemies/Enemy1.h"
#include "enemies/FleshDemon.h"
#include "enemies/Projectile1.h"
#include "enemies/Projectile2.h"
#include "enemies/Shark.h"
#include "enemies/ShieldEnemy.h"
#include "flow/SceneManagement.h"
#include "platform/Log.h"
#include "platform/engine/Anchor.h"
#include "platform/engine/Animator.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ShapeRecipe.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "player/MissLabel.h"
#include "player/PlayCharacterBackupScript.h"
#include "player/PlayerController.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraShake.h"
#include "presentation/EnemyReadability.h"
#include "presentation/FatigueMeter.h"
#include "presentation/KeysHint.h"
#include "presentation/RunFeedback.h"
#include "spawning/ObjectPooler.h"
#include "spawning/Spawner.h"
#include "state/Catalogue.h"
#include "state/GameManager.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::ShapeRecipe;
using engine::Vec2;

// Painting order of the field, back to front.
namespace layer {
constexpr int kSky = -100;
constexpr int kSun = -95;
constexpr int kCloud = -90;
constexpr int kSea = -80;
constexpr int kDeck = -50;
constexpr int kCharacter = 5;
constexpr int kWeapon = 6;
constexpr int kEnemy = 100;  // and up: the nearer an enemy, the higher (EnemyReadability)
constexpr int kCoin = 1000;
constexpr int kMarker = 1100;
}  // namespace layer

// Enough rising coins for every kill that can come within one second.
constexpr int kCoinPoolSize = 8;

[[noreturn]] void MissingPiece(const std::string& piece) {
    platform::Log::Line("game scene: " + piece + " is missing; the scene cannot be built");
    std::abort();
}

void Require(bool present, const std::string& piece) {
    if (!present) MissingPiece(piece);
}

// --- templates -----------------------------------------------------------------------

// Gives an animation controller an entry for every parameter its pose reads, so that
// none has to be added (and allocated) the first time it is used in a run.
void DeclareParameters(engine::Animator& animator, std::initializer_list<const char*> names) {
    for (const char* name : names) animator.SetBool(name, false);
}

// The parameters the player controller drives on the character, hand and weapon.
constexpr std::initializer_list<const char*> kPlayerParameters = {"IsAttacking", "IsParrying", "Missed",
                                                                  "ParryMiss",   "Idle",       "IsDead"};

GameObject& Child(GameObject& parent, std::string name, Vec2 position = {}) {
    GameObject& child = parent.world().CreateObject(std::move(name), &parent);
    child.localPosition = position;
    return child;
}

std::array<engine::Template, game::Catalogue::kCharacterCount> BuildCharacterTemplates() {
    std::array<engine::Template, game::Catalogue::kCharacterCount> templates;
    for (int number = 0; number < game::Catalogue::kCharacterCount; ++number) {
        templates[static_cast<std::size_t>(number)] = {
            game::Catalogue::characters[static_cast<std::size_t>(number)].name, [number](GameObject& root) {
                root.tag = "Player";
                root.Add<engine::Sprite>(&content::CharacterDrawing(number), layer::kCharacter);
                DeclareParameters(root.Add<engine::Animator>(CharacterPose()), kPlayerParameters);
                GameObject& hand = Child(root, "Hand", content::CharacterHandPosition(number));
                DeclareParameters(hand.Add<engine::Animator>(), kPlayerParameters);
            }};
    }
    return templates;
}

std::array<engine::Template, game::Catalogue::kWeaponCount> BuildWeaponTemplates() {
    std::array<engine::Template, game::Catalogue::kWeaponCount> templates;
    for (int number = 0; number < game::Catalogue::kWeaponCount; ++number) {
        templates[static_cast<std::size_t>(number)] = {
            game::Catalogue::weapons[static_cast<std::size_t>(number)].name, [number](GameObject& root) {
                root.Add<engine::Sprite>(&content::WeaponDrawing(number), layer::kWeapon);
                DeclareParameters(root.Add<engine::Animator>(WeaponPose()), kPlayerParameters);
            }};
    }
    return templates;
}

// The marker group (an enemy's first child): a dark backing and the icon, whose
// sprite colour the enemy dims and lights. Hidden until the enemy's steps show it.
GameObject& MarkerGroup(GameObject& enemy, Vec2 position, const ShapeRecipe& icon) {
    GameObject& group = Child(enemy, "Markers", position);
    Child(group, "Backing").Add<engine::Sprite>(&MarkerBackingDrawing(), layer::kMarker);
    Child(group, "MarkerIcon").Add<engine::Sprite>(&icon, layer::kMarker + 1);
    group.SetActive(false);
    return group;
}

// The marker group of a kind that takes two actions: the icon of the first action on
// the left, lit as the enemy comes close, and that of the second on the right, lit
// while it is staggered.
GameObject& MarkerPair(GameObject& enemy, Vec2 position, const ShapeRecipe& firstIcon, const ShapeRecipe& secondIcon) {
    constexpr float kApart = 0.26f;
    GameObject& group = Child(enemy, "Markers", position);
    Child(group, "Backing1", {-kApart, 0.0f}).Add<engine::Sprite>(&MarkerBackingDrawing(), layer::kMarker);
    Child(group, "MarkerIcon1", {-kApart, 0.0f}).Add<engine::Sprite>(&firstIcon, layer::kMarker + 1);
    Child(group, "Backing2", {kApart, 0.0f}).Add<engine::Sprite>(&MarkerBackingDrawing(), layer::kMarker);
    Child(group, "MarkerIcon2", {kApart, 0.0f}).Add<engine::Sprite>(&secondIcon, layer::kMarker + 1);
    group.SetActive(false);
    return group;
}

// Wires a two-marker kind's icons and returns it.
template <class Kind>
Kind& WithMarkerPair(Kind& kind, GameObject& markers) {
    kind.tutorialMarker1 = markers.FindChild("MarkerIcon1");
    kind.tutorialMarker2 = markers.FindChild("MarkerIcon2");
    return kind;
}

// The walkers' animation parameters.
constexpr std::initializer_list<const char*> kWalkerParameters = {"Attack", "Walk", "IsStaggered"};

// --- the field -----------------------------------------------------------------------

// The scenery reaches kSceneryReach either way: the field's own part as it always
// was, and the sky higher, the sea deeper and the pier longer around it.
constexpr float kReach = kSceneryReach;
constexpr float kSpan = 2.0f * kReach;

ShapeRecipe SkyDrawing() {
    ShapeRecipe drawing;
    constexpr float kHighBand = -0.25f;  // where the upper sky's blue begins
    drawing.Rect({0.0f, (kHighBand + kReach) * 0.5f}, {kSpan, kReach - kHighBand}, Color::Bytes(120, 190, 232));
    drawing.Rect({0.0f, 0.6f}, {kSpan, 1.6f}, Color::Bytes(176, 220, 240));
    drawing.Rect({0.0f, -2.6f}, {kSpan, 5.0f}, Color::Bytes(176, 220, 240));
    return drawing;
}

ShapeRecipe SunDrawing() {
    ShapeRecipe drawing;
    drawing.Circle({}, 0.7f, Color::Bytes(255, 236, 170, 120));
    drawing.Circle({}, 0.5f, Color::Bytes(255, 226, 120));
    return drawing;
}

ShapeRecipe CloudDrawing() {
    ShapeRecipe drawing;
    const Color white = Color::Bytes(250, 252, 255, 235);
    drawing.Ellipse({-0.45f, 0.0f}, {0.8f, 0.45f}, white);
    drawing.Ellipse({0.05f, 0.15f}, {0.9f, 0.65f}, white);
    drawing.Ellipse({0.5f, 0.0f}, {0.8f, 0.45f}, white);
    drawing.Rect({0.02f, -0.12f}, {1.5f, 0.22f}, white);
    return drawing;
}

// The crests and the pier's posts repeat at their own spacing across the whole reach.
constexpr int kCrestsEachWay = 20;
constexpr int kPostsEachWay = 16;

ShapeRecipe SeaDrawing() {
    ShapeRecipe drawing;
    constexpr float kSurface = 0.2f;
    drawing.Rect({0.0f, (kSurface - kReach) * 0.5f}, {kSpan, kSurface + kReach}, Color::Bytes(28, 96, 150));
    drawing.Rect({0.0f, 0.12f}, {kSpan, 0.16f}, Color::Bytes(60, 140, 190));
    for (int crest = -kCrestsEachWay; crest < kCrestsEachWay + 8; ++crest) {
        const float x = -5.6f + 1.4f * static_cast<float>(crest);
        const int step = ((crest % 3) + 3) % 3;
        drawing.Ellipse({x, -0.35f - 0.12f * static_cast<float>(step)}, {0.5f, 0.06f},
                        Color::Bytes(150, 205, 235, 200));
    }
    return drawing;
}

ShapeRecipe DeckDrawing() {
    // The pier the fight happens on: its top is the line everyone stands on.
    ShapeRecipe drawing;
    drawing.Rect({0.0f, -1.3f}, {kSpan, 0.6f}, Color::Bytes(132, 88, 52));
    drawing.Rect({0.0f, -1.04f}, {kSpan, 0.08f}, Color::Bytes(168, 118, 72));
    for (int post = -kPostsEachWay; post < kPostsEachWay + 8; ++post) {
        const float x = -6.0f + 1.7f * static_cast<float>(post);
        drawing.Rect({x, -2.3f}, {0.22f, 1.6f}, Color::Bytes(96, 62, 36));
    }
    return drawing;
}

void BuildBackdrop(engine::World& world) {
    AddScenery(world.CreateObject("Sky"), Cached<SkyDrawing>(), layer::kSky);
    GameObject& sun = world.CreateObject("Sun");
    sun.localPosition = {1.6f, 3.4f};
    AddScenery(sun, Cached<SunDrawing>(), layer::kSun);

    // High in the sky: the group's height puts the wrapped clouds there.
    AddDriftingClouds(world, {0.0f, 4.6f}, Cached<CloudDrawing>(), 1.0f, layer::kCloud,
                      {{{-1.6f, -1.1f}, 0.35f, 1.0f}, {{1.2f, -2.0f}, 0.5f, 0.8f}, {{4.0f, -1.6f}, 0.42f, 1.2f}});

    AddScenery(world.CreateObject("Sea"), Cached<SeaDrawing>(), layer::kSea);
    AddScenery(world.CreateObject("Deck"), Cached<DeckDrawing>(), layer::kDeck);
}

void BuildCamera(engine::World& world) {
    GameObject& camera = world.CreateObject("Main Camera");
    auto& view = camera.Add<engine::Camera>();
    view.halfHeight = 5.0f;
    view.background = Color::Bytes(120, 190, 232);
    camera.Add<game::CameraShake>();
}
}  // namespace

void BuildField(engine::World& world) {
    BuildCamera(world);
    BuildBackdrop(world);
}

// The player's on-screen controls, in the run's display group (which hides at a death
// and comes back with a continue): two thumb-sized buttons along the bottom (parry
// under the left thumb, attack under the right), the miss label over the character,
// and the shade.
namespace {
// The two thumb-sized buttons along the bottom (parry under the left thumb, attack
// under the right) and the keys that do the same.
void BuildActionButtons(GameObject& inGameUi, std::function<void()> attack, std::function<void()> parry,
                        std::string keysHint) {
    using engine::AnchorSide;
    constexpr Vec2 kButtonSize{500.0f, 300.0f};
    constexpr float kLabelSize = 92.0f;
    // Each at the bottom corner of the window's safe area under its thumb.
    engine::Button& parryButton = MakeFacedButton(inGameUi, "BlockButton", "PARRY", {-275.0f, -740.0f}, kButtonSize,
                                                  std::move(parry), Color::Bytes(58, 132, 188));
    parryButton.gameObject().Add<engine::Anchor>(AnchorSide::Low, AnchorSide::Low);
    engine::Button& attackButton = MakeFacedButton(inGameUi, "AttackButton", "ATTACK", {275.0f, -740.0f}, kButtonSize,
                                                   std::move(attack), palette::kRedButton);
    attackButton.gameObject().Add<engine::Anchor>(AnchorSide::High, AnchorSide::Low);
    for (engine::Button* button : {&parryButton, &attackButton}) {
        if (GameObject* label = button->gameObject().FindChild("Label"))
            label->Get<engine::Text>()->fontSize = kLabelSize;
        InRow(*button, kActionButtonsRow);
    }
    // Over the buttons, wherever they stand; shown once the keys have been used.
    engine::Text& hint = MakeText(inGameUi, "KeysHint", std::move(keysHint), {0.0f, -530.0f}, {900.0f, 60.0f}, 38.0f);
    hint.gameObject().Add<engine::Anchor>(AnchorSide::None, AnchorSide::Low);
    hint.gameObject().Add<game::KeysHint>();
}

// Little stars circling over a dazed head, drawn in world units.
ShapeRecipe DazeStarsDrawing() {
    ShapeRecipe drawing;
    const Color star = Color::Bytes(255, 226, 90);
    for (const Vec2 at : {Vec2{-0.28f, 0.0f}, Vec2{0.0f, 0.12f}, Vec2{0.28f, 0.0f}}) {
        constexpr float kLong = 0.12f;
        constexpr float kShort = 0.04f;
        drawing.Polygon({{at.x, at.y + kLong},
                         {at.x + kShort, at.y + kShort},
                         {at.x + kLong, at.y},
                         {at.x + kShort, at.y - kShort},
                         {at.x, at.y - kLong},
                         {at.x - kShort, at.y - kShort},
                         {at.x - kLong, at.y},
                         {at.x - kShort, at.y + kShort}},
                        star);
    }
    return drawing;
}
}  // namespace

// The older controller's controls: the same buttons on its own keys, and its fatigue
// meter under the score.
void BuildBackupControls(GameObject& inGameUi, game::PlayCharacterBackupScript& controller) {
    BuildActionButtons(
        inGameUi, [&controller] { controller.AttackButton(); }, [&controller] { controller.BlockButton(); },
        "Left Ctrl parries   Left Alt attacks");
    GameObject& meter = MakeGroup(inGameUi, "FatigueMeter", {0.0f, 530.0f});
    meter.Add<engine::Anchor>(engine::AnchorSide::None, engine::AnchorSide::High);
    auto& fatigue = meter.Add<game::FatigueMeter>();
    fatigue.label = &MakeText(meter, "FatigueLabel", "FATIGUE", {-330.0f, 0.0f}, {320.0f, 60.0f}, 40.0f);
    fatigue.label->align = engine::TextAlign::Right;
    GameObject& barObject = MakeGroup(meter, "FatigueBar", {100.0f, 0.0f});
    auto& bar = barObject.Add<engine::Slider>();
    bar.size = {500.0f, 50.0f};
    fatigue.bar = &bar;
}

// The older controller stands where the character stands, for its ray starts at its
// own object; its first child is the daze indicator over the character's head.
game::PlayCharacterBackupScript& AddBackupController(GameObject& controllerObject) {
    controllerObject.localPosition = kCharacterPosition;
    GameObject& indicator = Child(controllerObject, "DazeIndicator", {0.0f, 1.9f});
    indicator.Add<engine::Sprite>(&Cached<DazeStarsDrawing>(), layer::kMarker);
    indicator.SetActive(false);
    return controllerObject.Add<game::PlayCharacterBackupScript>();
}

void BuildControls(GameObject& inGameUi, game::PlayerController& controller) {
    BuildActionButtons(
        inGameUi, [&controller] { controller.AttackButton(); }, [&controller] { controller.BlockButton(); },
        engine::ActionKeysHint(inGameUi.world().input().keyNames()));

    engine::Text& miss =
        MakeText(inGameUi, "MissText", "MISS!", {-300.0f, 330.0f}, {360.0f, 120.0f}, 96.0f, Color::Bytes(255, 90, 70));
    GameObject& missLabel = miss.gameObject();
    missLabel.Add<game::MissLabel>();
    missLabel.SetActive(false);
    controller.missText = &missLabel;

    GameObject& shade = MakePanel(inGameUi, "Shade", {}, kWholeWindow, palette::kShade);
    shade.SetActive(false);
    controller.Shade = &shade;
}

// The hearts under the gold, in the run's display group so they hide with it, and
// the watcher that flashes the character and shakes the view when one is lost.
void BuildHealth(engine::World& world, GameObject& inGameUi, game::PlayerSide& controller) {
    constexpr float kHeartSize = 96.0f;
    auto& feedback = world.CreateObject("RunFeedback").Add<game::RunFeedback>();
    feedback.controller = &controller;
    feedback.cameraShake = world.Find("Main Camera");
    feedback.fullHeart = &art::Heart(kHeartSize, true);
    feedback.emptyHeart = &art::Heart(kHeartSize, false);
    GameObject& row = MakeGroup(inGameUi, "Health", {-430.0f, 740.0f});
    row.Add<engine::Anchor>(engine::AnchorSide::Low, engine::AnchorSide::High);
    for (int index = 0; index < game::RunFeedback::kHearts; ++index) {
        GameObject& heart = MakeGroup(row, "Heart" + std::to_string(index + 1),
                                      {static_cast<float>(index) * (kHeartSize + 12.0f), 0.0f});
        auto& image = heart.Add<engine::Image>(Color::White(), feedback.fullHeart);
        image.size = {kHeartSize, kHeartSize};
        image.blocksTaps = false;
        feedback.hearts[static_cast<std::size_t>(index)] = &image;
    }
}

GameObject& BuildSpawning(engine::World& world) {
    GameObject& spawnerObject = world.CreateObject("Spawner");
    spawnerObject.localPosition = kSpawnPoint;
    auto& spawner = spawnerObject.Add<game::Spawner>();
    spawner.s_position = kCharacterPosition;
    for (int number = 0; number < game::Catalogue::kCharacterCount; ++number) {
        spawner.characters[static_cast<std::size_t>(number)] = &CharacterTemplate(number);
    }
    for (int number = 0; number < game::Catalogue::kWeaponCount; ++number) {
        spawner.weapons[static_cast<std::size_t>(number)] = &WeaponTemplate(number);
    }

    auto& pooler = world.CreateObject("ObjectPooler").Add<game::ObjectPooler>();
    pooler.pools.clear();
    for (const game::EnemyKindRow& kind : game::EnemyKinds::All()) {
        pooler.pools.push_back({std::string(kind.poolTag), &kind.makeTemplate(), kind.poolSize});
    }
    pooler.pools.push_back({"Coin", &CoinTemplate(), kCoinPoolSize});
    for (const game::ObjectPooler::Pool& pool : pooler.pools) {
        Require(pool.objectTemplate != nullptr && pool.objectTemplate->build,
                "the template of the pool \"" + pool.tag + "\"");
        Require(pool.size >= 1, "a size of at least 1 for the pool \"" + pool.tag + "\"");
    }
    return spawnerObject;
}

const engine::Template& CharacterTemplate(int number) {
    static const auto templates = BuildCharacterTemplates();
    if (!game::Catalogue::IsCharacter(number)) MissingPiece("a template for character " + std::to_string(number));
    return templates[static_cast<std::size_t>(number)];
}

const engine::Template& WeaponTemplate(int number) {
    static const auto templates = BuildWeaponTemplates();
    if (!game::Catalogue::IsWeapon(number)) MissingPiece("a template for weapon " + std::to_string(number));
    return templates[static_cast<std::size_t>(number)];
}

const engine::Template& SkeletonTemplate() {
    static const engine::Template skeleton{
        "Skeleton", [](GameObject& root) {
            root.tag = "Enemy";
            root.Add<engine::Sprite>(&SkeletonDrawing(), layer::kEnemy);
            // From just under the feet to the top of the skull, so the ray along the
            // feet line meets it.
            root.Add<engine::BoxCollider>(Vec2{0.5f, 1.5f}, Vec2{0.0f, 0.6f});
            DeclareParameters(root.Add<engine::Animator>(SkeletonPose()), {"Attack", "Walk"});
            GameObject& markers = MarkerGroup(root, {0.0f, 1.75f}, AttackMarkerDrawing());
            root.Add<game::Enemy1>().tutorialMarker = markers.FindChild("MarkerIcon");
            root.Add<game::EnemyReadability>();
        }};
    return skeleton;
}

// The colliders reach from just under the feet line, which the player's ray follows,
// to the top of each figure (or, for the fliers, well above them).

const engine::Template& ArrowTemplate() {
    static const engine::Template arrow{
        "Arrow", [](GameObject& root) {
            root.tag = "Projectile1";
            root.Add<engine::Sprite>(&ArrowDrawing(), layer::kEnemy);
            root.Add<engine::BoxCollider>(Vec2{1.0f, 1.0f}, Vec2{0.0f, 0.4f});
            // Hidden here: the arrow's own steps never hide it when markers are off.
            GameObject& markers = MarkerGroup(root, {0.0f, 1.15f}, ParryMarkerDrawing());
            root.Add<game::Projectile1>().tutorialMarker = markers.FindChild("MarkerIcon");
            root.Add<game::EnemyReadability>();
        }};
    return arrow;
}

const engine::Template& GhoulTemplate() {
    static const engine::Template ghoul{
        "Ghoul", [](GameObject& root) {
            root.tag = "Projectile2";
            root.Add<engine::Sprite>(&GhoulDrawing(), layer::kEnemy);
            root.Add<engine::BoxCollider>(Vec2{0.7f, 1.5f}, Vec2{0.0f, 0.65f});
            GameObject& markers = MarkerPair(root, {0.0f, 1.8f}, AttackMarkerDrawing(), ParryMarkerDrawing());
            GameObject& claws = Child(root, "Claws");
            claws.Add<engine::Sprite>(&GhoulClawsDrawing(), layer::kEnemy + 1);
            DeclareParameters(claws.Add<engine::Animator>(GhoulClawsPose()), {"ghoul_Is_Hit"});
            WithMarkerPair(root.Add<game::Projectile2>(), markers);
            root.Add<game::EnemyReadability>();
        }};
    return ghoul;
}

const engine::Template& ShieldSkeletonTemplate() {
    static const engine::Template shieldSkeleton{
        "ShieldSkeleton", [](GameObject& root) {
            root.tag = "ShieldEnemy";
            root.Add<engine::Sprite>(&ShieldSkeletonDrawing(), layer::kEnemy);
            root.Add<engine::BoxCollider>(Vec2{0.8f, 1.6f}, Vec2{-0.05f, 0.65f});
            DeclareParameters(root.Add<engine::Animator>(ShieldSkeletonPose()), kWalkerParameters);
            GameObject& markers = MarkerPair(root, {0.0f, 1.9f}, ParryMarkerDrawing(), AttackMarkerDrawing());
            WithMarkerPair(root.Add<game::ShieldEnemy>(), markers);
            root.Add<game::EnemyReadability>();
        }};
    return shieldSkeleton;
}

const engine::Template& SquidTemplate() {
    static const engine::Template squid{
        "Squid", [](GameObject& root) {
            root.tag = "FleshDemon";
            root.Add<engine::Sprite>(&SquidDrawing(), layer::kEnemy);
            root.Add<engine::BoxCollider>(Vec2{0.7f, 1.9f}, Vec2{0.0f, 0.8f});
            DeclareParameters(root.Add<engine::Animator>(SlowWalkerPose()), kWalkerParameters);
            GameObject& markers = MarkerPair(root, {0.0f, 2.05f}, AttackMarkerDrawing(), AttackMarkerDrawing());
            WithMarkerPair(root.Add<game::FleshDemon>(), markers);
            root.Add<game::EnemyReadability>();
        }};
    return squid;
}

const engine::Template& SharkTemplate() {
    static const engine::Template shark{
        "Shark", [](GameObject& root) {
            root.tag = "Shark";
            root.Add<engine::Sprite>(&SharkDrawing(), layer::kEnemy);
            root.Add<engine::BoxCollider>(Vec2{0.66f, 1.7f}, Vec2{0.0f, 0.75f});
            DeclareParameters(root.Add<engine::Animator>(SlowWalkerPose()), kWalkerParameters);
            GameObject& markers = MarkerPair(root, {0.0f, 1.85f}, ParryMarkerDrawing(), ParryMarkerDrawing());
            WithMarkerPair(root.Add<game::Shark>(), markers);
            root.Add<game::EnemyReadability>();
        }};
    return shark;
}

const engine::Template& CoinTemplate() {
    static const engine::Template coin{"Coin", [](GameObject& root) {
                                           root.layer = engine::Layer::IgnoreRaycast;
                                           root.Add<engine::Sprite>(&CoinDrawing(), layer::kCoin);
                                           root.Add<game::Coin>();
                                       }};
    return coin;
}

namespace {
// The field, the pools, the player and the run's screens: the same in both run scenes.
void BuildRunScene(engine::World& world, game::Scene scene) {
    Require(game::GameManager::Instance != nullptr, "the game manager (made by the main menu, scene 0)");
    Require(game::AudioManager::instance != nullptr, "the audio manager (made by the main menu, scene 0)");

    BuildField(world);
    GameObject& controllerObject = world.CreateObject("PlayerController");
    game::PlayCharacterBackupScript* backup = nullptr;
    game::PlayerController* controller = nullptr;
    if (game::GameManager::Instance->useBackupController) {
        backup = &AddBackupController(controllerObject);
    } else {
        controller = &controllerObject.Add<game::PlayerController>();
    }
    GameObject& spawner = BuildSpawning(world);
    game::SceneManagement& screens = AddRunUi(world, controllerObject, spawner, scene);
    Require(screens.inGame_UI != nullptr, "the run's display group");
    if (backup != nullptr) {
        BuildBackupControls(*screens.inGame_UI, *backup);
        BuildHealth(world, *screens.inGame_UI, *backup);
    } else {
        BuildControls(*screens.inGame_UI, *controller);
        BuildHealth(world, *screens.inGame_UI, *controller);
    }
}
}  // namespace

void BuildGameScene(engine::World& world) { BuildRunScene(world, game::Scene::Game); }

void BuildTrialsScene(engine::World& world) { BuildRunScene(world, game::Scene::Trials); }

}  // namespace content
