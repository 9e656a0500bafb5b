// The older controller on the real game scene, chosen as the options would choose
// it: the fatigue meter, its exhaustion, the outcomes where it parts from the main
// controller, and the stored high score.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/CombatContact.h"
#include "enemies/Enemy1.h"
#include "flow/Scene.h"
#include "platform/Log.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Image.h"
#include "player/PlayCharacterBackupScript.h"
#include "player/PlayerCombat.h"
#include "presentation/RunFeedback.h"
#include "spawning/ObjectPooler.h"
#include "support/FlowFixture.h"

namespace {

using flow::Game;
using game::PlayCharacterBackupScript;

// A run scene with the older controller (or, to compare, the main one), before the
// spawner's first release.
struct BackupRun {
    Game game;

    // The controller flag is set before Load, because the load is what puts a controller on the
    // scene's player. The stored pairs go to the Game first, so that the load already finds them
    // in the store.
    explicit BackupRun(std::initializer_list<std::pair<const char*, int>> stored = {}, bool backup = true)
        : game(stored) {
        game.State().useBackupController = backup;
        game.Load(game::BuildIndex(game::Scene::Game));
    }

    // Fails on a run made with backup = false, where the player carries the main controller
    // instead. Tests that play both go through Side(), which looks up the type the two have in
    // common.
    PlayCharacterBackupScript& Controller() {
        return *game.world.Find("PlayerController")->Get<PlayCharacterBackupScript>();
    }
    // Whichever controller the run has.
    game::PlayerCombat& Side() { return *game.world.Find("PlayerController")->Get<game::PlayerCombat>(); }
    // Key presses are queued and take effect in the next frame, so one frame runs here and the
    // outcome can be checked on return. That frame also drains the fatigue meter a little, unlike
    // a direct call to Attack() or Block().
    void Press(engine::Key key) {
        game.world.input().QueueKeyDown(key);
        game.Frames(1);
    }
    float Fatigue() { return game.State().fatigue; }
    // An enemy from its pool, standing still within the reach of the player's ray and
    // short of its own.
    engine::GameObject& InReach(const char* poolTag) {
        // The speed is zeroed before the spawn so that the enemy does not leave the spot while a
        // test steps frames. It stays zero for the rest of the run.
        game.State().baseMovementSpeed = 0.0f;
        return *game::ObjectPooler::Instance->SpawnFromPool(poolTag, {-0.3f, -1.0f}, 0.0f);
    }
};

bool Blocked(engine::GameObject& enemy) { return enemy.Get<game::Staggerable>()->StaggerFlag(); }

// Compares whole lines, so "Not Exhaused", which is logged when an exhaustion ends, is not
// counted. The spelling has to match the controller's own log text.
long ExhaustionsBegun(const platform::Log::Capture& log) {
    const auto lines = log.Lines();
    return static_cast<long>(std::count(lines.begin(), lines.end(), "Exhaused"));
}

// A miss adds 50 and the meter drains 50 a second, so 6 frames take off 5. That gives 50, then 50
// - 5 + 50 = 95, then 95 - 5 + 50 = 140. The field is empty before the first release, so each
// action here is a miss.
TEST(BackupController, TwoMissesTireAndAThirdExhaustsUntilTheMeterDrainsBelowAHundred) {
    BackupRun run;
    PlayCharacterBackupScript& controller = run.Controller();
    ASSERT_EQ(controller.health, 1);
    platform::Log::Capture log;

    // A direct call runs no frame, so nothing has drained yet and the meter reads exactly 50.
    controller.Attack();
    EXPECT_FLOAT_EQ(run.Fatigue(), 50.0f);
    run.game.Frames(6);  // 0.1 s of draining at 50 a second
    controller.Attack();
    EXPECT_NEAR(run.Fatigue(), 95.0f, 0.01f);
    EXPECT_FALSE(controller.IsDazed()) << "no exhaustion below 100";
    run.game.Frames(6);
    controller.Block();
    EXPECT_NEAR(run.Fatigue(), 140.0f, 0.01f);

    // The next frame starts the exhaustion, and no other starts while it runs.
    int frames = 0;
    // From 140 to below 100 is 40 points, or 0.8 s at 50 a second: about 48 frames. The limit of
    // 120 keeps a meter that does not drain from hanging the test.
    while (run.Fatigue() >= 100.0f && frames < 120) {
        run.game.Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames * flow::kStep, 0.8, 2 * flow::kStep);
    EXPECT_EQ(ExhaustionsBegun(log), 1);
    EXPECT_TRUE(controller.IsDazed());

    // It clears the flag 1 s of game time after it began, and frees the player, as
    // the meter is below 100 by then.
    run.game.Frames(57 - frames);
    EXPECT_TRUE(controller.IsDazed());
    run.game.Frames(4);
    EXPECT_FALSE(controller.IsDazed());
    EXPECT_TRUE(log.Contains("Not Exhaused"));
}

TEST(BackupController, OneExhaustionRunsAtATimeWhileGameTimeStandsStill) {
    BackupRun run;
    PlayCharacterBackupScript& controller = run.Controller();
    platform::Log::Capture log;
    // Setting the meter directly puts it over 100 with no exhaustion begun yet, so the first
    // paused frame is the one that starts it.
    run.game.State().fatigue = 120.0f;  // tired out right before the pause
    run.game.Screens().PauseMenu();
    ASSERT_EQ(run.game.world.timeScale(), 0.0);
    run.game.Frames(1);
    // Taken after the frame that began the exhaustion, so that one is included. An equal count 600
    // frames later shows that no frame stacked another sequence on top, though the meter stayed
    // over 100 throughout.
    const std::size_t running = run.game.world.sequences().RunningCount();
    run.game.Frames(600);
    EXPECT_EQ(ExhaustionsBegun(log), 1) << "the meter never drains at time scale 0";
    EXPECT_EQ(run.game.world.sequences().RunningCount(), running);
    EXPECT_TRUE(controller.IsDazed());

    // Play resumes: the meter drains below 100 while the one exhaustion runs out.
    run.game.Screens().closePauseMenu();
    // At 50 a second the meter needs 0.4 s to fall from 120 to 100, well within the exhaustion's 1
    // s. It is therefore below 100 when the flag clears, and no second exhaustion follows.
    run.game.RealSeconds(1.5 + 1.0 + 0.1);
    EXPECT_FALSE(controller.IsDazed());
    EXPECT_LT(run.Fatigue(), 100.0f);
    EXPECT_EQ(ExhaustionsBegun(log), 1);
}

// Each way of acting is tried with a skeleton in reach, where an attack would kill and score and a
// parry would daze. An action that slipped through would therefore change one of the values
// compared at the end.
TEST(BackupController, TakesNoActionWhilePausedOrAfterTheFatalHit) {
    enum class Moment { Paused, Dead };
    enum class Press { LeftAltKey, AttackButton, LeftControlKey, BlockButton };
    struct Case {
        const char* name;
        Moment moment;
        Press press;
    };
    const Case cases[] = {
        {"Left Alt while paused", Moment::Paused, Press::LeftAltKey},
        {"the attack button while paused", Moment::Paused, Press::AttackButton},
        {"Left Control while paused", Moment::Paused, Press::LeftControlKey},
        {"Left Alt after the fatal hit", Moment::Dead, Press::LeftAltKey},
        {"the attack button after the fatal hit", Moment::Dead, Press::AttackButton},
        {"the parry button after the fatal hit", Moment::Dead, Press::BlockButton},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        BackupRun run;
        if (testCase.moment == Moment::Paused) {
            run.game.Screens().PauseMenu();
            ASSERT_TRUE(run.game.State().gamePaused);
        } else {
            ASSERT_TRUE(run.game.DieInTheRun());
        }
        run.game.Frames(1);
        run.InReach("Enemy");
        // A reference to the live state, so the values below are copied out before the press to
        // have something to compare with. They are read after the death, which may already have
        // changed the records.
        const game::GameManager& state = run.game.State();
        const int score = state.score;
        const int kills = state.basic_Killed;
        const int gold = state.gold;
        const float fatigue = state.fatigue;
        const int storedBest = run.game.Store().Read("highscore");
        // Keys wait for the next frame's input handling, while the button methods act at once, as
        // a tap on the screen would. Both routes must be refused.
        switch (testCase.press) {
            case Press::LeftAltKey: run.game.world.input().QueueKeyDown(engine::Key::LeftAlt); break;
            case Press::LeftControlKey: run.game.world.input().QueueKeyDown(engine::Key::LeftControl); break;
            case Press::AttackButton: run.Controller().AttackButton(); break;
            case Press::BlockButton: run.Controller().BlockButton(); break;
        }
        // Half a second: long enough for a kill or a late effect to show, and shorter than the 1 s
        // a daze lasts, so a wrongly accepted parry would still be visible.
        run.game.Frames(30);
        EXPECT_EQ(state.score, score);
        EXPECT_EQ(state.basic_Killed, kills);
        EXPECT_EQ(state.gold, gold);
        EXPECT_EQ(run.game.Store().Read("highscore"), storedBest);
        EXPECT_EQ(state.fatigue, fatigue) << "no miss counted either";
        EXPECT_FALSE(run.Controller().IsDazed()) << "a parry would have dazed";
    }
}

// Where the older controller parts from the main one in a fight, each case played
// with both.
TEST(BackupController, FightsAsTheMainControllerDoesSaveWhereItsStyleSays) {
    // One row for each controller, with the keys it listens to. Expectations that differ are
    // written in terms of backup, and the rest must hold for both.
    struct Side {
        const char* name;
        bool backup;
        engine::Key attack;
        engine::Key parry;
    };
    const Side sides[] = {{"main controller", false, engine::Key::X, engine::Key::Z},
                          {"backup controller", true, engine::Key::LeftAlt, engine::Key::LeftControl}};
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        {
            SCOPED_TRACE("a parry on a skeleton: a hit that kills nothing");
            // Each block builds its own run, so that a daze, a shake or a recovery delay from one
            // case cannot leak into the next.
            BackupRun run({}, side.backup);
            run.InReach("Enemy");
            run.Press(side.parry);
            EXPECT_TRUE(run.Side().IsSequenceRunning("Dazed"));
            EXPECT_EQ(run.Side().IsSequenceRunning("CamShake"), !side.backup) << "the older one shakes at kills only";
        }
        {
            SCOPED_TRACE("a skeleton killed late in its wind-up");
            BackupRun run({}, side.backup);
            engine::GameObject& skeleton = run.InReach("Enemy");
            skeleton.SetPosition({-0.8f, -1.0f});  // within its own reach too
            run.game.Frames(1);
            ASSERT_TRUE(skeleton.Get<game::Enemy1>()->IsSequenceRunning("AttackPlayer"));
            // With the frame before, 9 frames have passed, and the press itself takes the tenth.
            // The kill thus comes before the 0.2 s wind-up is over, and the 30 frames after it are
            // enough for the hit to land if the wind-up was not stopped.
            run.game.Frames(8);  // 0.15 s of its 0.2 s
            // Read rather than written as a number, because the two controllers start with
            // different health. What matters is whether a point is lost after the skeleton is
            // already dead.
            const int health = run.Side().health;
            run.Press(side.attack);
            EXPECT_EQ(run.game.State().score, 1);
            EXPECT_TRUE(run.Side().IsSequenceRunning("CamShake"));
            run.game.Frames(30);
            EXPECT_EQ(run.Side().health, side.backup ? health - 1 : health) << "the older one lets the hit land";
        }
        {
            SCOPED_TRACE("a second attack on a staggered ghoul");
            BackupRun run({}, side.backup);
            engine::GameObject& ghoul = run.InReach("Arrow2");
            // StaggerFlag() returns a reference, so the flag can be set by hand. The ghoul then
            // counts as already hit once, with no stagger sequence from a first attack to confuse
            // the checks.
            ghoul.Get<game::Staggerable>()->StaggerFlag() = true;
            run.Press(side.attack);
            EXPECT_EQ(run.Side().IsSequenceRunning("Exhausted"), !side.backup);
            EXPECT_EQ(run.Side().IsSequenceRunning("Blocked"), side.backup) << "the older one staggers it again";
            EXPECT_TRUE(Blocked(ghoul));
        }
    }
}

