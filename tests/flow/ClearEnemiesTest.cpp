// The death panel clears the player's line with a ray cast from the right edge: one
// object switched off per cast, until the ray meets nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "flow/SceneManagement.h"
#include "platform/Services.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/World.h"

namespace {

using Journal = std::vector<std::string>;

// Notes its object's switch-off, then does whatever the case asks of it.
class SwitchOffWatcher final : public engine::Behaviour {
public:
    SwitchOffWatcher(Journal& journal, std::function<void(engine::GameObject&)> onSwitchOff)
        : journal_(journal), onSwitchOff_(std::move(onSwitchOff)) {}

private:
    void OnDisable() override {
        journal_.push_back(gameObject().name);
        if (onSwitchOff_) onSwitchOff_(gameObject());
    }
    Journal& journal_;
    std::function<void(engine::GameObject&)> onSwitchOff_;
};

struct Body {
    const char* name;
    engine::Vec2 position;
    engine::Vec2 size{0.5f, 1.5f};
    engine::Layer layer = engine::Layer::Default;
    const char* tag = "Enemy";
};

struct Field {
    platform::ScopedServices services;
    Journal switchedOff;  // outlives the world, whose teardown still runs switch-off steps
    engine::World world;
    game::SceneManagement* screens = nullptr;

    Field() { screens = &world.CreateObject("SceneManager").Add<game::SceneManagement>(); }

    engine::GameObject& Add(const Body& body, std::function<void(engine::GameObject&)> onSwitchOff = {}) {
        engine::GameObject& object = world.CreateObject(body.name);
        object.localPosition = body.position;
        object.layer = body.layer;
        object.tag = body.tag;
        object.Add<engine::BoxCollider>(body.size);
        object.Add<SwitchOffWatcher>(switchedOff, std::move(onSwitchOff));
        return object;
    }

    bool Active(const char* name) const {
        bool found = false;
        world.ForEachRoot([&](engine::GameObject& root) { found = found || (root.name == name && root.activeSelf()); });
        return found;
    }
};

TEST(ClearEnemies, SwitchesOffEverythingOnThePlayersLineFromTheRightEdge) {
    struct Case {
        const char* name;
        std::vector<Body> bodies;
        Journal expectedOff;  // in the order the ray meets them
    };
    const Case cases[] = {
        {"an empty line", {}, {}},
        {"enemies nearest the right edge go first",
         {{"Left", {-1.0f, -1.0f}}, {"Right", {2.5f, -1.0f}}, {"Middle", {0.8f, -1.0f}}},
         {"Right", "Middle", "Left"}},
        {"above and below the line stay",
         {{"Flying", {1.0f, 1.0f}}, {"Swimming", {1.0f, -2.5f}}, {"Walking", {1.0f, -1.0f}}},
         {"Walking"}},
        {"the player's character on the line goes too",
         {{"Character", {-1.9f, -1.0f}, {0.6f, 1.6f}, engine::Layer::Default, "Player"}, {"Skeleton", {1.0f, -1.0f}}},
         {"Skeleton", "Character"}},
        {"a coin on the ray-ignoring layer stays",
         {{"Coin", {0.0f, -0.5f}, {0.4f, 0.4f}, engine::Layer::IgnoreRaycast}, {"Skeleton", {-0.5f, -1.0f}}},
         {"Skeleton"}},
        {"right of the ray's start stays, a box around the start goes",
         {{"Offscreen", {4.5f, -1.0f}}, {"AtTheEdge", {3.9f, -1.0f}}},
         {"AtTheEdge"}},
        {"beyond the ray's reach stays",
         {{"FarLeft", {-16.5f, -1.0f}}, {"JustInReach", {-15.9f, -1.0f}, {0.2f, 1.5f}}},
         {"JustInReach"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Field field;
        for (const Body& body : testCase.bodies) field.Add(body);

        field.screens->ClearEnemies();

        EXPECT_EQ(field.switchedOff, testCase.expectedOff);
        for (const Body& body : testCase.bodies) {
            const bool cleared = std::find(testCase.expectedOff.begin(), testCase.expectedOff.end(), body.name) !=
                                 testCase.expectedOff.end();
            EXPECT_EQ(field.Active(body.name), !cleared) << body.name;
        }
    }
}

TEST(ClearEnemies, PassesBeyondAnObjectThatComesBackOnTheLine) {
    // Two enemies that bring each other back when switched off. The ray meets the
    // first one a second time; it goes on beyond it and clears the rest of the line.
    // Declared before the field: the world's teardown still runs switch-off steps.
    bool reviving = true;
    engine::GameObject* twin = nullptr;
    engine::GameObject* revenant = nullptr;
    Field field;
    twin = &field.Add({"Twin", {1.0f, -1.0f}}, [&](engine::GameObject&) {
        if (reviving) revenant->SetActive(true);
    });
    revenant = &field.Add({"Revenant", {0.0f, -1.0f}}, [&](engine::GameObject&) {
        if (reviving) twin->SetActive(true);
    });
    field.Add({"Behind", {-3.0f, -1.0f}});
    revenant->SetActive(false);
    field.switchedOff.clear();

    field.screens->ClearEnemies();
    reviving = false;

    EXPECT_EQ(field.switchedOff, (Journal{"Twin", "Revenant", "Behind"}));
    EXPECT_TRUE(field.Active("Twin")) << "brought back by the revenant, and left alone";
    EXPECT_FALSE(field.Active("Revenant"));
    EXPECT_FALSE(field.Active("Behind"));
}

TEST(ClearEnemies, EndsEvenWhenEverySwitchOffPutsANewEnemyOnTheLine) {
    // A pool gone wrong: each enemy switched off puts a fresh one in its place.
    // Declared before the field: the world's teardown still runs switch-off steps.
    bool refilling = true;
    int made = 0;
    std::function<void(engine::GameObject&)> refill;
    Field field;
    refill = [&](engine::GameObject&) {
        if (!refilling) return;
        ++made;
        field.Add({"Refill", {0.0f, -1.0f}}, refill);
    };
    field.Add({"First", {0.0f, -1.0f}}, refill);
    const std::size_t collidersAtDeath = field.world.colliders().size();

    field.screens->ClearEnemies();
    refilling = false;

    EXPECT_GT(made, 0);
    EXPECT_LE(field.switchedOff.size(), 2 * collidersAtDeath + 2) << "casts were not bounded";
}

}  // namespace
