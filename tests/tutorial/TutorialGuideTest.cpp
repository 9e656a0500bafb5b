// The tutorial scenes' guided practice on the real scenes: the moves each lesson asks
// for come from the run's outcome table, the enemy waits for the right move, and a
// wrong one is explained without costing health.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "combat/EnemyKinds.h"
#include "flow/Scene.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "player/PlayerController.h"
#include "support/FlowFixture.h"
#include "support/NamedRows.h"
#include "tutorial/TutorialGuide.h"

namespace {

using flow::Game;
using game::TutorialGuide;
using Move = TutorialGuide::Move;
using Phase = TutorialGuide::Phase;
using testsupport::PrintTo;

// One kind of enemy: name only labels the test instance, while tag is the object tag that MovesFor
// is asked about. An empty second means that a single move finishes the kind.
struct MovesRow {
    const char* name;
    const char* tag;
    Move first;
    std::optional<Move> second;
};

class LessonMoves : public testing::TestWithParam<MovesRow> {};

TEST_P(LessonMoves, AreTheMovesThatKillTheKindInARun) {
    const MovesRow& row = GetParam();
    const TutorialGuide::Moves moves = TutorialGuide::MovesFor(row.tag);
    EXPECT_EQ(moves.first, row.first);
    EXPECT_EQ(moves.second, row.second);
}

// The order within a row matters: the ghoul wants an attack and then a parry, the shield skeleton
// the reverse. The squid and the shark need the same move twice, which differs from a single move
// with an empty second.
INSTANTIATE_TEST_SUITE_P(Tutorial, LessonMoves,
                         testing::Values(MovesRow{"skeleton", "Enemy", Move::Attack, std::nullopt},
                                         MovesRow{"arrow", "Projectile1", Move::Parry, std::nullopt},
                                         MovesRow{"ghoul", "Projectile2", Move::Attack, Move::Parry},
                                         MovesRow{"shield_skeleton", "ShieldEnemy", Move::Parry, Move::Attack},
                                         MovesRow{"squid", "FleshDemon", Move::Attack, Move::Attack},
                                         MovesRow{"shark", "Shark", Move::Parry, Move::Parry}),
                         testsupport::RowName{});

// Call it only once a scene that holds a guide is loaded, as the result of the search is
// dereferenced directly.
TutorialGuide& Guide(Game& game) { return *game.world.FindObjectOfType<TutorialGuide>(); }

// Runs the game until the guide wants an answer and the player is also able to act. Both matter,
// because the tests press a button right afterwards. Callers assert the result, so a lesson that
// never gets this far fails there and not in a later check.
bool Answering(Game& game) {
    return game.RunUntil([&game] { return Guide(game).phase() == Phase::Answering && game.Controller().CanAct(); });
}

// The visitor returns false once it has a match. The result stays null when no active object has
// the tag, so the tests assert on it before they use it.
const engine::GameObject* Skeleton(Game& game) {
    const engine::GameObject* found = nullptr;
    game.world.VisitActive([&found](engine::GameObject& object) {
        if (object.tag == "Enemy") found = &object;
        return found == nullptr;
    });
    return found;
}

// Twenty seconds pass without any input. The skeleton must still stand exactly at holdX, with
// health at 2 and the same step asking for the same move, so waiting neither hurts the player nor
// moves the lesson on.
TEST(TutorialGuide, TheSkeletonWaitsInReachForAsLongAsItTakes) {
    Game game;
    game.Load(game::BuildIndex(game::Scene::Tutorial));
    ASSERT_TRUE(Answering(game));
    game.RealSeconds(20.0);
    ASSERT_NE(Skeleton(game), nullptr);
    EXPECT_FLOAT_EQ(Skeleton(game)->Position().x, Guide(game).holdX);
    EXPECT_EQ(game.Controller().health, 2);
    EXPECT_EQ(Guide(game).StepName(), "skeleton");
    EXPECT_EQ(Guide(game).Expected(), Move::Attack);
    EXPECT_NE(Guide(game).promptText->text.find("tap ATTACK"), std::string::npos) << Guide(game).promptText->text;
}

// The card asks for the move from the first frame in which a move would meet the
// enemy, before it is held in front of the pirate, and names the key the player chose.
TEST(TutorialGuide, TheCardAsksForTheMoveAsSoonAsTheEnemyIsInReach) {
    Game game;
    // The key is rebound before the scene loads, so the prompt has to pick up Q instead of the
    // default key.
    game.world.input().bindings.Slot(engine::BoundAction::Attack, false) = 'Q';
    game.Load(game::BuildIndex(game::Scene::Tutorial));
    const engine::GameObject& character = *game.Controller().playerCharacter;
    // Stops at the first frame in which a ray of the controller's own reach, cast to the right
    // from the pirate, hits something. That ties the prompt to the distance at which a move can
    // really land.
    ASSERT_TRUE(game.RunUntil([&game, &character] {
        return game.world.RayCast(character.Position(), {1.0f, 0.0f}, game::PlayerController::kReach).has_value();
    }));
    ASSERT_NE(Skeleton(game), nullptr);
    // The enemy comes from the right, so an x greater than holdX means it hasn't reached its
    // holding place yet.
    EXPECT_GT(Skeleton(game)->Position().x, Guide(game).holdX) << "still on its way";
    EXPECT_EQ(Guide(game).phase(), Phase::Answering);
    EXPECT_EQ(Guide(game).promptText->text, "Now tap ATTACK (or press Q)!");
}

TEST(TutorialGuide, AWrongMoveIsExplainedAndTheStepWaitsForTheRightOne) {
    Game game;
    game.Load(game::BuildIndex(game::Scene::Tutorial));
    ASSERT_TRUE(Answering(game));

    // A parry is wrong here because the skeleton's only move is an attack. One frame is enough for
    // the guide to notice it and change phase.
    game.Controller().BlockButton();
    game.Frames(1);
    EXPECT_EQ(Guide(game).phase(), Phase::Explaining);
    EXPECT_NE(Guide(game).promptText->text.find("A PARRY can't beat it"), std::string::npos)
        << Guide(game).promptText->text;
    // Three seconds outlast the explanation. The guide must then be back in Answering on the same
    // step, with neither health nor score changed by the mistake.
    game.RealSeconds(3.0);
    EXPECT_EQ(game.Controller().health, 2);
    EXPECT_EQ(game.State().score, 0);
    EXPECT_EQ(Guide(game).StepName(), "skeleton");
    EXPECT_EQ(Guide(game).phase(), Phase::Answering);

    // The same step now gets its right move, which shows that the earlier mistake left nothing
    // behind that blocks progress to the arrow.
    game.Controller().AttackButton();
    game.Frames(1);
    EXPECT_EQ(Guide(game).phase(), Phase::Praising);
    ASSERT_TRUE(game.RunUntil([&game] { return Guide(game).StepName() == "arrow"; }, 3.0));
    EXPECT_EQ(Guide(game).Expected(), Move::Parry);
}

TEST(TutorialGuide, ASwingBeforeTheEnemyIsNearIsCalledTooSoon) {
    Game game;
    game.Load(game::BuildIndex(game::Scene::Tutorial));
    // After 0.6 s the skeleton is still on its way. The phase is asserted before the swing, so a
    // change in the scene's timing shows up here and not as a wrong prompt below.
    game.RealSeconds(0.6);
    ASSERT_EQ(Guide(game).phase(), Phase::Approaching);
    game.Controller().AttackButton();
    game.Frames(1);
    EXPECT_EQ(Guide(game).phase(), Phase::Explaining);
    EXPECT_NE(Guide(game).promptText->text.find("Too soon"), std::string::npos) << Guide(game).promptText->text;
}

TEST(TutorialGuide, AStaggerLeftToRunOutAsksForBothMovesAgain) {
    Game game;
    game.Load(game::BuildIndex(game::Scene::Tutorial2));
    ASSERT_TRUE(Answering(game));
    ASSERT_EQ(Guide(game).StepName(), "ghoul");
    // The ghoul takes two moves, so this attack is only the first half and Expected turns to the
    // parry. Letting 1.5 s go by without one puts Expected back to the attack: the pair starts
    // over, and health stays at 2.
    game.Controller().AttackButton();
    game.Frames(1);
    EXPECT_EQ(Guide(game).Expected(), Move::Parry);
    game.RealSeconds(1.5);
    EXPECT_EQ(Guide(game).Expected(), Move::Attack);
    EXPECT_NE(Guide(game).promptText->text.find("Too slow"), std::string::npos) << Guide(game).promptText->text;
    EXPECT_EQ(game.Controller().health, 2);
}

// The note and the skeleton's own markers follow one rule: the setting, and the
// retirement count of the table of kinds.
TEST(TutorialGuide, TheMarkerNoteShowsOnlyWhileTheEnemyHangsItsMarkers) {
    constexpr int kRetire = game::MarkerRules::kRetireAfterKills;
    struct Case {
        const char* name;
        int markersOn;
        int skeletonKills;
        bool shown;
    };
    // The last two rows sit on either side of the limit: exactly kRetire kills still show the
    // markers, and kRetire + 1 hides them. The second row has no kills, so only the setting can
    // hide them there.
    const Case cases[] = {
        {"markers on", 1, 0, true},
        {"markers off in the options", 0, 0, false},
        {"as many skeletons beaten as retire the markers", 1, kRetire, true},
        {"one more than that", 1, kRetire + 1, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case gets a game of its own. The setting and the kill count are both in place
        // before the scene loads, so the note and the markers start from the same values.
        Game game({{"TutorialMarkers_ON", testCase.markersOn}});
        game.State().basic_Killed = testCase.skeletonKills;
        game.Load(game::BuildIndex(game::Scene::Tutorial));
        ASSERT_TRUE(Answering(game));
        EXPECT_EQ(Guide(game).markerNote->activeInHierarchy(), testCase.shown);
        ASSERT_NE(Skeleton(game), nullptr);
        EXPECT_EQ(Skeleton(game)->Child(0).activeSelf(), testCase.shown) << "the skeleton's own markers";
    }
}

}  // namespace
