/*
 * Checks what the state hash depends on: equal runs must agree, while another seed, one more
 * frame, a draw from the game's random stream or a change of gold must alter it. Each run gets its
 * own services and world, so nothing carries over between hashes.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "app/StateHash.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/engine/World.h"
#include "state/GameManager.h"
#include "support/EnterGameScene.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// The hash of a game scene after `frames` frames from seed `seed`.
std::uint64_t HashAfter(std::uint64_t seed, int frames) {
    platform::ScopedServices services(seed);
    engine::World world;
    testsupport::EnterGameScene(world, services.store());
    for (int frame = 0; frame < frames; ++frame) world.Step(kStep);
    return app::StateHash(world);
}

TEST(StateHash, TheSameRunHashesAlikeAndAnotherSeedOrFrameDoesNot) {
    const std::uint64_t run = HashAfter(4, 300);
    EXPECT_EQ(HashAfter(4, 300), run);
    EXPECT_NE(HashAfter(5, 300), run);
    EXPECT_NE(HashAfter(4, 301), run) << "the enemies walked on";
}

TEST(StateHash, SeesTheGameStateAndTheGameStreamButNotTheCosmeticStream) {
    platform::ScopedServices services(4);
    engine::World world;
    testsupport::EnterGameScene(world, services.store());
    for (int frame = 0; frame < 120; ++frame) world.Step(kStep);
    const std::uint64_t before = app::StateHash(world);

    // Advances the cosmetic stream alone, with no step between the two hashes, so a difference
    // could come from nothing else.
    platform::Services::CosmeticRandom().Next();
    EXPECT_EQ(app::StateHash(world), before) << "effects never change the run";

    platform::Services::GameRandom().Next();
    const std::uint64_t drawn = app::StateHash(world);
    EXPECT_NE(drawn, before) << "the game's stream moved on";

    // Compared with drawn, not before: the hash already differs from before because of the draw,
    // which would hide a gold value left out.
    ++game::GameManager::Instance->gold;
    EXPECT_NE(app::StateHash(world), drawn);
}

}  // namespace