TEST(BackupController, EachRunStartsRestedWithOnePointOfHealthAndTheRunsOwnGold) {
    // Uses Game directly, since BackupRun loads the scene in its constructor and would leave no
    // room to plant old values first. The leftover fatigue of 90 and start gold of 7 must be
    // replaced by the load, the latter with the stored 40.
    Game game({{"gold", 40}});
    game.State().useBackupController = true;
    game.State().fatigue = 90.0f;
    game.State().startGold = 7;
    game.Load(game::BuildIndex(game::Scene::Game));
    auto& controller = *game.world.Find("PlayerController")->Get<PlayCharacterBackupScript>();
    EXPECT_EQ(game.State().fatigue, 0.0f);
    EXPECT_EQ(controller.health, 1);
    EXPECT_EQ(controller.continues, 0) << "no free continue";
    EXPECT_EQ(game.State().startGold, 40);
    EXPECT_FALSE(game.State().epic_run);

    // The hearts are checked after one frame, once the run's feedback has had a chance to draw the
    // health of 1.
    game.Frames(1);
    const auto* feedback = game.world.FindObjectOfType<game::RunFeedback>();
    ASSERT_NE(feedback, nullptr);
    const auto shown = std::count_if(feedback->hearts.begin(), feedback->hearts.end(),
                                     [](const engine::Image* heart) { return heart->enabled(); });
    EXPECT_EQ(shown, 1) << "one point of health shows as one full heart, not as one of two";
    EXPECT_EQ(feedback->hearts[0]->recipe, feedback->fullHeart);
}

