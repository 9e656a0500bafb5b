/*
 * Plays the main player controller in a small field and checks what each attack and parry leads
 * to, then misses, the recovery delay, the buttons, the start of a run and the handling of death.
 * Tests queue a key or call a button method, step frames of 1/60 s, and read the result from the
 * game state, the store, the played sounds, the animator triggers and the controller's running
 * sequences. Tables of rows drive the larger groups. Every test builds its own field, so nothing
 * carries over. The skeleton is the real one, and other kinds are replaced by an object that
 * counts what it was asked to do.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/CombatContact.h"
#include "combat/EnemyKinds.h"
#include "content/GameScene.h"
#include "enemies/Enemy1.h"
#include "platform/MobileServices.h"
#include "platform/engine/BoxCollider.h"
#include "state/GameManager.h"
#include "support/FieldFixture.h"
#include "support/NamedRows.h"

namespace {

using testsupport::PrintTo;

using field::Field;
using game::GameManager;

// Stands in for a kind of enemy that is not built here: the members the player
// reaches, and a note of what it was asked to do.
class StandIn final : public engine::Behaviour, public game::Slayable, public game::Staggerable {
public:
    // Handed out by reference through StaggerFlag(), so the controller writes straight into it and
    // the tests can read what it left.
    bool blocked = false;
    // Both counts go up inside the sequence bodies, before the first wait, so they record
    // sequences that were really run.
    int deadStarts = 0;
    int blockedStarts = 0;

    bool& StaggerFlag() override { return blocked; }
    engine::Sequence Dead() override {
        ++deadStarts;
        // Ten seconds outlasts the checks, which lets a test still find the sequence running and
        // see that it runs under the player, not under the enemy.
        co_await engine::WaitSeconds(10.0);
    }
    engine::Sequence Blocked() override {
        ++blockedStarts;
        co_await engine::WaitSeconds(10.0);
    }
};

// 1.6 units ahead of the character: out of a skeleton's own reach (1.5), inside the
// ray's reach, as the box starts 0.25 units nearer.
constexpr engine::Vec2 kInFront{-0.4f, -1.0f};

// The tag is what the controller judges the enemy by, so one class can play five kinds. The object
// is named after the tag as well, and blocked chooses whether it starts out staggered.
engine::GameObject& PlaceStandIn(Field& field, const char* tag, bool blocked) {
    auto& object = field.world.CreateObject(std::string(tag) + "StandIn");
    object.tag = tag;
    object.localPosition = kInFront;
    // The box is 0.5 wide and centred on the object, so its near edge is 1.35 units from the
    // character. Without it the player's ray would have nothing to hit and the action would be a
    // miss.
    object.Add<engine::BoxCollider>(engine::Vec2{0.5f, 1.5f}, engine::Vec2{0.0f, 0.6f});
    object.Add<StandIn>().blocked = blocked;
    return object;
}

engine::GameObject& PlaceSkeleton(Field& field, engine::Vec2 position) {
    field.state->baseMovementSpeed = 0.0f;  // it stays where it is put
    auto& skeleton = field.world.Instantiate(content::SkeletonTemplate());
    skeleton.SetPosition(position);
    return skeleton;
}

// Daze and Exhaust both refuse further actions but differ in length and signs. A daze lasts 1 s
// and fires no "Idle" trigger, while an exhaustion lasts 2 s of real time, fires "Missed" on all
// three animators and ends with "Idle".
enum class Expect { Kill, Stagger, Daze, Exhaust };

// The counters are pointers to members, so a row can name the field of GameManager that its kill
// must raise. Rows that do not kill leave them null.
struct OutcomeCase {
    const char* name;
    const char* tag;
    engine::Key key;
    bool blocked;
    Expect expect;
    int GameManager::*kindCounter = nullptr;  // kills only
    // Null for the arrow and the shark, whose kills must leave every lifetime total alone.
    int GameManager::*total = nullptr;        // kills of kinds with a lifetime count
    const char* totalKey = nullptr;
};

constexpr engine::Key kAttack = engine::Key::X;
constexpr engine::Key kParry = engine::Key::Z;

// Ghoul and shield mirror each other: a ghoul is staggered by an attack and killed by a parry, a
// shield the other way round. A squid takes two attacks, a shark two parries, and skeletons and
// arrows die at the first right move. For skeleton rows the blocked value is not used, as the real
// enemy is placed.
const OutcomeCase kOutcomeCases[] = {
    {"skeleton_attack", "Enemy", kAttack, false, Expect::Kill, &GameManager::basic_Killed,
     &GameManager::totalskeletonkilled, "totalskeletonkilled"},
    {"skeleton_parry", "Enemy", kParry, false, Expect::Daze},
    {"arrow_attack", "Projectile1", kAttack, false, Expect::Daze},
    {"arrow_parry", "Projectile1", kParry, false, Expect::Kill, &GameManager::projectile_1_Killed},
    {"ghoul_attack", "Projectile2", kAttack, false, Expect::Stagger},
    {"ghoul_attack_staggered", "Projectile2", kAttack, true, Expect::Exhaust},
    {"ghoul_parry", "Projectile2", kParry, false, Expect::Daze},
    {"ghoul_parry_staggered", "Projectile2", kParry, true, Expect::Kill, &GameManager::projectile_2_Killed,
     &GameManager::totalghoulkilled, "totalghoulkilled"},
    {"shield_attack", "ShieldEnemy", kAttack, false, Expect::Daze},
    {"shield_attack_staggered", "ShieldEnemy", kAttack, true, Expect::Kill, &GameManager::shield_Killed,
     &GameManager::totalshieldkilled, "totalshieldkilled"},
    {"shield_parry", "ShieldEnemy", kParry, false, Expect::Stagger},
    {"shield_parry_staggered", "ShieldEnemy", kParry, true, Expect::Daze},
    {"squid_attack", "FleshDemon", kAttack, false, Expect::Stagger},
    {"squid_attack_staggered", "FleshDemon", kAttack, true, Expect::Kill, &GameManager::meat_Killed,
     &GameManager::totalsquidkilled, "totalsquidkilled"},
    {"squid_parry", "FleshDemon", kParry, false, Expect::Daze},
    {"squid_parry_staggered", "FleshDemon", kParry, true, Expect::Daze},
    {"shark_attack", "Shark", kAttack, false, Expect::Daze},
    {"shark_attack_staggered", "Shark", kAttack, true, Expect::Daze},
    {"shark_parry", "Shark", kParry, false, Expect::Stagger},
    {"shark_parry_staggered", "Shark", kParry, true, Expect::Kill, &GameManager::shark_Killed},
};

class Outcome : public ::testing::TestWithParam<OutcomeCase> {};

// Compared with 1 next to the check of the row's own counter, this sum shows that no other kind
// was credited with the kill.
int KindKills(const GameManager& state) {
    return state.basic_Killed + state.projectile_1_Killed + state.projectile_2_Killed + state.shield_Killed +
           state.meat_Killed + state.shark_Killed;
}
int LifetimeKills(const GameManager& state) {
    return state.totalskeletonkilled + state.totalghoulkilled + state.totalshieldkilled + state.totalsquidkilled;
}

// One key press on one enemy, checked in two parts: what every hit does, whether or not it was the
// right move, and then what the row's own outcome adds.
TEST_P(Outcome, ByTagAndStaggerFlag) {
    const OutcomeCase& row = GetParam();
    Field field;
    const bool skeleton = std::string(row.tag) == "Enemy";
    engine::GameObject& enemy = skeleton ? PlaceSkeleton(field, kInFront) : PlaceStandIn(field, row.tag, row.blocked);
    // Null for the real skeleton, which has no such component. The cases below use this to choose
    // between the recorded counts and the enemy's own behaviour.
    StandIn* standIn = enemy.Get<StandIn>();

    field.PressInFrame(row.key);

    GameManager& state = *field.state;
    const bool attack = row.key == kAttack;
    EXPECT_EQ(field.audio.Plays(attack ? "AttackHit" : "ParryHit"), 1);
    EXPECT_TRUE(field.controller->IsSequenceRunning("CamShake"));
    EXPECT_FALSE(field.missText->activeSelf()) << "a hit shows no miss label";

    switch (row.expect) {
        case Expect::Kill:
            EXPECT_EQ(state.score, 1);
            // A Kill row must name its kindCounter, because this reads through the pointer without
            // a check for null.
            EXPECT_EQ(state.*row.kindCounter, 1);
            EXPECT_EQ(KindKills(state), 1) << "only the kind's own counter moves";
            if (row.total != nullptr) {
                EXPECT_EQ(state.*row.total, 1);
                // Read right after the frame of the kill, so the lifetime total has to be written
                // at that moment and not at the end of the run.
                EXPECT_EQ(field.store().Read(row.totalKey), 1);
            }
            EXPECT_EQ(LifetimeKills(state), row.total != nullptr ? 1 : 0);
            EXPECT_FALSE(field.controller->IsDazed());
            if (standIn != nullptr) {
                EXPECT_EQ(standIn->deadStarts, 1);
                EXPECT_EQ(standIn->blockedStarts, 0);
                EXPECT_TRUE(field.controller->IsSequenceRunning("Dead")) << "the kill runs under the player";
            } else {
                // Six frames are 0.1 s.
                field.Step(6);
                EXPECT_FALSE(enemy.activeSelf()) << "the skeleton blinks for 0.1 s and goes";
            }
            break;
        case Expect::Stagger:
            ASSERT_NE(standIn, nullptr);
            // The flag is what turns the next hit into the "_staggered" row of the same kind.
            EXPECT_TRUE(standIn->blocked);
            EXPECT_EQ(standIn->blockedStarts, 1);
            EXPECT_EQ(standIn->deadStarts, 0);
            EXPECT_TRUE(field.controller->IsSequenceRunning("Blocked")) << "the stagger runs under the player";
            EXPECT_EQ(state.score, 0);
            EXPECT_FALSE(field.controller->IsDazed());
            break;
        case Expect::Daze:
            EXPECT_TRUE(field.controller->IsDazed());
            EXPECT_EQ(state.score, 0);
            EXPECT_EQ(KindKills(state), 0);
            if (standIn != nullptr) {
                EXPECT_EQ(standIn->blocked, row.blocked) << "the enemy is left as it was";
                EXPECT_EQ(standIn->deadStarts + standIn->blockedStarts, 0);
            } else {
                EXPECT_TRUE(enemy.activeSelf());
            }
            // 59 frames and one more make 60, a full second. Checking on both sides of the last
            // frame catches a daze that is a frame too short or too long.
            field.Step(59);
            EXPECT_TRUE(field.controller->IsDazed()) << "dazed for a whole second";
            field.Step();
            EXPECT_FALSE(field.controller->IsDazed());
            EXPECT_EQ(field.CharacterAnim().TriggerCount("Idle"), 0u);
            break;
        case Expect::Exhaust:
            ASSERT_NE(standIn, nullptr);
            EXPECT_TRUE(field.controller->IsDazed());
            for (engine::Animator* animator : {&field.CharacterAnim(), &field.HandAnim(), &field.WeaponAnim()}) {
                EXPECT_EQ(animator->TriggerCount("Missed"), 1u);
            }
            EXPECT_EQ(state.score, 0);
            EXPECT_EQ(standIn->deadStarts + standIn->blockedStarts, 0);
            // Stopped after the press, so the exhaustion has begun by then. It must still end
            // after 119 + 1 = 120 frames, or 2 s.
            field.world.SetTimeScale(0.0);  // real time: it also passes while play is stopped
            field.Step(119);
            EXPECT_TRUE(field.controller->IsDazed());
            field.Step();
            EXPECT_FALSE(field.controller->IsDazed());
            EXPECT_EQ(field.CharacterAnim().TriggerCount("Idle"), 1u);
            break;
    }
}

// RowName makes the test names from the rows' names. GoogleTest requires these to be unique and
// made of letters, digits and underscores, hence the style used in the tables.
INSTANTIATE_TEST_SUITE_P(PlayerController, Outcome, ::testing::ValuesIn(kOutcomeCases), testsupport::RowName{});

TEST(PlayerController, OutcomeTableCoversTheSixKindsOnce) {
    // The size and the lookups work together: six different tags each find a row with that very
    // tag, and six rows in all leave no room for a duplicate or a seventh kind.
    ASSERT_EQ(game::EnemyKinds::All().size(), 6u);
    for (const char* tag : {"Enemy", "Projectile1", "Projectile2", "ShieldEnemy", "FleshDemon", "Shark"}) {
        const auto* row = game::EnemyKinds::ForTag(tag);
        ASSERT_NE(row, nullptr) << tag;
        EXPECT_EQ(row->tag, tag);
    }
    EXPECT_EQ(game::EnemyKinds::ForTag("Player"), nullptr);
    EXPECT_EQ(game::EnemyKinds::ForTag("enemy"), nullptr) << "tags are compared exactly";
}

// The two triggers are swapped between the rows, so each row also proves that its action does not
// set off the other one's miss animation.
struct MissCase {
    const char* name;
    engine::Key key;
    const char* trigger;
    const char* otherTrigger;
};

class Miss : public ::testing::TestWithParam<MissCase> {};

// Nothing is placed in the field, so the ray meets no box and the action is a miss. The press is
// followed by 120 frames, split as 119 + 1 to find the exact end of the exhaustion.
TEST_P(Miss, ShowsTheLabelAndExhaustsForTwoRealSeconds) {
    const MissCase& row = GetParam();
    Field field;
    field.PressInFrame(row.key);

    EXPECT_TRUE(field.missText->activeSelf());
    EXPECT_TRUE(field.controller->IsDazed());
    for (engine::Animator* animator : {&field.CharacterAnim(), &field.HandAnim(), &field.WeaponAnim()}) {
        EXPECT_EQ(animator->TriggerCount(row.trigger), 1u);
        EXPECT_EQ(animator->TriggerCount(row.otherTrigger), 0u);
    }
    EXPECT_EQ(field.audio.Plays("AttackHit") + field.audio.Plays("ParryHit"), 0);
    EXPECT_FALSE(field.controller->IsSequenceRunning("CamShake"));

    field.world.input().QueueKeyDown(engine::Key::X);
    field.Step(119);
    // The extra X press must add nothing. The attack row therefore keeps the 1 from its own first
    // press, and the parry row stays at 0.
    EXPECT_EQ(field.CharacterAnim().TriggerCount("IsAttacking"), row.key == engine::Key::X ? 1u : 0u)
        << "every action is refused while exhausted";
    EXPECT_EQ(field.CharacterAnim().TriggerCount("Idle"), 0u);
    field.Step();
    EXPECT_FALSE(field.controller->IsDazed());
    EXPECT_EQ(field.CharacterAnim().TriggerCount("Idle"), 1u);
}

INSTANTIATE_TEST_SUITE_P(PlayerController, Miss,
                         ::testing::Values(MissCase{"attack", engine::Key::X, "Missed", "ParryMiss"},
                                           MissCase{"parry", engine::Key::Z, "ParryMiss", "Missed"}),
                         testsupport::RowName{});

// framesBetween counts from one press to the next: 6 frames are 0.1 s and 12 are 0.2 s. The
// recovery still refuses the twelfth frame, and the thirteenth is the first to be accepted.
struct RecoveryCase {
    const char* name;
    engine::Key first;
    engine::Key second;
    int framesBetween;
    bool secondTaken;
};

class Recovery : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(Recovery, RefusesActionsForAFifthOfASecond) {
    const RecoveryCase& row = GetParam();
    Field field;
    // Scenery in front: every action hits it, so none dazes or exhausts the player.
    auto& post = field.world.CreateObject("Post");
    // The post has no tag of an enemy kind, so a hit on it has no outcome besides the sound. That
    // leaves the recovery as the sole reason for refusing the second press.
    post.localPosition = kInFront;
    post.Add<engine::BoxCollider>(engine::Vec2{0.5f, 1.5f}, engine::Vec2{0.0f, 0.6f});

    field.PressInFrame(row.first);
    // One frame fewer, because PressInFrame runs a frame itself. For a gap of 6, five frames pass
    // here and the second press falls in the sixth.
    field.Step(row.framesBetween - 1);
    field.PressInFrame(row.second);

    const auto& anim = field.CharacterAnim();
    // Both triggers are added up, so the same check serves rows that mix attack and parry. A
    // refused press must fire neither and play no sound, which is why the sounds have to match
    // this number.
    const unsigned actions = anim.TriggerCount("IsAttacking") + anim.TriggerCount("IsParrying");
    EXPECT_EQ(actions, row.secondTaken ? 2u : 1u);
    EXPECT_EQ(field.audio.Plays("AttackHit") + field.audio.Plays("ParryHit"), static_cast<int>(actions));
}

INSTANTIATE_TEST_SUITE_P(
    PlayerController, Recovery,
    ::testing::Values(RecoveryCase{"attack_then_attack_0_1s", engine::Key::X, engine::Key::X, 6, false},
                      RecoveryCase{"attack_then_parry_0_1s", engine::Key::X, engine::Key::Z, 6, false},
                      RecoveryCase{"parry_then_attack_0_1s", engine::Key::Z, engine::Key::X, 6, false},
                      // The recovery ends after the frame's key handling, so
                      // a press exactly 0.2 s later still falls inside it.
                      RecoveryCase{"attack_then_attack_0_2s", engine::Key::X, engine::Key::X, 12, false},
                      RecoveryCase{"attack_then_attack_a_frame_later", engine::Key::X, engine::Key::X, 13, true},
                      RecoveryCase{"attack_then_parry_a_frame_later", engine::Key::X, engine::Key::Z, 13, true}),
    testsupport::RowName{});

// Both presses arrive in the same frame, and the attack wins. As the field is empty, that attack
// is also a miss.
TEST(PlayerController, AttackAndParryInOneFrameGiveAnAttackOnly) {
    Field field;
    field.world.input().QueueKeyDown(engine::Key::X);
    field.world.input().QueueKeyDown(engine::Key::Z);
    field.Step();
    EXPECT_EQ(field.CharacterAnim().TriggerCount("IsAttacking"), 1u);
    EXPECT_EQ(field.CharacterAnim().TriggerCount("IsParrying"), 0u);
}

TEST(PlayerController, RunStartGivesTwoHealthOneContinueAndResetsTheRun) {
    Field field;
    // Planted before the first frame, in which the run starts. The score and both flags must be
    // reset, while the gold of 37 is kept as the amount the run started with.
    field.state->gold = 37;
    field.state->score = 12;
    field.state->playerAlive = false;
    field.state->epic_run = false;
    field.Step();
    EXPECT_EQ(field.controller->health, 2);
    EXPECT_EQ(field.controller->continues, 1);
    EXPECT_FALSE(field.controller->gameEnded);
    // These compare addresses, so the controller must hold the field's own objects and components,
    // not others of the same type.
    EXPECT_EQ(field.controller->playerCharacter, field.character);
    EXPECT_EQ(field.controller->handAnim, &field.HandAnim());
    EXPECT_EQ(field.controller->weaponAnim, &field.WeaponAnim());
    EXPECT_EQ(field.controller->cameraShake, field.camera);
    EXPECT_EQ(field.controller->atkBtn, field.attackButton);
    EXPECT_EQ(field.controller->pryBtn, field.blockButton);
    EXPECT_EQ(field.state->score, 0);
    EXPECT_EQ(field.state->startGold, 37);
    EXPECT_TRUE(field.state->playerAlive);
    EXPECT_TRUE(field.state->epic_run);
}

TEST(PlayerController, ButtonsActAndDropOnlyWhenTheActionIsTaken) {
    Field field;
    field.Step();
    // Read after the first frame, once the run has started, and used as the height to come back
    // to.
    const float restY = field.attackButton->localPosition.y;

    field.controller->AttackButton();  // a miss: exhausted from here on
    EXPECT_EQ(field.CharacterAnim().TriggerCount("IsAttacking"), 1u);
    EXPECT_FLOAT_EQ(field.attackButton->localPosition.y, restY - 0.15f);
    field.world.SetTimeScale(0.0);  // the press movement runs on real time
    // The button stays down for 5 frames and is back after the sixth, 0.1 s after the press.
    field.Step(5);
    EXPECT_FLOAT_EQ(field.attackButton->localPosition.y, restY - 0.15f);
    field.Step();
    EXPECT_FLOAT_EQ(field.attackButton->localPosition.y, restY);

    const float blockY = field.blockButton->localPosition.y;
    // The miss above exhausts the player for 2 s and only 6 frames have passed, so this call has
    // to be refused before it moves the button.
    field.controller->BlockButton();  // refused while exhausted: no action, no movement
    EXPECT_EQ(field.CharacterAnim().TriggerCount("IsParrying"), 0u);
    EXPECT_FLOAT_EQ(field.blockButton->localPosition.y, blockY);
    EXPECT_FALSE(field.controller->IsSequenceRunning("ButtonDrop"));
}

// The two conditions are tested one after the other: paused with full health, then no health with
// the pause lifted. Each gets one key and one button, so all four ways of acting are tried once,
// and a single sum of 0 covers them.
TEST(PlayerController, RefusesActionsWhilePausedOrDead) {
    Field field;
    field.Step();
    field.state->gamePaused = true;
    field.PressInFrame(engine::Key::X);
    field.controller->BlockButton();
    field.state->gamePaused = false;
    field.controller->health = 0;
    field.PressInFrame(engine::Key::Z);
    field.controller->AttackButton();
    EXPECT_EQ(field.CharacterAnim().TriggerCount("IsAttacking") + field.CharacterAnim().TriggerCount("IsParrying"), 0u);
}

// A row gives the records before the death, the score and whether the run is still epic, then what
// the store must hold afterwards. The flag reported says whether the score is sent to the mobile
// services.
struct HighScoreCase {
    const char* name;
    int highScore;
    int epicHighScore;
    int score;
    bool epicRun;
    int storedHighScore;  // -1: not written
    int storedEpicHighScore;
    bool reported;
};

class DeathRecords : public ::testing::TestWithParam<HighScoreCase> {};

TEST_P(DeathRecords, HighScoreAndEpicHighScore) {
    const HighScoreCase& row = GetParam();
    Field field;
    // The run has to start first, because its start sets the score to 0 and epic_run to true.
    // Values set before this step would be lost.
    field.Step();
    field.state->highScore = row.highScore;
    field.state->epic_highScore = row.epicHighScore;
    field.state->score = row.score;
    field.state->epic_run = row.epicRun;
    field.controller->health = 0;
    field.Step(3);  // death is handled in every frame; records change only once

    // A missing key reads as -1, which tells a record that was not written from one written as 0.
    // The best scores set above live in the state alone, so a row that sets no record finds no
    // key.
    const auto found = [&field](const char* key) { return field.store().Find(key).value_or(-1); };
    EXPECT_EQ(found("highscore"), row.storedHighScore);
    EXPECT_EQ(found("epichighscore"), row.storedEpicHighScore);
    // The expected flag is derived from the row: a new best is announced exactly when a high score
    // was stored.
    EXPECT_EQ(field.state->newBestScore, row.storedHighScore >= 0);
    EXPECT_EQ(field.state->highScore, std::max(row.highScore, row.score));
    const auto& journal = field.services.mobile().journal();
    // Matching position 0 with rfind is a test for the prefix, so this counts the journal's
    // reports and passes over its other entries. Three frames of death must give one report at
    // most.
    const long reports = std::count_if(journal.begin(), journal.end(),
                                       [](const std::string& entry) { return entry.rfind("report", 0) == 0; });
    EXPECT_EQ(reports, row.reported ? 1 : 0);
    if (row.reported) {
        EXPECT_NE(std::find(journal.begin(), journal.end(), "report highscore " + std::to_string(row.score)),
                  journal.end());
    }
    EXPECT_FALSE(field.state->playerAlive);
}

// The last row shows that the epic record depends on the overall one: 25 beats the epic best of
// 10, but not the high score of 30, so neither is written. In the third row 21 beats both, yet the
// run is no longer epic, so only the high score moves and nothing is reported.
INSTANTIATE_TEST_SUITE_P(PlayerController, DeathRecords,
                         ::testing::Values(HighScoreCase{"equal_to_best_sets_nothing", 20, 20, 20, true, -1, -1, false},
                                           HighScoreCase{"new_best_on_an_epic_run", 20, 15, 21, true, 21, 21, true},
                                           HighScoreCase{"new_best_after_a_paid_continue", 20, 15, 21, false, 21, -1,
                                                         false},
                                           HighScoreCase{"below_best_on_an_epic_run", 30, 10, 25, true, -1, -1, false}),
                         testsupport::RowName{});

TEST(PlayerController, DeathPoseAndOneFlashOnRealTime) {
    Field field;
    field.Step();
    field.controller->health = 0;
    // With game time stopped, a flash that waited on game time would leave the character hidden.
    field.world.SetTimeScale(0.0);
    field.Step();
    auto& sprite = *field.character->Get<engine::Sprite>();
    EXPECT_FALSE(sprite.visible());
    for (engine::Animator* animator : {&field.CharacterAnim(), &field.HandAnim(), &field.WeaponAnim()}) {
        EXPECT_TRUE(animator->GetBool("IsDead"));
    }
    field.Step(3);
    EXPECT_TRUE(sprite.visible()) << "shown again 0.05 s of real time later";
    // Death is handled again in each of these frames, so a flash started once per frame would hide
    // the sprite again. Ten frames, about 0.17 s, are more than three times the length of one
    // flash.
    field.Step(10);
    EXPECT_TRUE(sprite.visible()) << "and for good";
    EXPECT_FALSE(field.controller->IsSequenceRunning("Flash"));
}

}  // namespace
