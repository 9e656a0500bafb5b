/*
 * Checks a pool that builds its copies once, switched off, and then hands them out in a ring: the
 * copy at the head is switched on, moved and put back at the tail, whether or not it was still in
 * use. The Pooler fixture sets up a world with one pool and steps it once, which builds the
 * copies. Tests then call Spawn and look at the pooler's queue, while a Probe on each copy records
 * when it was enabled and where it stood.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/Log.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/World.h"
#include "spawning/ObjectPooler.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// Counts its enable steps and notes where its object stood at the last one.
class Probe final : public engine::Behaviour {
public:
    int enables = 0;
    // Taken inside the enable step, so it shows whether the copy had already been moved by then.
    engine::Vec2 positionAtEnable{};

protected:
    void OnEnable() override {
        ++enables;
        positionAtEnable = gameObject().Position();
    }
};

// At namespace scope because the pools hold its address and must find it whenever copies are
// built.
const engine::Template kProbe{"Probe", [](engine::GameObject& root) { root.Add<Probe>(); }};

struct Pooler {
    engine::World world;
    game::ObjectPooler* pooler;

    explicit Pooler(int size) {
        pooler = &world.CreateObject("ObjectPooler").Add<game::ObjectPooler>();
        // The pool list must be filled before the first step, as that is when the copies are
        // built.
        pooler->pools = {{"Probe", &kProbe, size}};
        world.Step(kStep);
    }
    engine::GameObject* Spawn(float x) { return pooler->SpawnFromPool("Probe", {x, 0.0f}, 0.0f); }
};

TEST(ObjectPooler, BuildsEveryCopySwitchedOffInCreationOrder) {
    Pooler pool(3);
    EXPECT_EQ(game::ObjectPooler::Instance, pool.pooler);
    const auto& queue = pool.pooler->poolDictionary.at("Probe");
    ASSERT_EQ(queue.Count(), 3u);
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_FALSE(queue.At(index)->activeSelf());
        // One enable is already used up by building, so the counts in later tests start from 1 and
        // not 0.
        EXPECT_EQ(queue.At(index)->Get<Probe>()->enables, 1) << "made switched on, then switched off";
    }
    engine::GameObject* oldest = queue.At(0);
    EXPECT_EQ(pool.Spawn(1.0f), oldest);
    // With three copies the head moves from index 0 to index 2, and the count does not change.
    EXPECT_EQ(queue.At(2), oldest) << "handed out and put back at the tail";
}

TEST(ObjectPooler, HandsOutInStrictRotation) {
    Pooler pool(3);
    std::vector<engine::GameObject*> handedOut;
    for (int request = 1; request <= 4; ++request) handedOut.push_back(pool.Spawn(static_cast<float>(request)));

    EXPECT_NE(handedOut[0], handedOut[1]);
    EXPECT_NE(handedOut[1], handedOut[2]);
    EXPECT_NE(handedOut[0], handedOut[2]);
    EXPECT_EQ(handedOut[3], handedOut[0]) << "the fourth request takes the first copy again";
    // The first copy was placed at 1 and then taken back while still in use, so a caller must not
    // count on keeping a copy beyond a full turn of the ring.
    EXPECT_EQ(handedOut[0]->Position(), (engine::Vec2{4.0f, 0.0f})) << "now at the fourth place";
    EXPECT_EQ(pool.pooler->poolDictionary.at("Probe").Count(), 3u) << "every copy stays in its ring";
}

TEST(ObjectPooler, ItsSlotsHoldEachCopyOnceAfterAnyNumberOfHandOuts) {
    // Sizes whose rings have spare slots (they grow in doubles) and one that fills its ring.
    for (const int size : {3, 5, 8, 12}) {
        Pooler pool(size);
        const auto& queue = pool.pooler->poolDictionary.at("Probe");
        // The check comes before each Spawn, so it covers the untouched ring and then every state
        // through three full turns.
        for (int request = 0; request <= 3 * size; ++request) {
            std::set<const engine::GameObject*> held;
            int slotsInUse = 0;
            for (const engine::GameObject* slot : queue.Slots()) {
                if (slot == nullptr) continue;
                ++slotsInUse;
                held.insert(slot);
            }
            for (std::size_t index = 0; index < queue.Count(); ++index) EXPECT_EQ(held.count(queue.At(index)), 1u);
            // slotsInUse counts duplicates and `held` does not. Both equal the size only if each
            // copy sits in one slot, so a slot that kept its pointer after its copy moved to the
            // tail would show up here.
            EXPECT_EQ(slotsInUse, size) << "pool of " << size << " after " << request << " hand-outs";
            EXPECT_EQ(held.size(), static_cast<std::size_t>(size)) << "pool of " << size << " after " << request;
            pool.Spawn(static_cast<float>(request));
        }
    }
}

TEST(ObjectPooler, ACopyStillOnIsMovedWithoutANewEnable) {
    Pooler pool(1);
    engine::GameObject* first = pool.Spawn(1.0f);
    ASSERT_NE(first, nullptr);
    // One enable from building and one from this first hand-out.
    EXPECT_EQ(first->Get<Probe>()->enables, 2);
    engine::GameObject* again = pool.Spawn(2.0f);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->Get<Probe>()->enables, 2) << "already on: no enable step";
    EXPECT_EQ(first->Position(), (engine::Vec2{2.0f, 0.0f}));
}

TEST(ObjectPooler, EnableRunsBeforeTheCopyIsMoved) {
    Pooler pool(1);
    engine::GameObject* copy = pool.Spawn(1.0f);
    // Switched off at x = 1, so the next hand-out has to enable it again, and does so before
    // setting x = 2. Code in OnEnable therefore sees the place of the previous use.
    copy->SetActive(false);
    pool.Spawn(2.0f);
    EXPECT_EQ(copy->Get<Probe>()->positionAtEnable, (engine::Vec2{1.0f, 0.0f})) << "where it was switched off";
    EXPECT_EQ(copy->Position(), (engine::Vec2{2.0f, 0.0f}));
}

TEST(ObjectPooler, UnknownTagWarnsAndGivesNothing) {
    Pooler pool(2);
    platform::Log::Capture log;
    EXPECT_EQ(pool.pooler->SpawnFromPool("Arrow1", {}, 0.0f), nullptr);
    // The tag goes into the message with no spaces around it, and the comparison is with the whole
    // list, so no other line may have been logged.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Pool with tagArrow1doesn't exist."}));
    EXPECT_EQ(pool.pooler->SpawnFromPool("probe", {}, 0.0f), nullptr) << "tags are compared exactly";
    const auto& queue = pool.pooler->poolDictionary.at("Probe");
    EXPECT_FALSE(queue.At(0)->activeSelf());
    EXPECT_FALSE(queue.At(1)->activeSelf());
}

TEST(ObjectPooler, ASecondPoolWithTheSameTagBuildsNothing) {
    engine::World world;
    // Built by hand because the Pooler fixture makes only one entry, and the log must be captured
    // before the step that builds.
    auto& pooler = world.CreateObject("ObjectPooler").Add<game::ObjectPooler>();
    pooler.pools = {{"Probe", &kProbe, 2}, {"Probe", &kProbe, 5}};
    platform::Log::Capture log;
    world.Step(kStep);
    int probes = 0;
    // Counts switched-off copies as well. Building both entries would give 7, and letting the
    // second replace the first would leave a queue of 5.
    world.ForEachRoot([&probes](engine::GameObject& object) { probes += object.Get<Probe>() != nullptr ? 1 : 0; });
    EXPECT_EQ(probes, 2) << "the refused entry's copies were built anyway";
    EXPECT_EQ(pooler.poolDictionary.at("Probe").Count(), 2u);
    EXPECT_TRUE(log.Contains("a second pool with tag \"Probe\" is left out")) << ::testing::PrintToString(log.Lines());
}

}  // namespace