TEST(BackupController, HasNoRecoveryDelayAndTheKeysAreLeftAltAndLeftControl) {
    BackupRun run;
    run.game.world.input().QueueKeyDown(engine::Key::LeftAlt);
    run.game.Frames(1);
    run.game.world.input().QueueKeyDown(engine::Key::LeftControl);
    run.game.Frames(1);
    // The first miss gives 50, a frame drains about 0.8, and the second adds 50 again, so the sum
    // lies a little under 100. A refused second press would leave it near 50, far outside the
    // tolerance.
    EXPECT_NEAR(run.Fatigue(), 100.0f, 2.0f) << "both misses counted, one frame apart";
    run.game.world.input().QueueKeyDown(engine::Key::X);
    run.game.world.input().QueueKeyDown(engine::Key::Z);
    // Had either key been taken, a miss would have added 50. A lower reading after the frame means
    // that only the draining took place.
    const float before = run.Fatigue();
    run.game.Frames(1);
    EXPECT_LT(run.Fatigue(), before) << "X and Z are the main controller's keys";
}

// The parry counts as a hit, so it plays the sound and adds no fatigue, yet it sets no stagger
// flag, scores nothing and does not daze.
TEST(BackupController, AParryOnASharkChangesNothingButTheSound) {
    BackupRun run;
    engine::GameObject& shark = run.InReach("Shark");
    run.Controller().Block();
    EXPECT_TRUE(run.game.Playing("ParryHit"));
    EXPECT_FALSE(Blocked(shark));
    EXPECT_FALSE(run.Controller().IsDazed());
    EXPECT_EQ(run.game.State().score, 0);
    EXPECT_EQ(run.game.State().shark_Killed, 0);
    EXPECT_EQ(run.game.State().fatigue, 0.0f);
    run.game.Frames(1);
    run.Controller().Attack();
    EXPECT_FALSE(run.Controller().IsDazed()) << "an attack on a shark does not daze either";
}

