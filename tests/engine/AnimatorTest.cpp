/*
 * Drives an Animator through world steps and checks what its pose callback sees. Triggers and
 * bools set between steps are read back inside the callback, which turns the body and notes how
 * long ago the trigger was set. The last steps stop game time and show that the callback still
 * runs and picks up a changed bool.
 */
#include <gtest/gtest.h>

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
    // The triggers are set before the first step, so thirty steps of 1/60 s put them 30 / 60 = 0.5
    // s in the past.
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
    world.Step(kStep);
    EXPECT_EQ(object.localRotation, 0.0f);
}

}  // namespace
