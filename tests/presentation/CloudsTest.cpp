/*
 * Checks that a cloud drifts left with game time, and that reaching the left edge puts it back at
 * a fixed point on the right. Each case places a cloud, sets its speed and steps the world a known
 * number of frames. Positions are local to the cloud's parent, which matters as soon as the
 * scenery itself is moved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/World.h"
#include "presentation/Clouds.h"

namespace {

using game::Clouds;

constexpr double kStep = 1.0 / 60.0;
constexpr float kEdge = -4.1f;

struct Sky {
    engine::World world;
    engine::GameObject& cloud = world.CreateObject("Cloud");
    Clouds& drift = cloud.Add<Clouds>();

    Sky(engine::Vec2 start, float moveSpeed) {
        cloud.localPosition = start;
        drift.moveSpeed = moveSpeed;
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) world.Step(kStep);
    }
};

// The start from which one frame's drift at `moveSpeed` lands exactly on `target`.
float StartLandingOn(float target, float moveSpeed) {
    // The subtraction rounds, so target + move may miss the target by a hair when the move is
    // taken off again. The loop nudges the start by one representable float at a time, up if it
    // lands too low and down otherwise. It gives up after 64 tries, so a caller that needs an
    // exact landing has to check the result.
    const float move = moveSpeed * static_cast<float>(kStep);
    float start = target + move;
    for (int tries = 0; tries < 64 && start - move != target; ++tries) {
        start = std::nextafter(start, start - move < target ? std::numeric_limits<float>::infinity()
                                                            : -std::numeric_limits<float>::infinity());
    }
    return start;
}

TEST(Clouds, WrapAtTheLeftEdgePoint) {
    struct Case {
        const char* name;
        engine::Vec2 start;
        float moveSpeed;
        int frames;
        engine::Vec2 expected;
    };
    const float onEdge = StartLandingOn(kEdge, 1.0f);
    // Without an exact landing the first case would no longer test the edge value itself, only a
    // point beside it.
    ASSERT_EQ(onEdge - 1.0f * static_cast<float>(kStep), kEdge);
    const float justShort = StartLandingOn(-4.09f, 1.0f);
    const float frame = static_cast<float>(kStep);
    // A frame at speed 1 moves a cloud by about 0.0167. From -4.09 that gives -4.1067, past the
    // edge, so the wrap comes one frame later. The case of three frames wraps in its first and
    // drifts for the other two.
    const Case cases[] = {
        {"lands exactly on -4.1 and wraps in that frame", {onEdge, 1.0f}, 1.0f, 1, {5.77f, -2.0f}},
        {"standing still on -4.1 wraps", {kEdge, 0.5f}, 0.0f, 1, {5.77f, -2.0f}},
        {"lands on -4.09: not yet", {justShort, 1.0f}, 1.0f, 1, {-4.09f, 1.0f}},
        {"lands on -4.09: wraps in the next frame", {justShort, 1.0f}, 1.0f, 2, {5.77f, -2.0f}},
        {"a high cloud comes back at -2", {-4.08f, 3.0f}, 3.0f, 1, {5.77f, -2.0f}},
        {"drifts on after its wrap", {-4.09f, 3.0f}, 1.0f, 3, {5.77f - 2.0f * frame, -2.0f}},
        {"far from the edge it only drifts", {2.0f, 1.0f}, 2.0f, 60, {0.0f, 1.0f}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Sky sky(row.start, row.moveSpeed);
        sky.Frames(row.frames);
        // The tolerance on x absorbs the rounding that builds up over as many as 60 steps.
        EXPECT_NEAR(sky.cloud.localPosition.x, row.expected.x, 1e-4f);
        EXPECT_FLOAT_EQ(sky.cloud.localPosition.y, row.expected.y);
    }
}

TEST(Clouds, StandStillWhileTheGameIsStopped) {
    Sky sky({1.0f, 2.0f}, 4.0f);
    sky.world.SetTimeScale(0.0);
    sky.Frames(30);
    EXPECT_EQ(sky.cloud.localPosition.x, 1.0f);
    sky.world.SetTimeScale(1.0);
    sky.Frames(30);
    // Half a second at speed 4 covers 2 units, from 1 to -1; the stopped frames must not be made
    // up for.
    EXPECT_NEAR(sky.cloud.localPosition.x, -1.0f, 1e-4f);
}

TEST(Clouds, WrapInTheirParentsFrame) {
    // Clouds hang under a scenery object: the edge and the wrap point are local.
    engine::World world;
    auto& scenery = world.CreateObject("Scenery");
    scenery.localPosition = {10.0f, 0.0f};
    auto& cloud = world.CreateObject("Cloud", &scenery);
    cloud.localPosition = {-4.05f, 1.0f};
    cloud.Add<Clouds>().moveSpeed = 6.0f;
    // The step takes the local x from -4.05 to -4.15, past the edge, while the world x is still
    // 5.85. A comparison in world space would not wrap this cloud.
    world.Step(kStep);
    EXPECT_FLOAT_EQ(cloud.localPosition.x, 5.77f);
    EXPECT_FLOAT_EQ(cloud.localPosition.y, -2.0f);
}

}  // namespace
