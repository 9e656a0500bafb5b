#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/World.h"

namespace {

struct Box {
    const char* name;
    float x;
    float width;
    bool enabled = true;
    engine::Layer layer = engine::Layer::Default;
    bool active = true;
};

struct Case {
    const char* name;
    std::vector<Box> boxes;
    float origin;
    float length;
    const char* expected;  // name of the object hit, or nullptr
    // Read for cases that expect a hit; a miss leaves it at 0.
    float distance = 0.0f;
};

TEST(RayCast, FindsTheNearestColliderTheRayEntersWithinItsLength) {
    // Boxes are one unit tall, centred on y = 0; the ray runs along +x from (origin, 0).
    const Case cases[] = {
        {"nearest of several", {{"far", 3.0f, 1.0f}, {"near", 1.0f, 1.0f}}, 0.0f, 5.0f, "near", 0.5f},
        {"disabled collider skipped", {{"off", 1.0f, 1.0f, false}, {"on", 2.0f, 1.0f}}, 0.0f, 5.0f, "on", 1.5f},
        {"ray-ignoring layer skipped",
         {{"coin", 1.0f, 1.0f, true, engine::Layer::IgnoreRaycast}, {"enemy", 2.0f, 1.0f}},
         0.0f,
         5.0f,
         "enemy",
         1.5f},
        {"switched-off object skipped",
         {{"gone", 1.0f, 1.0f, true, engine::Layer::Default, false}},
         0.0f,
         5.0f,
         nullptr},
        {"box starting exactly at the length is missed", {{"edge", 2.0f, 1.0f}}, 0.0f, 1.5f, nullptr},
        {"box starting just inside the length is hit", {{"edge", 1.99f, 1.0f}}, 0.0f, 1.5f, "edge", 1.49f},
        {"ray starting inside a box hits it at 0",
         {{"around", 0.0f, 2.0f}, {"ahead", 2.0f, 1.0f}},
         0.0f,
         5.0f,
         "around",
         0.0f},
        {"box behind the origin is missed", {{"behind", -2.0f, 1.0f}}, 0.0f, 5.0f, nullptr},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        engine::World world;
        for (const Box& box : testCase.boxes) {
            auto& object = world.CreateObject(box.name);
            object.localPosition = {box.x, 0.0f};
            object.layer = box.layer;
            object.Add<engine::BoxCollider>(engine::Vec2{box.width, 1.0f}).SetEnabled(box.enabled);
            object.SetActive(box.active);
        }
        const auto hit = world.RayCast({testCase.origin, 0.0f}, {1.0f, 0.0f}, testCase.length);
        if (testCase.expected == nullptr) {
            EXPECT_FALSE(hit.has_value()) << "hit " << hit->object->name;
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name, testCase.expected);
        EXPECT_NEAR(hit->distance, testCase.distance, 1e-5f);
    }
}

TEST(RayCast, ColliderFollowsItsObjectsWorldScaleAndParent) {
    engine::World world;
    auto& parent = world.CreateObject("Parent");
    parent.localPosition = {2.0f, 0.0f};
    // The child has no offset or scale of its own. Ignoring the parent's scale would give 1.5, and
    // ignoring the parent altogether would put the origin inside the box and give 0.
    parent.localScale = {2.0f, 2.0f};
    auto& child = world.CreateObject("Child", &parent);
    child.Add<engine::BoxCollider>(engine::Vec2{1.0f, 1.0f});
    const auto hit = world.RayCast({0.0f, 0.0f}, {1.0f, 0.0f}, 5.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 1.0f, 1e-5f);  // box spans x 1..3
}

// A collider keeps its bounds between casts: whatever about its object or itself
// changed since the cast before, the next cast sees the box where it is now, to the
// bit what a collider that never cast before sees.
TEST(RayCast, KeptBoundsFollowEveryChangeOfTheBox) {
    struct Change {
        const char* name;
        void (*apply)(engine::GameObject&, engine::BoxCollider&);
    };
    const Change changes[] = {
        {"moved", [](engine::GameObject& object, engine::BoxCollider&) { object.localPosition.x += 0.75f; }},
        {"raised", [](engine::GameObject& object, engine::BoxCollider&) { object.localPosition.y += 0.4f; }},
        {"turned", [](engine::GameObject& object, engine::BoxCollider&) { object.localRotation = 30.0f; }},
        {"rescaled",
         [](engine::GameObject& object, engine::BoxCollider&) {
             object.localScale = {0.5f, 3.0f};
         }},
        {"resized",
         [](engine::GameObject&, engine::BoxCollider& box) {
             box.size = {2.5f, 0.25f};
         }},
        {"offset",
         [](engine::GameObject&, engine::BoxCollider& box) {
             box.offset = {-0.6f, 0.3f};
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        engine::World world;
        auto& object = world.CreateObject("Box");
        object.localPosition = {3.0f, 0.1f};
        auto& box = object.Add<engine::BoxCollider>(engine::Vec2{1.0f, 1.0f}, engine::Vec2{0.0f, 0.2f});
        ASSERT_TRUE(world.RayCast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f).has_value());

        change.apply(object, box);
        auto& fresh = world.CreateObject("Fresh");
        fresh.localPosition = object.localPosition;
        fresh.localRotation = object.localRotation;
        fresh.localScale = object.localScale;
        const auto& freshBox = fresh.Add<engine::BoxCollider>(box.size, box.offset);
        const engine::BoxCollider::Bounds kept = box.WorldBounds();
        const engine::BoxCollider::Bounds expected = freshBox.WorldBounds();
        EXPECT_EQ(kept.min.x, expected.min.x);
        EXPECT_EQ(kept.min.y, expected.min.y);
        EXPECT_EQ(kept.max.x, expected.max.x);
        EXPECT_EQ(kept.max.y, expected.max.y);
    }
}

// The colliders a ray can meet are kept between casts: after each change of what is
// switched on, enabled, made or deleted, the next cast meets exactly the colliders it
// would meet in a world seen for the first time, and of two boxes at the same distance
// the one made first, as always.
TEST(RayCast, KeptCollidersFollowEverySwitchBetweenCasts) {
    engine::World world;
    auto& group = world.CreateObject("Group");
    auto& first = world.CreateObject("First");
    first.localPosition = {2.0f, 0.0f};
    auto& firstBox = first.Add<engine::BoxCollider>(engine::Vec2{1.0f, 1.0f});
    auto& second = world.CreateObject("Second", &group);
    second.localPosition = {2.0f, 0.0f};
    auto& secondBox = second.Add<engine::BoxCollider>(engine::Vec2{1.0f, 1.0f});
    engine::GameObject* third = nullptr;

    struct Step {
        const char* name;
        std::function<void()> change;
        const char* expected;  // the object hit, or nullptr
    };
    const Step steps[] = {
        {"both in reach: the first made", [] {}, "First"},
        {"first switched off", [&] { first.SetActive(false); }, "Second"},
        {"second's group switched off", [&] { group.SetActive(false); }, nullptr},
        {"first switched on again", [&] { first.SetActive(true); }, "First"},
        {"first's collider disabled", [&] { firstBox.SetEnabled(false); }, nullptr},
        {"second's group back on", [&] { group.SetActive(true); }, "Second"},
        {"second's collider disabled", [&] { secondBox.SetEnabled(false); }, nullptr},
        {"first's collider enabled", [&] { firstBox.SetEnabled(true); }, "First"},
        {"first moved under the group, switched off",
         [&] {
             group.SetActive(false);
             first.SetParent(&group);
         },
         nullptr},
        {"first moved back to the top", [&] { first.SetParent(nullptr); }, "First"},
        {"a nearer one made",
         [&] {
             third = &world.CreateObject("Third");
             third->localPosition = {1.0f, 0.0f};
             third->Add<engine::BoxCollider>(engine::Vec2{1.0f, 1.0f});
         },
         "Third"},
        {"the nearer one deleted",
         [&] {
             world.Destroy(*third);
             world.Step(1.0 / 60.0);
         },
         "First"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const auto hit = world.RayCast({0.0f, 0.0f}, {1.0f, 0.0f}, 5.0f);
        if (step.expected == nullptr) {
            EXPECT_FALSE(hit.has_value()) << "hit " << hit->object->name;
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name, step.expected);
    }
}

// Passing a box by before its bounds are worked out never loses a hit: over many
// boxes turned, stretched, flipped and offset, near and far, a cast meets a box on a
// top-level object (which may be passed by) exactly as it meets the same box under a
// parent that leaves it where it is (which never is).
TEST(RayCast, BoxesPassedByAreNeverOnesTheRayEnters) {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> place(-12.0f, 12.0f);
    std::uniform_real_distribution<float> extent(-3.0f, 3.0f);
    std::uniform_real_distribution<float> turn(-180.0f, 180.0f);
    engine::World top;
    auto& object = top.CreateObject("Box");
    auto& box = object.Add<engine::BoxCollider>();
    engine::World nested;
    auto& stay = nested.CreateObject("Stay");
    auto& child = nested.CreateObject("Box", &stay);
    auto& childBox = child.Add<engine::BoxCollider>();
    int passedBy = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        object.localPosition = {place(random), place(random)};
        object.localRotation = trial % 4 == 0 ? 0.0f : turn(random);
        object.localScale = {extent(random), extent(random)};
        box.size = {extent(random), extent(random)};
        box.offset = {extent(random), extent(random)};
        child.localPosition = object.localPosition;
        child.localRotation = object.localRotation;
        child.localScale = object.localScale;
        childBox.size = box.size;
        childBox.offset = box.offset;
        const engine::Vec2 origin{place(random), place(random)};
        const engine::Vec2 direction{extent(random), extent(random)};
        const float length = std::fabs(place(random));
        passedBy += box.SurelyMissedBy(origin, direction.Normalized(), length) ? 1 : 0;
        const auto hit = top.RayCast(origin, direction, length);
        const auto expected = nested.RayCast(origin, direction, length);
        ASSERT_EQ(hit.has_value(), expected.has_value()) << "trial " << trial;
        if (hit) {
            EXPECT_EQ(hit->distance, expected->distance) << "trial " << trial;
        }
    }
    EXPECT_GT(passedBy, 5000);  // the quick look does pass most of them by
}

}  // namespace
