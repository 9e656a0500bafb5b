/*
 * Records how the camera's height changes frame by frame while a shake runs, and checks the sizes,
 * timing and end of its moves. The shake comes from the camera's component but runs as a sequence
 * of the player's object, so it stops when that object is switched off. The score at the start of
 * a shake selects its strength; a shake is eight moves, up and down in pairs that cancel, three
 * frames apart. With reduced motion the same time passes without a move.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Services.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/World.h"
#include "presentation/CameraShake.h"
#include "state/GameManager.h"

namespace {

using game::CameraShake;
using game::GameManager;

constexpr double kStep = 1.0 / 60.0;
constexpr int kFramesPerShakeStep = 3;  // 0.05 s at 60 frames a second

// The player's side of a hit: it starts the shake under its own object.
class Hitter final : public engine::Behaviour {
public:
    CameraShake* camera = nullptr;
    void Hit() { StartSequence("CamShake", camera->CamShake()); }
};

struct ShakeWorld {
    // Declared before the world, so the services exist while the scene is built and are destroyed
    // after the world.
    platform::ScopedServices services{3};
    engine::World world;
    engine::GameObject* camera = nullptr;
    Hitter* player = nullptr;

    ShakeWorld() {
        world.RegisterScene(1, "Game", [this](engine::World& scene) {
            scene.CreateObject("GameManager").Add<GameManager>();
            camera = &scene.CreateObject("Main Camera");
            // Starts away from zero, so a shake that set the height instead of adding to it would
            // fail the tests.
            camera->localPosition = {0.0f, 0.5f};
            auto& shake = camera->Add<CameraShake>();
            player = &scene.CreateObject("PlayerController").Add<Hitter>();
            player->camera = &shake;
        });
        world.LoadSceneNow(1);
    }
    GameManager& state() { return *GameManager::Instance; }

    // Every change of the camera's height over `frames` frames, including the move
    // made at the start, and the frames at which they happened (0: the start call).
    struct Move {
        int frame;
        float distance;
    };
    // The sequence runs up to its first wait inside Hit, so the first move is seen before a frame
    // has passed and is recorded as frame 0. Heights are compared exactly: the smallest change
    // counts, and two moves that cancel within one frame would go unseen.
    std::vector<Move> HitAndRecord(int frames) {
        std::vector<Move> moves;
        float last = camera->localPosition.y;
        player->Hit();
        if (camera->localPosition.y != last) moves.push_back({0, camera->localPosition.y - last});
        last = camera->localPosition.y;
        for (int frame = 1; frame <= frames; ++frame) {
            world.Step(kStep);
            if (camera->localPosition.y != last) moves.push_back({frame, camera->localPosition.y - last});
            last = camera->localPosition.y;
        }
        return moves;
    }
};

TEST(CameraShake, AtScoreZeroTheCameraBouncesThroughTheLowestBand) {
    ShakeWorld scene;
    scene.state().score = 0;
    const float place = scene.camera->localPosition.y;
    const auto moves = scene.HitAndRecord(30);

    // Four pairs whose sizes are 8, 3, 2 and 1 eighths of 0.05, so the sum is zero. The move at
    // index 7, the last, falls on frame 21.
    const float expected[] = {0.05f, -0.05f, 0.01875f, -0.01875f, 0.0125f, -0.0125f, 0.00625f, -0.00625f};
    ASSERT_EQ(moves.size(), std::size(expected));
    for (std::size_t index = 0; index < moves.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(moves[index].frame, static_cast<int>(index) * kFramesPerShakeStep);
        EXPECT_NEAR(moves[index].distance, expected[index], 1e-6f);
    }
    EXPECT_NEAR(scene.camera->localPosition.y, place, 1e-6f);
    EXPECT_EQ(scene.camera->localPosition.x, 0.0f);
}

TEST(CameraShake, TheScoreWhenTheShakeStartsPicksTheBand) {
    struct Case {
        int score;
        float firstStep;
        float lastStep;
    };
    // Scores stand at both ends of a band, with edges at 10, 20, 30 and 40; 250 shows no stronger
    // band above. The first steps equal 0.4 divided by 8, 7, 6, 5 and 4, and a last step is an
    // eighth of its first, as with 0.1 and 0.0125.
    const Case cases[] = {
        {0, 0.05f, 0.00625f},
        {9, 0.05f, 0.00625f},
        {10, 0.057142857f, 0.007142857f},
        {19, 0.057142857f, 0.007142857f},
        {20, 0.06666667f, 0.008333334f},
        {29, 0.06666667f, 0.008333334f},
        {30, 0.08f, 0.01f},
        {39, 0.08f, 0.01f},
        {40, 0.1f, 0.0125f},
        {250, 0.1f, 0.0125f},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.score);
        ShakeWorld scene;
        scene.state().score = row.score;
        const auto moves = scene.HitAndRecord(30);
        ASSERT_EQ(moves.size(), 8u);
        EXPECT_NEAR(moves.front().distance, row.firstStep, 1e-6f);
        EXPECT_NEAR(moves[6].distance, row.lastStep, 1e-6f);
        EXPECT_FALSE(scene.player->IsSequenceRunning("CamShake"));
    }
}

TEST(CameraShake, RunsOnRealTimeAndEndsAfterFourTenthsOfASecond) {
    ShakeWorld scene;
    scene.world.SetTimeScale(0.0);  // the fatal hit has just stopped the game
    scene.player->Hit();
    // Eight steps of three frames make 24: still running after 23 frames, over after the 24th,
    // though scaled time stands still.
    for (int frame = 1; frame < 24; ++frame) {
        scene.world.Step(kStep);
        ASSERT_TRUE(scene.player->IsSequenceRunning("CamShake")) << "frame " << frame;
    }
    scene.world.Step(kStep);
    EXPECT_FALSE(scene.player->IsSequenceRunning("CamShake"));
}

TEST(CameraShake, ARisingScoreDuringTheShakeDoesNotAddAnotherBand) {
    ShakeWorld scene;
    scene.state().score = 29;
    scene.player->Hit();
    // After five frames the moves of frames 0 and 3 are done and the one of frame 6 is next, so
    // the score crosses its edge at 30 in the middle of the shake.
    for (int frame = 0; frame < 5; ++frame) scene.world.Step(kStep);
    scene.state().score = 30;

    std::vector<float> heights;
    float last = scene.camera->localPosition.y;
    // Nineteen of these frames finish the shake; the rest would show the start of another.
    for (int frame = 0; frame < 40; ++frame) {
        scene.world.Step(kStep);
        if (scene.camera->localPosition.y != last) heights.push_back(scene.camera->localPosition.y - last);
        last = scene.camera->localPosition.y;
    }
    // Moves 3 to 8 of band 3 remain; nothing of band 2 follows.
    const float expected[] = {0.025f, -0.025f, 0.016666668f, -0.016666668f, 0.008333334f, -0.008333334f};
    ASSERT_EQ(heights.size(), std::size(expected));
    for (std::size_t index = 0; index < heights.size(); ++index) EXPECT_NEAR(heights[index], expected[index], 1e-6f);
}

TEST(CameraShake, OverlappingShakesAddUpAndLeaveTheCameraInPlace) {
    ShakeWorld scene;
    scene.state().score = 45;
    const float place = scene.camera->localPosition.y;
    scene.player->Hit();
    for (int frame = 0; frame < 12; ++frame) scene.world.Step(kStep);  // 0.2 s: the next action
    scene.player->Hit();
    // On frame 12 the first shake makes its fifth move, a quarter of 0.1 upward after two
    // cancelled pairs, and the second begins with its full 0.1 on top.
    EXPECT_NEAR(scene.camera->localPosition.y, place + 0.025f + 0.1f, 1e-6f);
    for (int frame = 0; frame < 40; ++frame) scene.world.Step(kStep);
    EXPECT_NEAR(scene.camera->localPosition.y, place, 1e-6f);
}

TEST(CameraShake, StopsWithItsCallerAndMakesNoFurtherMoves) {
    ShakeWorld scene;
    scene.player->Hit();  // up 0.05 at once
    const float raised = scene.camera->localPosition.y;
    scene.player->gameObject().SetActive(false);
    for (int frame = 0; frame < 30; ++frame) scene.world.Step(kStep);
    EXPECT_EQ(scene.camera->localPosition.y, raised);
}

}  // namespace

// With reduced motion the view stays still, yet the shake runs its eight steps over
// the same 0.4 s, so that the run's timed sequences are those of a shaking view.
TEST(CameraShake, WithReducedMotionTheCameraStaysStillForTheSameTime) {
    ShakeWorld scene;
    scene.state().settings.reduceMotion = true;
    const std::size_t before = scene.world.sequences().RunningCount();
    // Stops one frame before the 24th, so the shake can be seen still running and then gone after
    // a single step.
    EXPECT_TRUE(scene.HitAndRecord(23).empty());
    EXPECT_EQ(scene.world.sequences().RunningCount(), before + 1) << "the shake ended early";
    scene.world.Step(kStep);
    EXPECT_EQ(scene.world.sequences().RunningCount(), before) << "the shake outlived its 0.4 s";
    EXPECT_EQ(scene.camera->localPosition.y, 0.5f);
}