TEST(BackupController, ASquidsFirstAttackSetsItsFlagWithoutAStaggerAndTheSecondKillsIt) {
    // A stored total of 4 is planted so that a kill which raised it would read 5.
    BackupRun run({{"totalsquidkilled", 4}});
    engine::GameObject& squid = run.InReach("FleshDemon");
    run.Controller().Attack();
    EXPECT_TRUE(Blocked(squid));
    EXPECT_FALSE(squid.Get<engine::Animator>()->GetBool("IsStaggered"));
    // The animator is checked again a frame later, in case a stagger sequence sets the value with
    // a delay. The stagger flag alone is what makes the next attack a kill.
    run.game.Frames(1);
    EXPECT_FALSE(squid.Get<engine::Animator>()->GetBool("IsStaggered"));

    run.Controller().Attack();
    EXPECT_EQ(run.game.State().score, 1);
    EXPECT_EQ(run.game.State().meat_Killed, 1);
    EXPECT_EQ(run.game.Store().Read("totalsquidkilled"), 4) << "this controller counts no lifetime totals";
}

TEST(BackupController, ASkeletonBlinkingOutIsKilledOnceHoweverFastTheKeyIsPressed) {
    BackupRun run;
    run.InReach("Enemy");
    run.Controller().Attack();
    // Five attacks in all, the last 4 frames after the kill. That is about 0.07 s, while the
    // skeleton is still blinking and has not yet gone, so a second hit on it would count twice
    // without a guard.
    for (int frame = 0; frame < 4; ++frame) {
        run.game.Frames(1);
        run.Controller().Attack();
    }
    EXPECT_EQ(run.game.State().score, 1);
    EXPECT_EQ(run.game.State().basic_Killed, 1);
}

