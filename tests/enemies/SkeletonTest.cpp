/*
 * Runs one kind of enemy, the skeleton, through its whole appearance: fading in, lighting its
 * marker, winding up, hitting, walking on, and leaving or dying. Each test builds a field of its
 * own, sets the base speed, puts a skeleton at a chosen place and steps whole frames of 1/60 s.
 * The base speed, the kill count and the marker setting have to be set before the copy is made,
 * because they are read when it is enabled. Switching a copy off and on again starts a new
 * appearance, which several tests use to see what is reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameScene.h"
#include "enemies/Enemy.h"
#include "enemies/Enemy1.h"
#include "platform/Log.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Sprite.h"
#include "support/FieldFixture.h"
#include "support/NamedRows.h"

namespace {

using testsupport::PrintTo;

using field::Field;

// The character stands at x = −2; these distances are exact in binary.
engine::GameObject& Skeleton(Field& field, float x, float baseSpeed = 0.0f) {
    // Set before the copy is made, as the speed is taken when it is enabled. With the default of 0
    // the skeleton stays exactly where it is put, so distances and tints can be checked without
    // allowing for movement.
    field.state->baseMovementSpeed = baseSpeed;
    auto& skeleton = field.world.Instantiate(content::SkeletonTemplate());
    skeleton.SetPosition({x, Field::kCharacterAt.y});
    return skeleton;
}

engine::Animator& Anim(engine::GameObject& skeleton) { return *skeleton.Get<engine::Animator>(); }
game::Enemy1& Behaviour(engine::GameObject& skeleton) { return *skeleton.Get<game::Enemy1>(); }
// The marker icon is an object of its own, reached through the behaviour's pointer; its tint is
// separate from the tint of the skeleton's body.
engine::Sprite& MarkerIcon(engine::GameObject& skeleton) {
    return *Behaviour(skeleton).tutorialMarker->Get<engine::Sprite>();
}

struct ReachCase {
    const char* name;
    float distance;
    bool attacks;
};

class Reach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(Reach, AttacksOnlyWithinOneAndAHalfUnits) {
    const ReachCase& row = GetParam();
    Field field;
    auto& skeleton = Skeleton(field, Field::kCharacterAt.x + row.distance);
    // One frame is enough to start an attack, and the 12 below finish its wind-up. At 1.5 the
    // skeleton stands at -0.5 and the difference equals the reach, which does not count as inside.
    field.Step();
    EXPECT_EQ(Anim(skeleton).TriggerCount("Attack"), row.attacks ? 1u : 0u);
    field.Step(12);
    EXPECT_EQ(field.controller->health, row.attacks ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Skeleton, Reach,
                         ::testing::Values(ReachCase{"at_1_5_out_of_reach", 1.5f, false},
                                           ReachCase{"at_1_49_attacks", 1.49f, true}),
                         testsupport::RowName{});

TEST(Skeleton, HitLandsAfterAFifthOfASecondThenItWalksOnAndLeaves) {
    Field field;
    auto& skeleton = Skeleton(field, Field::kCharacterAt.x + 1.4f);
    field.Step();
    ASSERT_EQ(Anim(skeleton).TriggerCount("Attack"), 1u);
    EXPECT_EQ(Behaviour(skeleton).moveSpeed, 0.0f);

    field.state->baseMovementSpeed = 6.0f;  // the walk on takes the speed of the moment
    // The wind-up began in the frame before, so 11 frames leave one to go: 12 frames are 0.2 s.
    field.Step(11);
    EXPECT_EQ(field.controller->health, 2) << "still winding up after 11 frames";
    field.Step();
    EXPECT_EQ(field.controller->health, 1);
    EXPECT_EQ(Anim(skeleton).TriggerCount("Walk"), 1u);
    EXPECT_EQ(Behaviour(skeleton).moveSpeed, 6.0f);
    EXPECT_EQ(field.world.timeScale(), 1.0);

    // 3.4 units to the left edge at 6 units a second: gone within 35 frames, and it
    // never attacks again on the way.
    field.Step(35);
    EXPECT_FALSE(skeleton.activeSelf());
    EXPECT_LE(skeleton.localPosition.x, -4.0f);
    // After the hit the skeleton walks through the player's position, where it is well within
    // reach, and still does not attack a second time.
    EXPECT_EQ(Anim(skeleton).TriggerCount("Attack"), 1u);
    EXPECT_EQ(field.controller->health, 1);
}

// A skeleton whose template brings no animation controller: it plays on without
// poses, and the log says so once for all its copies.
TEST(Skeleton, WithoutAnAnimatorItStillAttacksAndTheLogSaysSoOnce) {
    // Builds a skeleton by hand with a sprite, a collider, a switched-off marker child and the
    // behaviour, but adds no Animator.
    const engine::Template bare{"BareSkeleton", [](engine::GameObject& root) {
                                    root.tag = "Enemy";
                                    root.Add<engine::Sprite>();
                                    root.Add<engine::BoxCollider>(engine::Vec2{0.5f, 1.5f}, engine::Vec2{0.0f, 0.6f});
                                    root.world().CreateObject("Markers", &root).SetActive(false);
                                    root.Add<game::Enemy1>();
                                }};
    Field field;
    // Opened before the copies are made, so that a line written while they are being set up is
    // caught as well.
    platform::Log::Capture log;
    for (float x : {1.4f, 1.3f}) {
        auto& skeleton = field.world.Instantiate(bare);
        skeleton.SetPosition({Field::kCharacterAt.x + x, Field::kCharacterAt.y});
    }
    // Both copies are within 1.5, so both wind-ups begin in the first frame and end in the 13th,
    // taking health from 2 to 0.
    field.Step(13);
    EXPECT_EQ(field.controller->health, 0) << "both hits landed";
    int told = 0;
    // The comparison adds 1 for each line that contains the words. A message given per copy would
    // make 2.
    for (const std::string& line : log.Lines()) told += line.find("no animation controller") != std::string::npos;
    EXPECT_EQ(told, 1) << ::testing::PrintToString(log.Lines());
}

TEST(Skeleton, FatalHitStopsTimeAndEveryEnemyLeavesTwoRealSecondsLater) {
    Field field;
    field.Step();
    field.controller->health = 1;
    auto& attacker = Skeleton(field, Field::kCharacterAt.x + 1.0f);
    auto& faraway = Skeleton(field, 5.0f);  // right of the field, out of any clearing
    field.Step(13);                         // the wind-up begins in the first of these frames and ends in the last

    EXPECT_EQ(field.controller->health, 0);
    EXPECT_EQ(field.world.timeScale(), 0.0);
    std::vector<std::string> sounds;
    // Other sounds in the journal are left out. What remains is compared as a list, so the order
    // counts too: the death sound first, then the menu music.
    for (const std::string& entry : field.audio.journal) {
        if (entry == "play Death" || entry == "play MenuMusic") sounds.push_back(entry);
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"play Death", "play MenuMusic"}));

    field.Step(119);
    EXPECT_TRUE(attacker.activeSelf()) << "2 s of real time have not passed yet";
    EXPECT_TRUE(faraway.activeSelf());
    field.Step();
    EXPECT_FALSE(attacker.activeSelf()) << "its countdown began with the hit";
    // The distant skeleton did not land the hit itself, so its 2 s start a little later than the
    // attacker's. The two extra frames allow for that.
    field.Step(2);
    EXPECT_FALSE(faraway.activeSelf()) << "its countdown began in its first frame with the player dead";
}

TEST(Skeleton, KilledDuringItsWindUpNeverLandsTheHit) {
    Field field;
    auto& skeleton = Skeleton(field, Field::kCharacterAt.x + 1.4f);
    field.Step(6);  // 0.1 s into the wind-up
    ASSERT_EQ(Anim(skeleton).TriggerCount("Attack"), 1u);
    // The blow falls in the seventh frame, about halfway through the 12-frame wind-up. A single
    // attack kills a skeleton, and the 30 frames after it would have let a pending hit land.
    field.PressInFrame(engine::Key::X);
    EXPECT_EQ(field.state->score, 1);
    field.Step(30);
    EXPECT_EQ(field.controller->health, 2);
    EXPECT_FALSE(skeleton.activeSelf());
}

TEST(Skeleton, DeathKeepsTheColliderThroughItsBlinkAndRollsForGoldOnce) {
    // The seed settles the first random draw, so the gold roll succeeds without raising goldChance
    // as the tests of all kinds do.
    Field field(field::SeedWhoseFirstDrawIs(0, 100));
    auto& skeleton = Skeleton(field, Field::kCharacterAt.x + 1.6f, 0.0f);
    field.Step();
    // Called directly, without a blow from the player, so the collider, blink and gold seen below
    // are the work of Death itself.
    Behaviour(skeleton).Death();
    auto& sprite = *skeleton.Get<engine::Sprite>();
    EXPECT_FALSE(sprite.visible());
    EXPECT_TRUE(skeleton.Get<engine::BoxCollider>()->enabled());
    EXPECT_EQ(field.state->gold, 2);
    // The blink has two halves of 3 frames each: hidden, then shown. The skeleton is switched off
    // at the sixth frame.
    field.Step(3);
    EXPECT_TRUE(sprite.visible());
    EXPECT_TRUE(skeleton.activeSelf());
    field.Step(3);
    EXPECT_FALSE(skeleton.activeSelf());
    EXPECT_TRUE(skeleton.Get<engine::BoxCollider>()->enabled());
    EXPECT_EQ(field.audio.Plays("Coin"), 1);
}

struct TintCase {
    const char* name;
    float x;
    float brightness;
};

class FadeIn : public ::testing::TestWithParam<TintCase> {};

// Brightness rises in a straight line as x falls from 3 to 0, so x = 1.5 gives (3 - 1.5) / 3 =
// 0.5, and anything right of 3 stays black.
TEST_P(FadeIn, FromSilhouetteAtThreeToFullColourAtZero) {
    const TintCase& row = GetParam();
    Field field;
    auto& skeleton = Skeleton(field, row.x);
    // The copy is a silhouette as soon as it is enabled; the tint for its position comes with the
    // first frame.
    EXPECT_EQ(skeleton.Get<engine::Sprite>()->tint, game::Enemy::kSilhouette);
    field.Step();
    const engine::Color tint = skeleton.Get<engine::Sprite>()->tint;
    EXPECT_FLOAT_EQ(tint.r, row.brightness);
    EXPECT_FLOAT_EQ(tint.g, row.brightness);
    EXPECT_FLOAT_EQ(tint.b, row.brightness);
    EXPECT_FLOAT_EQ(tint.a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Skeleton, FadeIn,
                         ::testing::Values(TintCase{"right_of_the_band_stays_black", 5.0f, 0.0f},
                                           TintCase{"black_at_three", 3.0f, 0.0f},
                                           TintCase{"half_at_one_and_a_half", 1.5f, 0.5f},
                                           TintCase{"full_at_zero", 0.0f, 1.0f}),
                         testsupport::RowName{});

// Two skeletons on either side of the limit show that x = 1 itself lights the marker and 1.01 does
// not. Both are at least 3 units from the player, too far to attack.
TEST(Skeleton, MarkerLightsAtOneOncePerAppearanceAndIsDimAgainAtTheNext) {
    Field field;
    auto& near = Skeleton(field, 1.0f);
    auto& beyond = Skeleton(field, 1.01f);
    EXPECT_EQ(MarkerIcon(near).tint, game::Enemy::kDimMarker);
    field.Step();
    EXPECT_EQ(MarkerIcon(near).tint, game::Enemy::kLitMarker);
    EXPECT_EQ(MarkerIcon(beyond).tint, game::Enemy::kDimMarker);

    near.SetActive(false);
    near.SetActive(true);
    EXPECT_EQ(MarkerIcon(near).tint, game::Enemy::kDimMarker);
    // Enabling only dims the marker. It takes another frame at x = 1 to light it again.
    field.Step();
    EXPECT_EQ(MarkerIcon(near).tint, game::Enemy::kLitMarker) << "lit again in the new appearance";
}

struct MarkerCase {
    const char* name;
    int markersOn;
    int skeletonsKilled;
    bool groupShown;
};

class MarkerGroup : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerGroup, ShownUntilSkeletonsAreKnown) {
    const MarkerCase& row = GetParam();
    Field field;
    field.state->tutorialMarkersenabled = row.markersOn;
    field.state->basic_Killed = row.skeletonsKilled;
    auto& skeleton = Skeleton(field, 5.0f);
    EXPECT_EQ(skeleton.Child(0).activeSelf(), row.groupShown);
    // The second appearance has the same setting and count, so the group must come out as before
    // and not depend on its earlier state.
    skeleton.SetActive(false);
    skeleton.SetActive(true);
    EXPECT_EQ(skeleton.Child(0).activeSelf(), row.groupShown) << "the same at a later appearance";
}

// The limit is written out as plain numbers, five kills shown and six hidden, so a change to the
// rule's constant makes a row fail here.
INSTANTIATE_TEST_SUITE_P(Skeleton, MarkerGroup,
                         ::testing::Values(MarkerCase{"markers_on_five_kills", 1, 5, true},
                                           MarkerCase{"markers_on_six_kills", 1, 6, false},
                                           MarkerCase{"markers_off", 0, 0, false}),
                         testsupport::RowName{});

TEST(Skeleton, EnableStartsANewAppearance) {
    Field field;
    auto& skeleton = Skeleton(field, Field::kCharacterAt.x + 1.4f, 0.0f);
    field.Step(13);  // attacked once
    ASSERT_EQ(field.controller->health, 1);
    // Collider and sprite are switched off by hand, to show that enabling restores both whatever
    // state the last appearance ended in.
    skeleton.Get<engine::BoxCollider>()->SetEnabled(false);
    skeleton.Get<engine::Sprite>()->SetVisible(false);

    field.state->baseMovementSpeed = 0.0f;
    skeleton.SetActive(false);
    skeleton.SetActive(true);
    EXPECT_TRUE(skeleton.Get<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(skeleton.Get<engine::Sprite>()->visible());
    EXPECT_EQ(skeleton.Get<engine::Sprite>()->tint, game::Enemy::kSilhouette);
    field.Step();
    // The animator's count runs on across appearances, so 2 means one attack in each.
    EXPECT_EQ(Anim(skeleton).TriggerCount("Attack"), 2u) << "one attack per appearance";
}

}  // namespace
