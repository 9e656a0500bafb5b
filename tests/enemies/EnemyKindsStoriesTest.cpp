// Stories of the staggering kinds that only a run through the player's keys shows.

#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "enemies/Enemy.h"
#include "enemies/FleshDemon.h"
#include "enemies/Projectile2.h"
#include "enemies/ShieldEnemy.h"
#include "platform/engine/Animator.h"
#include "platform/engine/BoxCollider.h"
#include "support/FieldFixture.h"

namespace {

using engine::Key;
using field::Field;

// A copy `distance` right of the character, walking at `speed` units a second.
template <class Kind>
engine::GameObject& Place(Field& field, const engine::Template& objectTemplate, float distance, float speed) {
    auto& enemy = field.world.Instantiate(objectTemplate);
    enemy.SetPosition({Field::kCharacterAt.x + distance, Field::kCharacterAt.y});
    // Instantiate has already enabled the copy, and enabling sets moveSpeed from the base speed,
    // so this value must be written afterwards. It holds until the next enable or the end of a
    // stagger, when the speed is read from the base again.
    enemy.Get<Kind>()->moveSpeed = speed;
    return enemy;
}

engine::Color MarkerTint(engine::GameObject* icon) { return icon->Get<engine::Sprite>()->tint; }

// The skeleton is put at 0.99, just under its reach of 1.0, with speed 0 so that the distance
// stays fixed. The base speed of 3 shows up only once the stagger ends.
TEST(ShieldSkeleton, AParryInItsWindUpCancelsTheHitAndItWalksOnPastThePlayer) {
    Field field;
    field.state->baseMovementSpeed = 3.0f;
    auto& enemy = Place<game::ShieldEnemy>(field, content::ShieldSkeletonTemplate(), 0.99f, 0.0f);
    auto& shield = *enemy.Get<game::ShieldEnemy>();
    auto& anim = *enemy.Get<engine::Animator>();
    field.Step();
    ASSERT_EQ(anim.TriggerCount("Attack"), 1u) << "winding up";

    field.Step(6);
    field.PressInFrame(Key::Z);  // 0.12 s into its 0.25 s wind-up
    EXPECT_TRUE(shield.blocked);
    EXPECT_TRUE(anim.GetBool("IsStaggered"));
    // Seven frames of the 15-frame wind-up have passed, so an uncancelled hit would land eight
    // frames from here. Twenty frames go well past that point.
    field.Step(20);
    EXPECT_EQ(field.controller->health, 2) << "the hit was cancelled";
    EXPECT_EQ(anim.TriggerCount("Walk"), 0u);
    EXPECT_EQ(shield.moveSpeed, 0.0f) << "still staggered";

    field.Step(40);  // the stagger ends 1 s after the parry
    EXPECT_FALSE(shield.blocked);
    EXPECT_FALSE(anim.GetBool("IsStaggered"));
    EXPECT_FLOAT_EQ(shield.moveSpeed, 3.0f);

    // From x = −1.01 to the left edge at 3 units a second: about a second, through
    // the character, without a second wind-up.
    field.Step(61);
    EXPECT_FALSE(enemy.activeSelf());
    // The parry used up the one attack of this appearance: the skeleton passes through its whole
    // reach again and the trigger count stays at 1.
    EXPECT_EQ(anim.TriggerCount("Attack"), 1u);
    EXPECT_EQ(field.controller->health, 2);
    EXPECT_EQ(field.state->score, 0);
}

// A shield skeleton keeps its collider while it dies, so a late blow still connects. The test pins
// down that such a blow adds no second kill, gold roll or countdown.
TEST(ShieldSkeleton, KilledWhileDyingCountsOnceThoughTheBlowStillLands) {
    Field field;
    field.state->goldChance = 100;
    auto& enemy = Place<game::ShieldEnemy>(field, content::ShieldSkeletonTemplate(), 1.6f, 0.0f);
    field.state->baseMovementSpeed = 0.0f;
    field.Step();
    field.PressInFrame(Key::Z);
    field.Step(12);
    // Thirteen frames after the parry the player can act again, while the 60-frame stagger is
    // still running, so this blow kills.
    field.PressInFrame(Key::X);
    ASSERT_EQ(field.state->score, 1);
    EXPECT_TRUE(enemy.Get<engine::BoxCollider>()->enabled()) << "its body is still in the way";

    // A second blow while it dies, as a second button would land it inside the
    // player's recovery.
    field.Step(3);
    // Called directly because a key press this soon would fall into the player's recovery.
    field.controller->Attack();
    EXPECT_EQ(field.audio.Plays("AttackHit"), 2) << "it still takes the blow";
    EXPECT_FALSE(field.missText->activeSelf());
    EXPECT_EQ(field.state->score, 1);
    EXPECT_EQ(field.state->shield_Killed, 1);
    EXPECT_EQ(field.state->totalshieldkilled, 1);
    EXPECT_EQ(field.store().Read("totalshieldkilled", 0), 1);
    // With goldChance at 100 each roll pays 2, so a second roll would show here as 4.
    EXPECT_EQ(field.state->gold, 2);
    EXPECT_EQ(field.audio.Plays("Coin"), 1);

    // 3 + 8 = 11 frames since the kill, and the next one makes 12, or 0.2 s. A countdown restarted
    // by the second blow would keep the body on the field until frame 15.
    field.Step(8);
    EXPECT_TRUE(enemy.activeSelf());
    field.Step();
    EXPECT_FALSE(enemy.activeSelf()) << "0.2 s after the kill, not restarted by the second blow";
}

TEST(ShieldSkeleton, AStaggerOutlivesTheSwitchOffAndTheNextAppearanceStartsClear) {
    Field field;
    field.state->baseMovementSpeed = 0.0f;
    auto& enemy = Place<game::ShieldEnemy>(field, content::ShieldSkeletonTemplate(), 1.6f, 0.0f);
    auto& shield = *enemy.Get<game::ShieldEnemy>();
    field.Step();
    field.PressInFrame(Key::Z);
    field.Step(5);
    enemy.SetActive(false);  // cleared from the field mid-stagger
    // 5 + 20 = 25 frames into the stagger. A marker sequence still running would have lit the icon
    // at frame 12, so a dim icon here means that switching the copy off ended it.
    field.Step(20);
    EXPECT_EQ(MarkerTint(shield.tutorialMarker2), game::Enemy::kDimMarker) << "its own marker sequence ended with it";
    EXPECT_TRUE(shield.blocked);
    // 5 + 20 + 34 = 59 frames; the step after this one is the 60th and ends the stagger.
    field.Step(34);
    EXPECT_TRUE(shield.blocked);
    field.Step();
    EXPECT_FALSE(shield.blocked) << "the stagger ran to its end on the switched-off copy";

    field.PressInFrame(Key::Z);  // nothing there now: a miss
    // Raised by hand while the copy is off, so that enabling it is what clears the flag and not
    // the stagger that has already run out.
    shield.blocked = true;
    enemy.SetActive(true);
    EXPECT_FALSE(shield.blocked) << "every appearance starts unstaggered";
}

TEST(Ghoul, SecondMarkerLightsAFifthOfASecondAfterTheAttackAndDimsAtOneSecond) {
    Field field;
    // A ghoul's speed is the base plus 1, so a base of -1 gives 0.
    field.state->baseMovementSpeed = -1.0f;  // it hovers where it is put
    auto& enemy = Place<game::Projectile2>(field, content::GhoulTemplate(), 1.6f, 0.0f);
    auto& ghoul = *enemy.Get<game::Projectile2>();
    engine::Sprite& body = *enemy.Get<engine::Sprite>();
    engine::Sprite& claws = *enemy.Child(1).Get<engine::Sprite>();
    field.Step();
    field.PressInFrame(Key::X);
    EXPECT_TRUE(ghoul.blocked);
    EXPECT_TRUE(ghoul.anim->GetBool("ghoul_Is_Hit"));
    EXPECT_FALSE(body.visible());
    EXPECT_TRUE(claws.visible()) << "the blink leaves the second sprite alone";

    field.Step(11);
    EXPECT_EQ(MarkerTint(ghoul.tutorialMarker2), game::Enemy::kDimMarker);
    field.Step();
    EXPECT_EQ(MarkerTint(ghoul.tutorialMarker2), game::Enemy::kLitMarker);
    EXPECT_TRUE(body.visible());

    // Raised in mid-stagger: the ghoul must stay at 0 until frame 12 + 48 = 60 and then take 2 + 1
    // = 3, the speed of that moment.
    field.state->baseMovementSpeed = 2.0f;
    field.Step(47);
    EXPECT_EQ(MarkerTint(ghoul.tutorialMarker2), game::Enemy::kLitMarker);
    EXPECT_EQ(ghoul.moveSpeed, 0.0f);
    field.Step();
    EXPECT_EQ(MarkerTint(ghoul.tutorialMarker2), game::Enemy::kDimMarker);
    EXPECT_FLOAT_EQ(ghoul.moveSpeed, 3.0f);
    EXPECT_TRUE(ghoul.anim->GetBool("ghoul_Is_Hit")) << "nothing lowers it again";
}

// A ghoul is staggered by an attack and killed by a parry, so the second attack is the wrong
// answer. It connects, hence two hit sounds and no label, yet it costs the player the same daze as
// a miss.
TEST(Ghoul, AnAttackOnAStaggeredGhoulExhaustsThePlayerWithoutTheMissLabel) {
    Field field;
    field.state->baseMovementSpeed = -1.0f;
    auto& enemy = Place<game::Projectile2>(field, content::GhoulTemplate(), 1.6f, 0.0f);
    auto& ghoul = *enemy.Get<game::Projectile2>();
    field.Step();
    field.PressInFrame(Key::X);
    field.Step(12);
    field.PressInFrame(Key::X);

    EXPECT_EQ(field.audio.Plays("AttackHit"), 2);
    EXPECT_EQ(field.CharacterAnim().TriggerCount("Missed"), 1u);
    EXPECT_FALSE(field.missText->activeSelf());
    EXPECT_TRUE(field.controller->IsDazed());
    EXPECT_TRUE(ghoul.blocked) << "the ghoul is not changed";
    EXPECT_EQ(field.state->score, 0);

    // Exhaustion runs on real time: stopping the game does not hold it.
    field.world.SetTimeScale(0.0);
    // 119 frames and one more make 120, which is 2 s of real time.
    field.Step(119);
    EXPECT_TRUE(field.controller->IsDazed());
    field.Step();
    EXPECT_FALSE(field.controller->IsDazed());
    EXPECT_EQ(field.CharacterAnim().TriggerCount("Idle"), 1u);
}

TEST(Squid, AKilledSquidCannotBeHitAgainWhileItDies) {
    Field field;
    // A squid's speed is the base minus 0.5, which comes to 0 here.
    field.state->baseMovementSpeed = 0.5f;  // standing still
    auto& enemy = Place<game::FleshDemon>(field, content::SquidTemplate(), 1.6f, 0.0f);
    field.Step();
    field.PressInFrame(Key::X);
    field.Step(12);
    field.PressInFrame(Key::X);
    ASSERT_EQ(field.state->score, 1);
    EXPECT_EQ(field.state->meat_Killed, 1);
    EXPECT_EQ(field.store().Read("totalsquidkilled", 0), 1);

    field.Step(3);
    // Unlike the shield skeleton, a squid loses its collider at the kill, so this blow finds
    // nothing and counts as a miss.
    field.controller->Attack();  // inside its 0.2 s of dying
    EXPECT_TRUE(field.missText->activeSelf()) << "the ray passes through a dying squid";
    EXPECT_EQ(field.state->score, 1);
    EXPECT_EQ(field.state->meat_Killed, 1);
    EXPECT_EQ(field.store().Read("totalsquidkilled", 0), 1);
    // 3 + 9 = 12 frames since the kill, the full 0.2 s.
    field.Step(9);
    EXPECT_FALSE(enemy.activeSelf());
}

}  // namespace
