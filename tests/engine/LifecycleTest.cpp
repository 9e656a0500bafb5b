/*
 * Pins down the order in which a world calls its behaviours' steps, and when switching, destroying
 * and scene loading take effect. Most tests attach a Recorder, which appends "object.step" to a
 * journal owned by the test, then drive the world and compare the whole journal, so a missing,
 * extra or reordered call fails. Clearing the journal midway drops the start-up entries and leaves
 * just the calls under test. Objects are built in three ways, directly, from a template or by a
 * registered scene, because the moment of creation differs between them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/World.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// Writes each engine step it receives into a shared journal.
class Recorder final : public engine::Behaviour {
public:
    // Keeps a reference, so the journal must outlive the Recorder, including the destroy step it
    // may write while its world is torn down.
    explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}

private:
    // Reads the object's name at the time of the call, so an object called A yields entries such
    // as "A.create".
    void Note(const char* step) { journal_.push_back(gameObject().name + "." + step); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstEnable() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    std::vector<std::string>& journal_;
};

using Journal = std::vector<std::string>;

TEST(Lifecycle, SceneLoadRunsCreationAndEnableThenFirstSwitchOnThenFrames) {
    Journal journal;  // outlives the world, whose teardown still reports steps
    engine::World world;
    world.RegisterScene(0, "Test", [&journal](engine::World& scene) {
        scene.CreateObject("A").Add<Recorder>(journal);
        auto& hidden = scene.CreateObject("Hidden");
        hidden.Add<Recorder>(journal);
        // Hidden was still on when its Recorder was added, yet it must write nothing: creation
        // waits until the scene's builder has had the chance to switch objects off.
        hidden.SetActive(false);
        scene.CreateObject("B").Add<Recorder>(journal);
    });
    world.LoadSceneNow(0);
    // Creation and enable run in pairs, object by object; the first switch-on follows in a second
    // pass, so there every object of the scene already exists and is enabled. All of it happens
    // before LoadSceneNow returns.
    EXPECT_EQ(journal, (Journal{"A.create", "A.enable", "B.create", "B.enable", "A.first", "B.first"}));
    journal.clear();
    world.Step(kStep);
    EXPECT_EQ(journal, (Journal{"A.frame", "B.frame"}));
}

TEST(Lifecycle, EnableRunsOnEverySwitchOnAndFirstSwitchOnOnlyOnce) {
    Journal journal;  // outlives the world, whose teardown still reports steps
    engine::World world;
    auto& object = world.CreateObject("A");
    object.Add<Recorder>(journal);
    world.Step(kStep);
    // Off and on again between two steps: both calls reach the behaviour at once, and the next
    // step goes straight to the frame without a second "first".
    object.SetActive(false);
    object.SetActive(true);
    world.Step(kStep);
    EXPECT_EQ(journal, (Journal{"A.create", "A.enable", "A.first", "A.frame", "A.disable", "A.enable", "A.frame"}));
}

TEST(Lifecycle, ObjectThatStartsSwitchedOffIsCreatedAtItsFirstSwitchOn) {
    Journal journal;  // outlives the world, whose teardown still reports steps
    engine::World world;
    const engine::Template objectTemplate{"Late", [&journal](engine::GameObject& root) {
                                              root.Add<Recorder>(journal);
                                              root.SetActive(false);
                                          }};
    auto& object = world.Instantiate(objectTemplate);
    // The builder switched the root off before Instantiate returned, so not even creation has run.
    EXPECT_TRUE(journal.empty());
    object.SetActive(true);
    // Switching on runs creation and enable immediately, while the first switch-on step waits for
    // the next world step.
    EXPECT_EQ(journal, (Journal{"Late.create", "Late.enable"}));
    world.Step(kStep);
    EXPECT_EQ(journal, (Journal{"Late.create", "Late.enable", "Late.first", "Late.frame"}));
}

TEST(Lifecycle, CopySwitchedOffRightAfterInstantiateHasRunCreationAndEnable) {
    Journal journal;  // outlives the world, whose teardown still reports steps
    engine::World world;
    const engine::Template objectTemplate{"Pooled",
                                          [&journal](engine::GameObject& root) { root.Add<Recorder>(journal); }};
    // Here the switch-off comes after Instantiate has returned, too late to hold back creation and
    // enable, so it adds a disable instead.
    world.Instantiate(objectTemplate).SetActive(false);
    EXPECT_EQ(journal, (Journal{"Pooled.create", "Pooled.enable", "Pooled.disable"}));
}

TEST(Lifecycle, CopySwitchedOnDuringAFrameStartsInTheNextFrame) {
    Journal journal;  // outlives the world, whose teardown still reports steps
    engine::World world;
    struct Spawner final : engine::Behaviour {
        Journal* journal = nullptr;
        void OnFrame() override {
            // The count already reads 1 during the first step, so exactly one copy is made, from
            // inside a running frame.
            if (world().time().frameCount == 1) {
                world().Instantiate({"Copy", [this](engine::GameObject& root) { root.Add<Recorder>(*journal); }});
            }
        }
    };
    world.CreateObject("Spawner").Add<Spawner>().journal = &journal;
    world.Step(kStep);
    EXPECT_EQ(journal, (Journal{"Copy.create", "Copy.enable"}));
    world.Step(kStep);
    EXPECT_EQ(journal, (Journal{"Copy.create", "Copy.enable", "Copy.first", "Copy.frame"}));
}

TEST(Lifecycle, SwitchedOffParentStopsItsChildren) {
    Journal journal;  // outlives the world, whose teardown still reports steps
    engine::World world;
    auto& parent = world.CreateObject("Parent");
    world.CreateObject("Child", &parent).Add<Recorder>(journal);
    world.Step(kStep);
    journal.clear();
    parent.SetActive(false);
    world.Step(kStep);
    // The child's own switch was never touched; the parent's state alone disables it, and the step
    // that follows adds no frame entry.
    EXPECT_EQ(journal, (Journal{"Child.disable"}));
    EXPECT_EQ(world.Find("Child"), nullptr);
}

TEST(Lifecycle, FindSeesSwitchedOnObjectsOnly) {
    engine::World world;
    auto& ship = world.CreateObject("Ship");
    ship.tag = "Enemy";
    EXPECT_EQ(world.Find("Ship"), &ship);
    EXPECT_EQ(world.FindWithTag("Enemy"), &ship);
    ship.SetActive(false);
    EXPECT_EQ(world.Find("Ship"), nullptr);
    EXPECT_EQ(world.FindWithTag("Enemy"), nullptr);
}

TEST(Lifecycle, DestructionTakesEffectAtTheEndOfTheFrame) {
    Journal journal;  // outlives the world, whose teardown still reports steps
    engine::World world;
    auto& doomed = world.CreateObject("Doomed");
    doomed.Add<Recorder>(journal);
    struct Destroyer final : engine::Behaviour {
        engine::GameObject* target = nullptr;
        void OnFrame() override {
            if (target != nullptr) world().Destroy(*target);
            // Cleared so that later frames don't use a pointer to an object that is gone once this
            // frame ends.
            target = nullptr;
        }
    };
    auto& destroyer = world.CreateObject("Destroyer").Add<Destroyer>();
    // Runs with no target yet, so that Doomed has its start-up steps behind it before the journal
    // is cleared.
    world.Step(kStep);
    journal.clear();
    destroyer.target = &doomed;
    EXPECT_FALSE(doomed.pendingDestroy());
    world.Step(kStep);
    // Marked during the frame, the object still took part in the rest of it.
    EXPECT_EQ(journal, (Journal{"Doomed.frame", "Doomed.disable", "Doomed.destroy"}));
    EXPECT_EQ(world.Find("Doomed"), nullptr);
}

TEST(Lifecycle, SceneReplacementAtEndOfFrameKeepsObjectsKeptAcrossLoads) {
    Journal journal;  // outlives the world, whose teardown still reports steps
    engine::World world;
    world.RegisterScene(0, "Menu", [&journal](engine::World& scene) {
        auto& keeper = scene.CreateObject("Keeper");
        keeper.Add<Recorder>(journal);
        scene.KeepAcrossLoads(keeper);
        scene.CreateObject("MenuThing").Add<Recorder>(journal);
    });
    world.RegisterScene(1, "Game",
                        [&journal](engine::World& scene) { scene.CreateObject("GameThing").Add<Recorder>(journal); });
    world.LoadSceneNow(0);
    world.Step(kStep);
    journal.clear();
    // Only asks for the change: scene 0 stays active until the end of the next step.
    world.LoadScene(1);
    EXPECT_EQ(world.activeSceneIndex(), 0);
    world.Step(kStep);
    EXPECT_EQ(world.activeSceneIndex(), 1);
    // The old scene gets its last frame and is taken down before the new one is built. GameThing
    // gets no frame in this step, and Keeper shows neither a disable nor a second creation.
    EXPECT_EQ(journal, (Journal{"Keeper.frame", "MenuThing.frame", "MenuThing.disable", "MenuThing.destroy",
                                "GameThing.create", "GameThing.enable", "GameThing.first"}));
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_EQ(world.Find("MenuThing"), nullptr);
}

TEST(Lifecycle, BackgroundLoadReportsProgressThenReplacesTheScene) {
    engine::World world;
    world.RegisterScene(0, "Menu", [](engine::World& scene) { scene.CreateObject("MenuThing"); });
    world.RegisterScene(1, "Game", [](engine::World& scene) { scene.CreateObject("GameThing"); });
    world.LoadSceneNow(0);
    // Held by reference, since the world updates the operation while stepping and the loop reads
    // it again after each step.
    const engine::LoadOperation& load = world.LoadSceneAsync(1);
    float last = load.progress;
    int frames = 0;
    // The limit of 100 frames ends the loop if the load never finishes; the isDone check below
    // then fails instead of the test hanging.
    while (!load.isDone && frames < 100) {
        world.Step(kStep);
        ++frames;
        EXPECT_GE(load.progress, last);
        last = load.progress;
        // Progress may not pass 0.9 before the load is done, so a value above that can be read as
        // finished.
        if (!load.isDone) {
            EXPECT_LE(load.progress, 0.9f);
        }
    }
    EXPECT_TRUE(load.isDone);
    EXPECT_GT(frames, 1);
    EXPECT_EQ(world.activeSceneIndex(), 1);
    EXPECT_NE(world.Find("GameThing"), nullptr);
}

}  // namespace

// What a frame found (the player, the enemies on the field) holds while the count of
// changes stays the same: a move under a switched-off parent switches the object off,
// and must move the count like any other switch.
TEST(Lifecycle, AMoveUnderAnotherParentCountsAsAChange) {
    engine::World world;
    auto& shelf = world.CreateObject("Shelf");
    shelf.SetActive(false);
    auto& enemy = world.CreateObject("Enemy");
    // Taken after the creations and the shelf's switch-off, which may move the count themselves,
    // so that SetParent is the only possible cause of a difference.
    const std::uint64_t before = world.objectChanges();
    enemy.SetParent(&shelf);
    ASSERT_FALSE(enemy.activeInHierarchy());
    EXPECT_NE(world.objectChanges(), before) << "the enemy went off the field unnoticed";
}