TEST(BackupController, AKillAtTheLargestScoreStopsThereInsteadOfWrapping) {
    BackupRun run;
    // The largest 32-bit signed int. One more would overflow, which is undefined for signed
    // integers, so the addition has to stop at this value.
    constexpr int kLargest = 2147483647;
    run.InReach("Enemy");
    run.game.State().score = kLargest;
    run.game.State().basic_Killed = kLargest;
    run.Controller().Attack();
    EXPECT_EQ(run.game.State().score, kLargest);
    EXPECT_EQ(run.game.State().basic_Killed, kLargest);
}

TEST(BackupController, AWrongMoveShowsTheDazeIndicatorForASecondOfGameTime) {
    BackupRun run;
    run.InReach("Enemy");
    // The indicator is found by position as the player object's first child, so a change in the
    // order of its children breaks this lookup.
    engine::GameObject& indicator = run.game.world.Find("PlayerController")->Child(0);
    run.Controller().Block();
    EXPECT_TRUE(run.Controller().IsDazed());
    EXPECT_TRUE(indicator.activeSelf());
    run.game.RealSeconds(1.0);
    EXPECT_FALSE(run.Controller().IsDazed());
    EXPECT_FALSE(indicator.activeSelf());
}

TEST(BackupController, TheStoredHighScoreIsNeverLowered) {
    struct Case {
        const char* name;
        int stored;
        int score;
        int expected;
        bool newBest;
    };
    // Only a strictly higher score is a new best: 20 against 20 changes nothing, 21 does. The
    // run's own score is stored in all three cases.
    const Case cases[] = {
        {"a run below the stored best leaves it", 20, 3, 20, false},
        {"a run equal to it leaves it", 20, 20, 20, false},
        {"a run above it raises it", 20, 21, 21, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        BackupRun run({{"highscore", testCase.stored}});
        // Set before the death, since dying is what compares the score with the best and stores
        // both. The 30 frames that follow show that the records then stay put.
        run.game.State().score = testCase.score;
        ASSERT_TRUE(run.game.DieInTheRun());
        run.game.Frames(30);
        EXPECT_EQ(run.game.Store().Read("highscore"), testCase.expected);
        EXPECT_EQ(run.game.State().highScore, testCase.expected);
        EXPECT_EQ(run.game.State().newBestScore, testCase.newBest);
        EXPECT_EQ(run.game.Store().Read("score"), testCase.score);
        EXPECT_FALSE(run.game.State().playerAlive);
    }
}

}  // namespace
