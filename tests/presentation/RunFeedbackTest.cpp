/*
 * Enters the game scene and checks what the player sees of a run: hearts, the red flash and the
 * view's shake after a loss, the drawing order and markers of enemies, and the counted score of
 * the death panel. Tests write a health value, an enemy's place or a visibility directly and read
 * the resulting images and sprites. Hearts, order and marker places are read after a frame has
 * brought them up to date, whereas hiding a body takes its weapon or markers away at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Services.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "player/PlayerController.h"
#include "presentation/DeathPanelDisplay.h"
#include "presentation/EnemyReadability.h"
#include "presentation/RunFeedback.h"
#include "spawning/ObjectPooler.h"
#include "state/GameManager.h"
#include "support/EnterGameScene.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

struct LiveRun : testsupport::GameSceneRun {
    game::RunFeedback* feedback = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* character = nullptr;

    // The base has entered the scene by the time this body runs, so its objects can be looked up
    // once and kept for the test.
    LiveRun() : GameSceneRun(7) {
        feedback = world.FindObjectOfType<game::RunFeedback>();
        camera = world.Find("Main Camera");
        character = world.FindWithTag("Player");
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) world.Step(kStep);
    }
    int FullHearts() const {
        // A heart counts as full when it shows the same recipe as fullHeart; whether it is enabled
        // plays no part, which is why the first test checks that separately.
        return static_cast<int>(
            std::count_if(feedback->hearts.begin(), feedback->hearts.end(),
                          [&](const engine::Image* heart) { return heart->recipe == feedback->fullHeart; }));
    }
    // An enemy of the pool `tag`, switched on at world x on the character's line.
    engine::GameObject& Enemy(const char* tag, float x) {
        auto* pooler = world.FindObjectOfType<game::ObjectPooler>();
        return *pooler->SpawnFromPool(tag, {x, -1.0f}, 0.0f);
    }
};

TEST(RunFeedback, ALostPointEmptiesAHeartFlashesTheCharacterAndShakesTheView) {
    LiveRun run;
    ASSERT_NE(run.feedback, nullptr);
    ASSERT_NE(run.character, nullptr);
    // One frame first, so that the hearts show the starting health and the loss below is a change
    // from it.
    run.Frames(1);
    EXPECT_EQ(run.FullHearts(), 2);
    for (const engine::Image* heart : run.feedback->hearts) EXPECT_TRUE(heart->enabled()) << "two points, two hearts";
    const float restY = run.camera->localPosition.y;
    auto* body = run.character->Get<engine::Sprite>();

    // Health is simply overwritten: the feedback notices the lower value on the next frame,
    // without a hit or a call.
    run.controller->health = 1;
    run.Frames(1);
    EXPECT_EQ(run.FullHearts(), 1);
    EXPECT_LT(body->tint.g, 0.5f) << "the character flashes red";
    EXPECT_NE(run.camera->localPosition.y, restY) << "the view shakes";
    // Forty frames are about 0.67 s, past the end of both the flash and the shake.
    run.Frames(40);
    EXPECT_EQ(body->tint, engine::Color::White());
    EXPECT_NEAR(run.camera->localPosition.y, restY, 1e-5f) << "a finished shake leaves the view where it was";

    // A continue brings a point back: no flash for a rise.
    run.controller->health = 0;
    // The drop to 0 is a loss too; any flash of its own must fade before the rise, or its red
    // would be taken for a new one.
    run.Frames(40);
    EXPECT_EQ(run.FullHearts(), 0);
    run.controller->health = 1;
    run.Frames(1);
    EXPECT_EQ(run.FullHearts(), 1);
    EXPECT_EQ(body->tint, engine::Color::White());
}

// Reduced motion: no red flash and no shake; the heart just emptied swells for the
// flash's time instead, and the run's timed sequences last as long as they would.
TEST(RunFeedback, WithReducedMotionTheLostHeartSwellsAndNothingFlashesOrShakes) {
    LiveRun run;
    game::GameManager::Instance->settings.reduceMotion = true;
    run.Frames(1);
    const float restY = run.camera->localPosition.y;
    auto* body = run.character->Get<engine::Sprite>();
    // Going from two points to one empties the second heart, so index 1 is the one that swells.
    engine::GameObject& lost = run.feedback->hearts[1]->gameObject();
    const engine::Vec2 size = lost.localScale;
    const std::size_t sequences = run.world.sequences().RunningCount();

    run.controller->health = 1;
    run.Frames(1);
    EXPECT_EQ(run.FullHearts(), 1);
    EXPECT_EQ(body->tint, engine::Color::White()) << "no flash";
    EXPECT_EQ(run.camera->localPosition.y, restY) << "no shake";
    EXPECT_GT(lost.localScale.x, size.x) << "the emptied heart swells";
    EXPECT_EQ(run.world.sequences().RunningCount(), sequences + 2) << "the flash's and the shake's time still pass";
    run.Frames(40);
    EXPECT_EQ(lost.localScale.x, size.x);
    EXPECT_EQ(run.camera->localPosition.y, restY);
}

TEST(RunFeedback, TheWeaponVanishesWithTheCharacter) {
    LiveRun run;
    run.Frames(1);
    auto* body = run.character->Get<engine::Sprite>();
    // The weapon is reached by position, as the second child; a child put in ahead of it would
    // change what is tested.
    const engine::Sprite* weapon = run.character->Child(1).Get<engine::Sprite>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_TRUE(weapon->Shown());
    body->SetVisible(false);
    EXPECT_FALSE(weapon->Shown());
}

TEST(EnemyReadability, TheNearerEnemyIsDrawnOverTheOneBehindIt) {
    LiveRun run;
    // Spawned far, near, middle, so neither the order of spawning nor its reverse could give the
    // drawing order expected below: 1.0 under 0.8 under 0.6.
    engine::GameObject& behind = run.Enemy("FleshDemon", 1.0f);
    engine::GameObject& nearer = run.Enemy("FleshDemon", 0.6f);
    engine::GameObject& ghoul = run.Enemy("Arrow2", 0.8f);
    run.Frames(1);
    const int behindOrder = behind.Get<engine::Sprite>()->order;
    const int ghoulOrder = ghoul.Get<engine::Sprite>()->order;
    const int nearerOrder = nearer.Get<engine::Sprite>()->order;
    EXPECT_LT(behindOrder, ghoulOrder);
    EXPECT_LT(ghoulOrder, nearerOrder);
    // The ghoul's claws stay with its body, under the squid in front of it.
    const int clawsOrder = ghoul.FindChild("Claws")->Get<engine::Sprite>()->order;
    EXPECT_GT(clawsOrder, ghoulOrder);
    EXPECT_LT(clawsOrder, nearerOrder);
}

TEST(EnemyReadability, MarkersStayInsideTheViewAndGoWithTheBody) {
    LiveRun run;
    game::GameManager::Instance->tutorialMarkersenabled = 1;
    engine::GameObject& shark = run.Enemy("Shark", 2.7f);
    engine::GameObject& markers = shark.Child(0);
    markers.SetActive(true);
    run.Frames(1);
    const engine::ScreenSize screen = run.world.screen();
    // The view is centred on x 0 and its right edge moves out as the screen gets wider: 1080 by
    // 1920 would give 5 * 0.5625 = 2.8125.
    const float viewRight = 5.0f * static_cast<float>(screen.width) / static_cast<float>(screen.height);
    auto* readability = shark.Get<game::EnemyReadability>();
    EXPECT_LE(markers.Position().x + readability->markerHalfWidth, viewRight) << "the right icon is not cut off";

    // The dying blink hides the body: the markers go with it.
    const engine::Sprite* icon = markers.FindChild("MarkerIcon2")->Get<engine::Sprite>();
    EXPECT_TRUE(icon->Shown());
    // Shown is asked again with no frame between, so the markers must follow the body's visibility
    // directly.
    shark.Get<engine::Sprite>()->SetVisible(false);
    EXPECT_FALSE(icon->Shown());
    shark.Get<engine::Sprite>()->SetVisible(true);

    // Past the character its hit has landed: no markers, and a faded body.
    shark.localPosition.x = run.character->Position().x - 0.5f;
    run.Frames(1);
    EXPECT_FALSE(icon->Shown());
    EXPECT_LT(shark.Get<engine::Sprite>()->tint.a, 1.0f);
    // Switched on again, as the pool hands it out, it reads as new.
    shark.SetActive(false);
    // No frame runs after this, so alpha and markers have to be reset by the switching off and on
    // itself.
    shark.SetActive(true);
    EXPECT_TRUE(icon->Shown());
    EXPECT_EQ(shark.Get<engine::Sprite>()->tint.a, 1.0f);
}

// The view's right edge follows the field's shape the frame it changes, whichever way
// it is given (a headless screen, or a window laid out around the field): the
// markers of an enemy at the edge are pulled in to the new edge at once.
TEST(EnemyReadability, MarkersFollowTheViewEdgeWhenTheFieldChangesShape) {
    LiveRun run;
    game::GameManager::Instance->tutorialMarkersenabled = 1;
    engine::GameObject& shark = run.Enemy("Shark", 2.0f);
    engine::GameObject& markers = shark.Child(0);
    markers.SetActive(true);
    const auto* readability = shark.Get<game::EnemyReadability>();
    run.world.SetTimeScale(0.0);  // play stopped: the shark stays where it is put
    struct Row {
        const char* name;
        int width;
        int height;
        bool asWindow;
    };
    // At a height of 1920 the edges are 2.34375, 1.875, 3.125 and 2.8125, so the view both shrinks
    // and grows, and the two ways of setting it take turns.
    const Row rows[] = {
        {"a narrower screen", 900, 1920, false},
        {"a narrower window still", 720, 1920, true},
        {"a wider screen", 1200, 1920, false},
        {"the window again", 1080, 1920, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.asWindow) {
            run.world.SetWindow({row.width, row.height, {0, 0, row.width, row.height}, {}});
        } else {
            run.world.SetScreen({row.width, row.height});
        }
        const float viewRight = 5.0f * static_cast<float>(row.width) / static_cast<float>(row.height);
        // The middle lies just inside the edge: outside it the markers would not be shown at all,
        // and further in they might not need to be pulled.
        shark.localPosition.x = viewRight - 0.1f;
        run.Frames(1);
        ASSERT_LT(shark.Position().x, viewRight);
        // The group's own place, along the body (which sways as it swims).
        EXPECT_NEAR(shark.Position().x + markers.localPosition.x,
                    viewRight - readability->markerHalfWidth - readability->edgeMargin, 1e-4f);
    }
}

TEST(EnemyReadability, MarkersWaitUntilTheEnemyIsInView) {
    LiveRun run;
    game::GameManager::Instance->tutorialMarkersenabled = 1;
    const engine::ScreenSize screen = run.world.screen();
    const float viewRight = 5.0f * static_cast<float>(screen.width) / static_cast<float>(screen.height);
    struct Row {
        const char* tag;
        const char* icon;
    };
    for (const Row& row : {Row{"Arrow1", "MarkerIcon"}, Row{"Shark", "MarkerIcon1"}}) {
        SCOPED_TRACE(row.tag);
        engine::GameObject& enemy = run.Enemy(row.tag, viewRight + 0.6f);
        engine::GameObject& markers = enemy.Child(0);
        markers.SetActive(true);
        ASSERT_NE(markers.FindChild(row.icon), nullptr);
        const engine::Sprite* icon = markers.FindChild(row.icon)->Get<engine::Sprite>();
        run.Frames(1);
        ASSERT_GT(enemy.Position().x, viewRight);
        EXPECT_FALSE(icon->Shown()) << "over the empty sea, ahead of an enemy still off the field";
        enemy.localPosition.x = viewRight - 0.2f;
        run.Frames(1);
        EXPECT_TRUE(icon->Shown()) << "its middle in view";
        // Put away before the next row, so that this enemy does not stay in the field beside the
        // next one.
        enemy.SetActive(false);
    }
}

TEST(DeathPanelDisplay, TheScoreCountsUpToTheRunsScore) {
    struct Row {
        const char* name;
        int score;
        double seconds;
        int shown;
    };
    // At half the time a straight count would show 20 of 40; 30 is three quarters, so the count is
    // ahead of a steady one by then. Once the full score is reached, later times leave it there.
    const Row rows[] = {
        {"starts at 0", 43, 0.0, 0},
        {"halfway is past half (eased)", 40, game::DeathPanelDisplay::kCountSeconds / 2, 30},
        {"ends on the score", 43, game::DeathPanelDisplay::kCountSeconds, 43},
        {"stays on the score", 43, 10.0, 43},
        {"a run of nothing", 0, 0.5, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(game::DeathPanelDisplay::CountedScore(row.score, row.seconds), row.shown);
    }
}

}  // namespace
