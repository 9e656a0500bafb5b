/*
 * Follows a dropped coin from the roll at an enemy's death to its disappearance. A field with a
 * pool of two coins and a motionless skeleton is set up, the seed fixes what the first roll will
 * be, and the skeleton's death is called directly. A drop adds 2 gold, saves the new total, plays
 * the sound and switches on a pooled coin, whose rise and end are then stepped frame by frame,
 * also with game time stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/GameScene.h"
#include "enemies/Coin.h"
#include "enemies/Enemy1.h"
#include "spawning/ObjectPooler.h"
#include "support/FieldFixture.h"
#include "support/NamedRows.h"

namespace {

using testsupport::PrintTo;

using field::Field;

constexpr engine::Vec2 kSkeletonAt{0.5f, -1.0f};

// A field with a coin pool and one skeleton standing still, ready to be killed.
struct GoldField {
    // Declared first so that it is destroyed last; the two pointers below refer to objects in its
    // world.
    Field field;
    game::ObjectPooler* pooler = nullptr;
    engine::GameObject* skeleton = nullptr;

    explicit GoldField(unsigned long long seed) : field(seed) {
        pooler = &field.world.CreateObject("ObjectPooler").Add<game::ObjectPooler>();
        // Filled in before the first step, which is when the pool dictionary gets built from this
        // list.
        pooler->pools = {{"Coin", &content::CoinTemplate(), 2}};
        field.state->baseMovementSpeed = 0.0f;
        skeleton = &field.world.Instantiate(content::SkeletonTemplate());
        skeleton->SetPosition(kSkeletonAt);
        field.Step();  // the pool is built, the skeleton has found it
    }

    engine::GameObject* ActiveCoin() {
        // The bound is the pool size given in the constructor; the two have to change together.
        for (std::size_t index = 0; index < 2; ++index) {
            engine::GameObject* coin = pooler->poolDictionary.at("Coin").At(index);
            if (coin->activeSelf()) return coin;
        }
        return nullptr;
    }
};

struct RollCase {
    const char* name;
    int roll;
    bool drops;
};

class GoldRoll : public ::testing::TestWithParam<RollCase> {};

TEST_P(GoldRoll, DropsBelowTheChance) {
    const RollCase& row = GetParam();
    // The skeleton's roll must be the first draw from this seed, so nothing in the setup may use
    // up a random number.
    GoldField gold(field::SeedWhoseFirstDrawIs(row.roll, 100));
    gold.field.state->gold = 10;
    gold.skeleton->Get<game::Enemy1>()->Death();

    EXPECT_EQ(gold.field.state->gold, row.drops ? 12 : 10);
    // The total is saved only when gold drops; -1 stands for a key that was never written.
    EXPECT_EQ(gold.field.store().Find("gold").value_or(-1), row.drops ? 12 : -1);
    EXPECT_EQ(gold.field.audio.Plays("Coin"), row.drops ? 1 : 0);
    engine::GameObject* coin = gold.ActiveCoin();
    ASSERT_EQ(coin != nullptr, row.drops);
    if (coin != nullptr) {
        EXPECT_EQ(coin->Position(), kSkeletonAt) << "where the enemy stood";
    }
}

// 58 drops and 59 does not: a new field's chance is 59 in 100, and the roll has to be strictly
// below it.
INSTANTIATE_TEST_SUITE_P(Gold, GoldRoll,
                         ::testing::Values(RollCase{"roll_58_drops", 58, true}, RollCase{"roll_59_does_not", 59, false},
                                           RollCase{"roll_0_drops", 0, true}),
                         testsupport::RowName{});

TEST(Gold, CoinRisesSlowsAndVanishesAfterOneSecondWithItsSound) {
    GoldField gold(field::SeedWhoseFirstDrawIs(0, 100));
    gold.skeleton->Get<game::Enemy1>()->Death();
    engine::GameObject* coin = gold.ActiveCoin();
    ASSERT_NE(coin, nullptr);

    // One frame short of the coin's 60, so its height is read just before it vanishes.
    gold.field.Step(59);
    ASSERT_TRUE(coin->activeSelf());
    const float rise = coin->Position().y - kSkeletonAt.y;
    EXPECT_NEAR(rise, 2.45f, 0.05f) << "about 2.5 units above the drop, nearly stopped";
    EXPECT_EQ(std::count(gold.field.audio.journal.begin(), gold.field.audio.journal.end(), "stop Coin"), 0);
    gold.field.Step();
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(std::count(gold.field.audio.journal.begin(), gold.field.audio.journal.end(), "stop Coin"), 1);
}

TEST(Gold, CoinHangsStillWhileTimeIsStopped) {
    GoldField gold(field::SeedWhoseFirstDrawIs(0, 100));
    gold.skeleton->Get<game::Enemy1>()->Death();
    engine::GameObject* coin = gold.ActiveCoin();
    ASSERT_NE(coin, nullptr);
    gold.field.Step(30);
    gold.field.world.SetTimeScale(0.0);
    gold.field.Step();  // the frame that begins at scale 0
    const float y = coin->Position().y;
    gold.field.Step(200);
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(coin->Position().y, y);
    gold.field.world.SetTimeScale(1.0);
    // 30 frames before the stop and 30 after it make the full second; the frames at scale 0 add
    // nothing.
    gold.field.Step(29);
    EXPECT_TRUE(coin->activeSelf());
    gold.field.Step();
    EXPECT_FALSE(coin->activeSelf()) << "after a second of game time in all";
}

TEST(Gold, CoinStaysOutOfThePlayersRay) {
    Field field;
    auto& coin = field.world.Instantiate(content::CoinTemplate());
    EXPECT_EQ(coin.layer, engine::Layer::IgnoreRaycast);
}

}  // namespace
