/*
 * Checks that an animator's triggers and bools read back the same by name and by a stored place,
 * from a pose callback as well as from the test. Each World::Step runs the pose once, and the pose
 * copies what it reads into captured locals that the expectations inspect. Trigger ages follow the
 * world's clock, so time moves only through Step.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/World.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

TEST(Animator, KeepsTriggersAndBoolsForPosesAndTests) {
    engine::World world;
    auto& object = world.CreateObject("Pirate");
    int poses = 0;
    double lastSwing = -1.0;
    auto& animator = object.Add<engine::Animator>([&](engine::Animator& self, engine::GameObject& body) {
        ++poses;
        lastSwing = self.SecondsSinceTrigger("IsAttacking");
        body.localRotation = self.GetBool("Dazed") ? 15.0f : 0.0f;
    });

    EXPECT_EQ(animator.TriggerCount("IsAttacking"), 0u);
    EXPECT_FALSE(animator.GetBool("Dazed")) << "a bool never set reads false";
    animator.SetTrigger("IsAttacking");
    animator.SetTrigger("IsAttacking");
    animator.SetBool("Dazed", true);
    // Both triggers precede the first step, so the thirtieth pose sees all thirty steps: 30 / 60 =
    // 0.5 s. The clock must therefore advance before the pose runs.
    for (int frame = 0; frame < 30; ++frame) world.Step(kStep);

    EXPECT_EQ(animator.TriggerCount("IsAttacking"), 2u);
    EXPECT_TRUE(animator.GetBool("Dazed"));
    EXPECT_EQ(object.localRotation, 15.0f) << "the pose reads the parameters";
    EXPECT_EQ(poses, 30);
    EXPECT_NEAR(lastSwing, 0.5, 1e-9) << "time since the trigger counts in game time";

    world.SetTimeScale(0.0);
    world.Step(kStep);
    EXPECT_NEAR(animator.SecondsSinceTrigger("IsAttacking"), 0.5, 1e-9) << "poses stand still while time does";
    animator.SetBool("Dazed", false);
    // The time scale is still 0, yet the rotation must return to 0: poses also run on a step that
    // adds no game time.
    world.Step(kStep);
    EXPECT_EQ(object.localRotation, 0.0f);
}

// A pose that reads a parameter every frame finds it once and keeps its place: the
// place reads what the name reads, also once more parameters came after it, and a
// name not declared gets a place of its own that reads as never set.
TEST(Animator, APlaceFoundOnceReadsWhatItsNameReads) {
    engine::World world;
    auto& animator = world.CreateObject("Skeleton").Add<engine::Animator>();
    animator.SetBool("Attack", false);
    const engine::Animator::ParameterId attack = animator.Find("Attack");
    const engine::Animator::ParameterId staggered = animator.Find("IsStaggered");
    EXPECT_FALSE(animator.GetBool(staggered));
    EXPECT_EQ(animator.TriggerCount(staggered), 0u);
    EXPECT_EQ(animator.SecondsSinceTrigger(staggered), animator.SecondsSinceTrigger("NeverSet"));

    // Both places were found before these forty names exist, so a place that shifted as parameters
    // were added would fail the checks below.
    for (int name = 0; name < 40; ++name) animator.SetBool("Later" + std::to_string(name), true);
    animator.SetTrigger("Attack");
    world.Step(kStep);
    animator.SetBool("IsStaggered", true);
    EXPECT_EQ(animator.Find("Attack").index, attack.index) << "found again, the same place";
    EXPECT_EQ(animator.TriggerCount(attack), 1u);
    EXPECT_EQ(animator.SecondsSinceTrigger(attack), animator.SecondsSinceTrigger("Attack"));
    EXPECT_NEAR(animator.SecondsSinceTrigger(attack), kStep, 1e-12);
    EXPECT_TRUE(animator.GetBool(staggered));
}

}  // namespace
