// The life cycle that the six enemy kinds share, checked kind by kind from one table:
// what differs between them is data, so each test walks the same rows.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "combat/CombatContact.h"
#include "content/GameScene.h"
#include "enemies/Enemy.h"
#include "enemies/Enemy1.h"
#include "enemies/FleshDemon.h"
#include "enemies/Projectile1.h"
#include "enemies/Projectile2.h"
#include "enemies/Shark.h"
#include "enemies/ShieldEnemy.h"
#include "platform/engine/Animator.h"
#include "platform/engine/BoxCollider.h"
#include "support/FieldFixture.h"
#include "support/NamedRows.h"

namespace {

using field::Field;
using game::GameManager;
using game::PlayerController;

// Each kind declares its own moveSpeed, so the table holds one instantiation of this per kind as a
// plain function pointer. The object must carry a Kind: the pointer from Get is used unchecked.
template <class Kind>
float SpeedOf(engine::GameObject& enemy) {
    return enemy.Get<Kind>()->moveSpeed;
}

// Usable only for the kinds that can be staggered. The rows of the others hold nullptr instead,
// and the stagger test returns before it would call this.
template <class Kind>
engine::GameObject* SecondMarkerOf(engine::GameObject& enemy) {
    return enemy.Get<Kind>()->tutorialMarker2;
}

// Rows are filled with designated initialisers, which C++20 wants in the order of declaration. A
// field left out of a row becomes zero, false or null without an error, so a new field needs a
// value in all six rows.
struct KindRow {
    const char* name;
    // A function and not the template itself, so that the template is fetched while a test runs
    // and not during static initialisation of the table.
    const engine::Template& (*makeTemplate)();
    float (*speed)(engine::GameObject&);
    // Speed is `baseMovementSpeed` plus this, at enable and (walkers) after a hit.
    float speedOffset;
    // The attack starts when (x − player x) is below this.
    float reach;
    // Frames from the reach to the hit landing; 0 for the fliers' instant strike,
    // after which they fly on.
    int windUpFrames;
    // Decides which expectations apply: walkers stop, trigger Attack and then Walk, while fliers
    // strike without an animation and keep their speed.
    bool walker;
    // The player's first action (staggering it), or none; then the killing one.
    void (PlayerController::*first)();
    void (PlayerController::*kill)();
    // A pointer to member, so that one test body can read and set the counter of whichever kind
    // the row describes.
    int GameManager::*killCounter;
    // The stagger: frames it lasts (0: none), its pose bool and whether that stays
    // up afterwards, whether its blink runs on real time.
    int staggerFrames;
    // Null exactly where staggerFrames is 0. The stagger test relies on this pairing, as it checks
    // only the frame count before using the name.
    const char* staggerBool;
    bool staggerBoolStays;
    bool staggerBlinkOnRealTime;
    engine::GameObject* (*secondMarker)(engine::GameObject&);
    // Dying: the hidden half of the blink on real time (else game time); the
    // collider kept on while it dies.
    bool dyingHiddenOnRealTime;
    bool colliderWhileDying;
    bool spriteShownAtEnable;
    // Marker group at enable: shown with markers on (until they retire), hidden with
    // them off.
    bool markersShownAtEnable;
    // False for the arrow alone: once shown, its group stays shown at a later enable even though
    // the setting has been turned off.
    bool markersHiddenWhenOff;
};

constexpr auto kAttack = &PlayerController::Attack;
constexpr auto kParry = &PlayerController::Block;

// Times are in frames of 1/60 s: a wind-up of 15 is 0.25 s and a stagger of 45 is 0.75 s. The
// first and kill columns carry the rules of play: attack then parry for the ghoul, parry then
// attack for the shield skeleton, two attacks for the squid, two parries for the shark, and a
// single action for the skeleton and the arrow.
const KindRow kKinds[] = {
    {.name = "skeleton",
     .makeTemplate = content::SkeletonTemplate,
     .speed = SpeedOf<game::Enemy1>,
     .speedOffset = 0.0f,
     .reach = 1.5f,
     .windUpFrames = 12,
     .walker = true,
     .first = nullptr,
     .kill = kAttack,
     .killCounter = &GameManager::basic_Killed,
     .staggerFrames = 0,
     .staggerBool = nullptr,
     .staggerBoolStays = false,
     .staggerBlinkOnRealTime = false,
     .secondMarker = nullptr,
     .dyingHiddenOnRealTime = false,
     .colliderWhileDying = true,
     .spriteShownAtEnable = true,
     .markersShownAtEnable = false,
     .markersHiddenWhenOff = true},
    {.name = "arrow",
     .makeTemplate = content::ArrowTemplate,
     .speed = SpeedOf<game::Projectile1>,
     .speedOffset = 1.0f,
     .reach = 0.2f,
     .windUpFrames = 0,
     .walker = false,
     .first = nullptr,
     .kill = kParry,
     .killCounter = &GameManager::projectile_1_Killed,
     .staggerFrames = 0,
     .staggerBool = nullptr,
     .staggerBoolStays = false,
     .staggerBlinkOnRealTime = false,
     .secondMarker = nullptr,
     .dyingHiddenOnRealTime = false,
     .colliderWhileDying = false,
     .spriteShownAtEnable = false,
     .markersShownAtEnable = false,
     .markersHiddenWhenOff = false},
    {.name = "ghoul",
     .makeTemplate = content::GhoulTemplate,
     .speed = SpeedOf<game::Projectile2>,
     .speedOffset = 1.0f,
     .reach = 0.2f,
     .windUpFrames = 0,
     .walker = false,
     .first = kAttack,
     .kill = kParry,
     .killCounter = &GameManager::projectile_2_Killed,
     .staggerFrames = 60,
     .staggerBool = "ghoul_Is_Hit",
     .staggerBoolStays = true,
     .staggerBlinkOnRealTime = false,
     .secondMarker = SecondMarkerOf<game::Projectile2>,
     .dyingHiddenOnRealTime = true,
     .colliderWhileDying = false,
     .spriteShownAtEnable = true,
     .markersShownAtEnable = true,
     .markersHiddenWhenOff = true},
    {.name = "shield_skeleton",
     .makeTemplate = content::ShieldSkeletonTemplate,
     .speed = SpeedOf<game::ShieldEnemy>,
     .speedOffset = 0.0f,
     .reach = 1.0f,
     .windUpFrames = 15,
     .walker = true,
     .first = kParry,
     .kill = kAttack,
     .killCounter = &GameManager::shield_Killed,
     .staggerFrames = 60,
     .staggerBool = "IsStaggered",
     .staggerBoolStays = false,
     .staggerBlinkOnRealTime = true,
     .secondMarker = SecondMarkerOf<game::ShieldEnemy>,
     .dyingHiddenOnRealTime = true,
     .colliderWhileDying = true,
     .spriteShownAtEnable = true,
     .markersShownAtEnable = true,
     .markersHiddenWhenOff = true},
    {.name = "squid",
     .makeTemplate = content::SquidTemplate,
     .speed = SpeedOf<game::FleshDemon>,
     .speedOffset = -0.5f,
     .reach = 1.0f,
     .windUpFrames = 30,
     .walker = true,
     .first = kAttack,
     .kill = kAttack,
     .killCounter = &GameManager::meat_Killed,
     .staggerFrames = 45,
     .staggerBool = "IsStaggered",
     .staggerBoolStays = false,
     .staggerBlinkOnRealTime = true,
     .secondMarker = SecondMarkerOf<game::FleshDemon>,
     .dyingHiddenOnRealTime = true,
     .colliderWhileDying = false,
     .spriteShownAtEnable = false,
     .markersShownAtEnable = true,
     .markersHiddenWhenOff = true},
    {.name = "shark",
     .makeTemplate = content::SharkTemplate,
     .speed = SpeedOf<game::Shark>,
     .speedOffset = -0.5f,
     .reach = 1.0f,
     .windUpFrames = 30,
     .walker = true,
     .first = kParry,
     .kill = kParry,
     .killCounter = &GameManager::shark_Killed,
     .staggerFrames = 45,
     .staggerBool = "IsStaggered",
     .staggerBoolStays = false,
     .staggerBlinkOnRealTime = true,
     .secondMarker = SecondMarkerOf<game::Shark>,
     .dyingHiddenOnRealTime = true,
     .colliderWhileDying = false,
     .spriteShownAtEnable = false,
     .markersShownAtEnable = true,
     .markersHiddenWhenOff = true},
};

using testsupport::PrintTo;

// A copy of the kind at `distance` right of the character, at a base speed that
// leaves it standing still unless told otherwise.
engine::GameObject& Place(Field& field, const KindRow& row, float distance) {
    // Base and offset cancel out: for the squid 0.5 - 0.5 = 0. The base has to be set before
    // Instantiate, because the speed is read when the copy is enabled. It is shared state, so a
    // test that changes it afterwards affects only later readings.
    field.state->baseMovementSpeed = -row.speedOffset;
    auto& enemy = field.world.Instantiate(row.makeTemplate());
    enemy.SetPosition({Field::kCharacterAt.x + distance, Field::kCharacterAt.y});
    return enemy;
}

// Searches the children as well as the object itself. The result can be null for a flier, so the
// tests check it before use unless the row is known to have an animator.
engine::Animator* AnimOf(engine::GameObject& enemy) { return enemy.GetInChildren<engine::Animator>(); }
engine::Sprite& SpriteOf(engine::GameObject& enemy) { return *enemy.Get<engine::Sprite>(); }

// Holds no state: each test builds its own Field, so no kills, gold or time carry over from one
// row to the next.
class EnemyKinds : public ::testing::TestWithParam<KindRow> {};

TEST_P(EnemyKinds, SpeedAtEnableFollowsTheBaseSpeedOfThatMoment) {
    const KindRow& row = GetParam();
    Field field;
    field.state->baseMovementSpeed = 5.0f;
    auto& enemy = field.world.Instantiate(row.makeTemplate());
    enemy.SetPosition({8.0f, Field::kCharacterAt.y});
    EXPECT_FLOAT_EQ(row.speed(enemy), 5.0f + row.speedOffset);

    field.Step(6);  // 0.1 s
    // At a base of 5 the arrow moves at 6 and covers 0.6 units in the 0.1 s, from 8 to 7.4; the
    // squid moves at 4.5 and reaches 7.55. The tolerance leaves room for rounding over six steps.
    EXPECT_NEAR(enemy.localPosition.x, 8.0f - 0.1f * (5.0f + row.speedOffset), 1e-5);

    field.state->baseMovementSpeed = 6.0f;
    // Switching off and on is a new appearance, and that is what picks up the base of 6.
    enemy.SetActive(false);
    enemy.SetActive(true);
    EXPECT_FLOAT_EQ(row.speed(enemy), 6.0f + row.speedOffset);
}

TEST_P(EnemyKinds, AttacksOnlyWithinItsReach) {
    const KindRow& row = GetParam();
    Field field;
    Place(field, row, row.reach);
    // One frame to begin an attack, the wind-up itself and one frame to spare: a hit started by
    // mistake would have landed by now. For the skeleton that is 14 frames.
    field.Step(row.windUpFrames + 2);
    EXPECT_EQ(field.controller->health, 2) << "exactly at its reach it does not attack";
}

TEST_P(EnemyKinds, TheHitLandsAfterItsWindUpAndItMovesOnAtTheSpeedOfThatMoment) {
    const KindRow& row = GetParam();
    Field field;
    // Just inside the reach, 1.49 for the skeleton, and standing still, so the very first frame
    // must start the attack.
    auto& enemy = Place(field, row, row.reach - 0.01f);
    field.Step();
    engine::Animator* anim = AnimOf(enemy);
    if (row.walker) {
        EXPECT_EQ(anim->TriggerCount("Attack"), 1u);
        EXPECT_EQ(row.speed(enemy), 0.0f);
    }
    // Changed after the attack has begun, which tells apart a speed remembered from before the
    // wind-up and one read when the hit lands. The shark, for example, must leave at 3 - 0.5 =
    // 2.5.
    field.state->baseMovementSpeed = 3.0f;
    if (row.windUpFrames > 0) {
        // The frame that started the attack is not part of the wind-up: for the skeleton 11
        // further frames leave the player unhurt and the 12th lands the hit. Fliers skip this
        // block, as their strike fell in the first frame.
        field.Step(row.windUpFrames - 1);
        EXPECT_EQ(field.controller->health, 2) << "still winding up";
        field.Step();
    }
    EXPECT_EQ(field.controller->health, 1);
    if (row.walker) {
        EXPECT_EQ(anim->TriggerCount("Walk"), 1u);
        EXPECT_FLOAT_EQ(row.speed(enemy), 3.0f + row.speedOffset);
    } else {
        EXPECT_FLOAT_EQ(row.speed(enemy), 0.0f) << "a flier keeps its speed";
        if (anim != nullptr) {
            EXPECT_EQ(anim->TriggerCount("Attack"), 0u) << "no animation for the strike";
        }
    }
    // Long enough for a second wind-up to finish. The enemy stays below its reach throughout, even
    // behind the player where the difference is negative, so distance is not what holds back
    // another attack.
    field.Step(row.windUpFrames + 30);
    EXPECT_EQ(field.controller->health, 1) << "one attack per appearance";
}

TEST_P(EnemyKinds, TheFatalHitStopsTimeAndTheEnemyLeavesTwoRealSecondsLater) {
    const KindRow& row = GetParam();
    Field field;
    field.Step();
    field.controller->health = 1;
    auto& enemy = Place(field, row, row.reach - 0.01f);
    // One frame starts the attack and the wind-up frames after it bring the fatal hit, so the
    // countdown to leaving begins in the last frame of this step.
    field.Step(row.windUpFrames + 1);
    EXPECT_EQ(field.controller->health, 0);
    EXPECT_EQ(field.world.timeScale(), 0.0);
    EXPECT_EQ(field.audio.Plays("Death"), 1);
    EXPECT_EQ(field.audio.Plays("MenuMusic"), 1);
    // Game time stands still from the hit on, so these 119 + 1 = 120 frames can count only as real
    // time.
    field.Step(119);
    EXPECT_TRUE(enemy.activeSelf());
    field.Step();
    EXPECT_FALSE(enemy.activeSelf());
}

TEST_P(EnemyKinds, StaggerHaltsItBlinksLightsTheSecondMarkerAndEnds) {
    const KindRow& row = GetParam();
    Field field;
    auto& enemy = Place(field, row, 3.0f);
    auto* staggerable = enemy.Get<game::Staggerable>();
    // For the skeleton and the arrow the missing Staggerable is the whole expectation. The rest of
    // the test would use null pointers from their rows.
    if (row.staggerFrames == 0) {
        EXPECT_EQ(staggerable, nullptr) << "this kind cannot be staggered";
        return;
    }
    ASSERT_NE(staggerable, nullptr);
    field.state->baseMovementSpeed = 2.0f - row.speedOffset;  // walking at 2 units a second
    // Place enabled the copy at speed 0; a second enable makes it walk at 2, so that the halt
    // below is a real change.
    enemy.SetActive(false);
    enemy.SetActive(true);
    field.Step();

    staggerable->StaggerFlag() = true;
    // The sequence runs on the controller, not on the enemy. Its opening part takes effect at
    // once: the halt, the pose and the hidden sprite are checked without a frame in between.
    field.controller->StartSequence("Blocked", staggerable->Blocked());
    engine::Animator& anim = *AnimOf(enemy);
    engine::Sprite& marker2 = *row.secondMarker(enemy)->Get<engine::Sprite>();
    EXPECT_EQ(row.speed(enemy), 0.0f);
    EXPECT_TRUE(anim.GetBool(row.staggerBool));
    EXPECT_FALSE(SpriteOf(enemy).visible());

    // With game time stopped only a real-time blink ends.
    field.world.SetTimeScale(0.0);
    // Six real frames outlast the blink where it runs on real time. The ghoul's blink runs on game
    // time, so its sprite is still hidden.
    field.Step(6);
    EXPECT_EQ(SpriteOf(enemy).visible(), row.staggerBlinkOnRealTime);
    field.world.SetTimeScale(1.0);

    // The six stopped frames do not count towards the marker: it stays dim for 11 frames of game
    // time and lights at the 12th.
    field.Step(11);
    EXPECT_EQ(marker2.tint, game::Enemy::kDimMarker);
    field.Step();
    EXPECT_EQ(marker2.tint, game::Enemy::kLitMarker) << "0.2 s into the stagger";
    EXPECT_TRUE(SpriteOf(enemy).visible());

    field.state->baseMovementSpeed = 4.0f;  // the end of the stagger reads it afresh
    // Twelve frames of the stagger are over, so this stops one short of its end: for the squid 12
    // + 32 = 44 of 45, for the ghoul 12 + 47 = 59 of 60.
    field.Step(row.staggerFrames - 13);
    EXPECT_TRUE(staggerable->StaggerFlag());
    EXPECT_EQ(row.speed(enemy), 0.0f);
    field.Step();
    EXPECT_FALSE(staggerable->StaggerFlag());
    EXPECT_FLOAT_EQ(row.speed(enemy), 4.0f + row.speedOffset);
    EXPECT_EQ(marker2.tint, game::Enemy::kDimMarker);
    EXPECT_EQ(anim.GetBool(row.staggerBool), row.staggerBoolStays);
}

TEST_P(EnemyKinds, KilledItStopsRollsForGoldOnceBlinksAndSwitchesOff) {
    const KindRow& row = GetParam();
    Field field;
    field.state->goldChance = 100;
    auto& enemy = Place(field, row, 1.6f);  // inside the ray, out of every kind's reach
    field.Step();
    // Both actions are called on the controller in the same frame, with no key and no recovery
    // between them. The brackets are needed because ->* binds less tightly than the call.
    if (row.first != nullptr) (field.controller->*row.first)();
    (field.controller->*row.kill)();

    EXPECT_EQ(field.state->score, 1);
    EXPECT_EQ(field.state->*row.killCounter, 1);
    EXPECT_EQ(field.state->gold, 2);
    EXPECT_EQ(row.speed(enemy), 0.0f);
    EXPECT_FALSE(SpriteOf(enemy).visible());
    EXPECT_EQ(enemy.Get<engine::BoxCollider>()->enabled(), row.colliderWhileDying);

    field.world.SetTimeScale(0.0);
    // Separates the two clocks: with game time stopped, the hidden half of the blink passes only
    // for the kinds that run it on real time.
    field.Step(6);
    EXPECT_EQ(SpriteOf(enemy).visible(), row.dyingHiddenOnRealTime);
    EXPECT_TRUE(enemy.activeSelf());
    field.world.SetTimeScale(1.0);
    // Six game frames remain for every row, though for different reasons. The skeleton and the
    // arrow spend their whole dying in them, while the other kinds have already used up the hidden
    // half and have just the shown half left.
    field.Step(5);
    EXPECT_TRUE(SpriteOf(enemy).visible());
    EXPECT_TRUE(enemy.activeSelf());
    field.Step();
    EXPECT_FALSE(enemy.activeSelf());
    EXPECT_EQ(field.state->gold, 2) << "one roll for gold";
    EXPECT_EQ(field.controller->health, 2);
}

TEST_P(EnemyKinds, SpriteHiddenByABlinkComesBackOnlyForSomeKinds) {
    const KindRow& row = GetParam();
    Field field;
    auto& enemy = Place(field, row, 5.0f);
    // Stands for a blink cut off halfway. The arrow, the squid and the shark do not undo it when
    // they are enabled and stay hidden, while the silhouette tint is restored for all six.
    SpriteOf(enemy).SetVisible(false);
    enemy.SetActive(false);
    enemy.SetActive(true);
    EXPECT_EQ(SpriteOf(enemy).visible(), row.spriteShownAtEnable);
    EXPECT_EQ(SpriteOf(enemy).tint, game::Enemy::kSilhouette);
}

TEST_P(EnemyKinds, MarkerGroupByTheSettingAndTheKindsOwnKillCount) {
    const KindRow& row = GetParam();
    constexpr int kRetire = game::MarkerRules::kRetireAfterKills;
    struct Case {
        const char* name;
        int markersOnAtStart;
        int kills;       // of this kind
        int otherKills;  // of every other kind
        int markersOnLater;
        bool shownAtFirst;
        bool shownLater;  // after a switch-off and on with `markersOnLater`
    };
    // In the first two cases the other kinds' count lies on the opposite side of the limit, so a
    // kind that looked at a wrong counter would fail. The limit itself still shows the group; one
    // kill more hides it.
    const Case cases[] = {
        {"on, as many kills as retire the markers", 1, kRetire, kRetire + 1, 1, true, true},
        {"on, one kill more", 1, kRetire + 1, 0, 1, false, false},
        {"off", 0, 0, 0, 0, false, false},
        {"turned off later", 1, 0, 0, 0, true, !row.markersHiddenWhenOff},
        {"turned on later", 0, 0, 0, 1, false, row.markersShownAtEnable},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Field field;
        GameManager& state = *field.state;
        for (int GameManager::*counter :
             {&GameManager::basic_Killed, &GameManager::projectile_1_Killed, &GameManager::projectile_2_Killed,
              &GameManager::shield_Killed, &GameManager::meat_Killed, &GameManager::shark_Killed}) {
            state.*counter = testCase.otherKills;
        }
        // Comes after the loop, which has put the other kinds' number into this counter too.
        state.*row.killCounter = testCase.kills;
        // Setting and counters must be in place before the copy is made, since the group is
        // switched when the copy is enabled.
        state.tutorialMarkersenabled = testCase.markersOnAtStart;
        auto& enemy = Place(field, row, 5.0f);
        EXPECT_EQ(enemy.Child(0).activeSelf(), testCase.shownAtFirst);
        state.tutorialMarkersenabled = testCase.markersOnLater;
        enemy.SetActive(false);
        enemy.SetActive(true);
        EXPECT_EQ(enemy.Child(0).activeSelf(), testCase.shownLater);
    }
}

// The slow walkers' `Death()`, which the game never calls: it stops the walker, rolls
// for gold and blinks, but leaves its collider on and the walker switched on.
template <class Walker>
void ExpectDeathLeavesTheWalkerStanding(const engine::Template& (*makeTemplate)()) {
    Field field;
    field.state->goldChance = 100;
    // A base of 0.5 cancels the slow walkers' offset of -0.5, so the walker stays 3 units away and
    // out of reach.
    field.state->baseMovementSpeed = 0.5f;
    auto& enemy = field.world.Instantiate(makeTemplate());
    enemy.SetPosition({Field::kCharacterAt.x + 3.0f, Field::kCharacterAt.y});
    field.Step();
    enemy.Get<Walker>()->Death();
    EXPECT_EQ(enemy.Get<Walker>()->moveSpeed, 0.0f);
    EXPECT_EQ(field.state->gold, 2);
    EXPECT_FALSE(SpriteOf(enemy).visible()) << "the blink has started";
    // Thirty frames are well beyond the 12 in which a killed squid or shark leaves the field, so a
    // switch-off would have shown by now.
    field.Step(30);
    EXPECT_TRUE(enemy.activeSelf());
    EXPECT_TRUE(enemy.Get<engine::BoxCollider>()->enabled());
    EXPECT_EQ(field.state->score, 0) << "no kill is counted";
}

TEST(SlowWalkers, DeathStopsRollsAndBlinksButLeavesTheWalkerStanding) {
    {
        // The braces end the trace label with its block, so a failure for the shark does not carry
        // the squid's name.
        SCOPED_TRACE("squid");
        ExpectDeathLeavesTheWalkerStanding<game::FleshDemon>(content::SquidTemplate);
    }
    {
        SCOPED_TRACE("shark");
        ExpectDeathLeavesTheWalkerStanding<game::Shark>(content::SharkTemplate);
    }
}

// gtest wants the generated names to be unique and made of letters, digits and underscores, which
// is why the row names are written that way.
INSTANTIATE_TEST_SUITE_P(AllSix, EnemyKinds, ::testing::ValuesIn(kKinds), testsupport::RowName{});

}  // namespace
