/*
 * Checks when the steps of coroutine sequences run, on a fixed clock of 60 frames a second.
 * Owner's sequences write the steps they reach to a log; a test starts one, advances the world by
 * whole frames and compares the log with what should have happened by then. Fixture joins the two
 * by giving the owner its log before a sequence can start. Further tests cover what ends a
 * sequence early, how awaited sequences nest, and whether their coroutine frames return to the
 * pool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FramePool.h"
#include "platform/engine/World.h"

namespace {

using engine::NextFrame;
using engine::Sequence;
using engine::WaitRealSeconds;
using engine::WaitSeconds;

// Seconds passed to each World::Step. Waits turn into frames by multiplying by 60: 0.5 s is 30
// frames, 0.25 s is 15, 0.1 s is 6.
constexpr double kStep = 1.0 / 60.0;

class Owner final : public engine::Behaviour {
public:
    // Borrowed, not owned. The sequences use it without a null check, so it must be set before one
    // of them starts.
    std::vector<std::string>* log = nullptr;

    // The second wait counts from the end of the first, so at time scale 1 the lines appear in the
    // start call, in frame 30 and in frame 45.
    Sequence TwoScaledWaits() {
        log->push_back("start");
        co_await WaitSeconds(0.5);
        log->push_back("after 0.5");
        co_await WaitSeconds(0.25);
        log->push_back("after 0.75");
    }
    Sequence RealWait() {
        log->push_back("real start");
        co_await WaitRealSeconds(0.5);
        log->push_back("real done");
    }
    // The count is a by-value parameter, so the coroutine keeps its own copy across waits. Logging
    // comes before the wait: "frame 0" is written in the start call, and after the last line one
    // more resume is needed just to leave the loop.
    Sequence EveryFrame(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            log->push_back("frame " + std::to_string(frame));
            co_await NextFrame();
        }
    }
    // A sequence that awaits another: the child runs to its end inside the parent.
    Sequence Parent() {
        log->push_back("parent start");
        co_await TwoScaledWaits();
        log->push_back("parent after child");
        co_await NoWait();
        log->push_back("parent after an instant child");
        co_await WaitSeconds(0.25);
        log->push_back("parent done");
    }
    // The co_return is what makes this body a coroutine; it finishes without suspending, so the
    // awaiting parent should go on in the same frame.
    Sequence NoWait() {
        log->push_back("instant child");
        co_return;
    }
    // Adds a third level: while the innermost sequence waits, three coroutine frames are alive at
    // once.
    Sequence Grandparent() {
        co_await Parent();
        log->push_back("grandparent done");
    }
    // The target is kept as a bare pointer over the first wait, so it must still exist then. The
    // only log line comes after the second wait, which proves a resume after the switch-off.
    Sequence SwitchOff(engine::GameObject* target) {
        co_await WaitSeconds(0.1);
        target->SetActive(false);
        co_await WaitSeconds(0.1);
        log->push_back("still running after switching off the other object");
    }
};

// Members are initialised in the order they are declared: the object is made from the world and
// the owner from the object, so this order must stay.
struct Fixture {
    engine::World world;
    std::vector<std::string> log;
    engine::GameObject& object = world.CreateObject("Owner");
    Owner& owner = object.Add<Owner>();

    Fixture() { owner.log = &log; }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) world.Step(kStep);
    }
};

TEST(Sequence, RunsToItsFirstWaitInsideTheStartCall) {
    Fixture fixture;
    // No frame is stepped in this test, so the logged line can only come from the start call
    // itself.
    fixture.owner.StartSequence("TwoScaledWaits", fixture.owner.TwoScaledWaits());
    EXPECT_EQ(fixture.log, (std::vector<std::string>{"start"}));
}

TEST(Sequence, ScaledWaitEndsInTheFrameWhereItsTimeIsReached) {
    // Thirty frames of 1/60 s are exactly half a second: the wait must not drift to 31.
    Fixture fixture;
    fixture.owner.StartSequence(fixture.owner.TwoScaledWaits());
    fixture.Frames(29);
    EXPECT_EQ(fixture.log.size(), 1u);
    fixture.Frames(1);
    ASSERT_EQ(fixture.log.size(), 2u);
    EXPECT_EQ(fixture.log[1], "after 0.5");
    fixture.Frames(14);
    EXPECT_EQ(fixture.log.size(), 2u);
    // Frame 45 in total: 30 for the first wait and 15 for the second. The checks one frame
    // earlier, at 29 and 44, catch a wait that ends too soon.
    fixture.Frames(1);
    EXPECT_EQ(fixture.log.back(), "after 0.75");
}

TEST(Sequence, ScaledWaitsStandStillAtTimeScaleZeroWhileRealWaitsGoOn) {
    Fixture fixture;
    fixture.world.SetTimeScale(0.0);
    fixture.owner.StartSequence(fixture.owner.TwoScaledWaits());
    fixture.owner.StartSequence(fixture.owner.RealWait());
    // Two seconds of unscaled time, four times what the real wait needs, while the scaled wait
    // gains nothing.
    fixture.Frames(120);
    EXPECT_EQ(fixture.log, (std::vector<std::string>{"start", "real start", "real done"}));
    fixture.world.SetTimeScale(1.0);
    // The full 30 frames are needed here because the frozen time must not count towards the 0.5 s.
    fixture.Frames(30);
    EXPECT_EQ(fixture.log.back(), "after 0.5");
}

TEST(Sequence, NextFrameResumesOncePerFrame) {
    Fixture fixture;
    fixture.owner.StartSequence(fixture.owner.EveryFrame(3));
    fixture.Frames(1);
    EXPECT_EQ(fixture.log, (std::vector<std::string>{"frame 0", "frame 1"}));
    // The first of these frames logs "frame 2" and the next leaves the loop; the rest show that
    // nothing more is written once the sequence is over.
    fixture.Frames(5);
    EXPECT_EQ(fixture.log.size(), 3u);
    EXPECT_EQ(fixture.world.sequences().RunningCount(), 0u);
}

TEST(Sequence, EndsWithoutItsRemainingStepsWhenItsOwnerIsSwitchedOff) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and get the
        // fixture as an argument.
        void (*end)(Fixture&);
    };
    const Case cases[] = {
        {"owner switched off", [](Fixture& f) { f.object.SetActive(false); }},
        {"owner's parent switched off",
         [](Fixture& f) {
             auto& parent = f.world.CreateObject("Parent");
             f.object.SetParent(&parent);
             parent.SetActive(false);
         }},
        {"all sequences stopped", [](Fixture& f) { f.owner.StopAllSequences(); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Fixture fixture;
        fixture.owner.StartSequence("TwoScaledWaits", fixture.owner.TwoScaledWaits());
        // Ten frames are a sixth of a second, so the sequence is ended in the middle of its first
        // wait.
        fixture.Frames(10);
        testCase.end(fixture);
        EXPECT_FALSE(fixture.owner.IsSequenceRunning("TwoScaledWaits"));
        // Switching the object on again must not revive the sequence. The 120 frames that follow
        // would cover both waits, 45 frames, if it were still alive.
        fixture.object.SetActive(true);
        fixture.Frames(120);
        EXPECT_EQ(fixture.log, (std::vector<std::string>{"start"}));
        EXPECT_EQ(fixture.world.sequences().RunningCount(), 0u);
    }
}

TEST(Sequence, DisablingTheBehaviourAloneLeavesItsSequencesRunning) {
    Fixture fixture;
    fixture.owner.StartSequence(fixture.owner.TwoScaledWaits());
    // Unlike switching off the object, this touches only the behaviour, and the wait still ends on
    // time in frame 30.
    fixture.owner.SetEnabled(false);
    fixture.Frames(30);
    EXPECT_EQ(fixture.log.back(), "after 0.5");
}

TEST(Sequence, ActingOnAnotherObjectOutlivesThatObjectsSwitchOff) {
    Fixture fixture;
    auto& other = fixture.world.CreateObject("Other");
    fixture.owner.StartSequence(fixture.owner.SwitchOff(&other));
    // Two waits of 0.1 s take 12 frames; the thirteenth is one to spare.
    fixture.Frames(13);
    EXPECT_FALSE(other.activeSelf());
    EXPECT_EQ(fixture.log, (std::vector<std::string>{"still running after switching off the other object"}));
}

TEST(Sequence, AnswersWhetherAKindIsRunningUnderAnObject) {
    Fixture fixture;
    const engine::SequenceId id = fixture.owner.StartSequence("TwoScaledWaits", fixture.owner.TwoScaledWaits());
    EXPECT_TRUE(fixture.owner.IsSequenceRunning("TwoScaledWaits"));
    // Running sequences are looked up by the name given at the start, together with the object
    // they run under.
    EXPECT_TRUE(fixture.world.sequences().IsRunningUnder(fixture.object, "TwoScaledWaits"));
    EXPECT_FALSE(fixture.owner.IsSequenceRunning("RealWait"));
    auto& stranger = fixture.world.CreateObject("Stranger");
    EXPECT_FALSE(fixture.world.sequences().IsRunningUnder(stranger, "TwoScaledWaits"));
    fixture.owner.StopSequence(id);
    EXPECT_FALSE(fixture.owner.IsSequenceRunning("TwoScaledWaits"));
}

TEST(Sequence, StartingUnderASwitchedOffObjectDoesNothing) {
    Fixture fixture;
    fixture.object.SetActive(false);
    // The returned id tests as false when the start is refused. The argument is evaluated before
    // the call, so the empty log also shows that creating a sequence runs none of its body.
    EXPECT_FALSE(fixture.owner.StartSequence(fixture.owner.TwoScaledWaits()));
    EXPECT_TRUE(fixture.log.empty());
}

class SelfStopper final : public engine::Behaviour {
public:
    int stepsAfterSwitchOff = 0;
    Sequence SwitchOwnObjectOff() {
        co_await WaitSeconds(0.05);
        // This call ends the very sequence that is making it. Control still returns into the body,
        // which runs on to its next wait and must not be resumed from there.
        gameObject().SetActive(false);
        co_await WaitSeconds(0.05);
        ++stepsAfterSwitchOff;
    }
};

TEST(Sequence, ASequenceMaySwitchOffItsOwnObject) {
    engine::World world;
    auto& object = world.CreateObject("Self");
    auto& behaviour = object.Add<SelfStopper>();
    behaviour.StartSequence(behaviour.SwitchOwnObjectOff());
    // Thirty frames are half a second, well past the 0.1 s at which the counter would have gone
    // up.
    for (int frame = 0; frame < 30; ++frame) world.Step(kStep);
    EXPECT_FALSE(object.activeSelf());
    EXPECT_EQ(behaviour.stepsAfterSwitchOff, 0);
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
}

TEST(Sequence, AnAwaitedSequenceRunsToItsEndInsideTheAwaitingOne) {
    Fixture fixture;
    fixture.owner.StartSequence("Parent", fixture.owner.Parent());
    EXPECT_EQ(fixture.log, (std::vector<std::string>{"parent start", "start"})) << "to the child's first wait at once";
    fixture.Frames(30);
    EXPECT_EQ(fixture.log.back(), "after 0.5");
    fixture.Frames(14);
    EXPECT_EQ(fixture.log.back(), "after 0.5");
    fixture.Frames(1);
    // The child's last step, the parent's steps up to its own next wait, in one frame.
    EXPECT_EQ(fixture.log,
              (std::vector<std::string>{"parent start", "start", "after 0.5", "after 0.75", "parent after child",
                                        "instant child", "parent after an instant child"}));
    EXPECT_TRUE(fixture.owner.IsSequenceRunning("Parent"));
    fixture.Frames(14);
    EXPECT_EQ(fixture.log.back(), "parent after an instant child");
    // The parent's own wait starts in frame 45, when the child ends, so it is over 15 frames
    // later, in frame 60.
    fixture.Frames(1);
    EXPECT_EQ(fixture.log.back(), "parent done");
    EXPECT_FALSE(fixture.owner.IsSequenceRunning("Parent"));
    EXPECT_EQ(fixture.world.sequences().RunningCount(), 0u);
}

TEST(Sequence, AwaitedSequencesEndWithTheirOwnerAndGiveTheirFramesBack) {
    Fixture fixture;
    // The pool is shared by the whole process, so the test compares with a starting count instead
    // of expecting zero.
    const auto blocksBefore = engine::FramePool::Instance().BlocksInUse();
    fixture.owner.StartSequence("Grandparent", fixture.owner.Grandparent());
    EXPECT_EQ(engine::FramePool::Instance().BlocksInUse(), blocksBefore + 3) << "three frames, one pool";
    fixture.Frames(10);
    fixture.object.SetActive(false);
    EXPECT_FALSE(fixture.owner.IsSequenceRunning("Grandparent"));
    // Checked before another frame is stepped: the switch-off itself has to release all three
    // nested frames.
    EXPECT_EQ(engine::FramePool::Instance().BlocksInUse(), blocksBefore);
    fixture.object.SetActive(true);
    fixture.Frames(120);
    EXPECT_EQ(fixture.log, (std::vector<std::string>{"parent start", "start"})) << "no step after the switch-off";
}

TEST(Sequence, FramesComeFromThePoolOnceWarm) {
    Fixture fixture;
    // Warm-up rounds let the pool grow before its slab count is recorded.
    for (int round = 0; round < 3; ++round) {
        fixture.owner.StartSequence(fixture.owner.EveryFrame(2));
        fixture.owner.StartSequence(fixture.owner.Grandparent());
        fixture.Frames(3);
        fixture.owner.StopAllSequences();
    }
    const auto slabs = engine::FramePool::Instance().SlabAllocations();
    // Each round holds five frames at once: one each for EveryFrame and TwoScaledWaits, three for
    // Grandparent. Stopping them all must make the blocks reusable, or a hundred rounds would need
    // new slabs.
    for (int round = 0; round < 100; ++round) {
        fixture.owner.StartSequence(fixture.owner.EveryFrame(2));
        fixture.owner.StartSequence(fixture.owner.TwoScaledWaits());
        fixture.owner.StartSequence(fixture.owner.Grandparent());
        fixture.Frames(1);
        fixture.owner.StopAllSequences();
    }
    EXPECT_EQ(engine::FramePool::Instance().SlabAllocations(), slabs);
}

}  // namespace
