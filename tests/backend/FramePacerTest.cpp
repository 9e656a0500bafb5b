#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#endif

#include "platform/backend/FramePacer.h"

namespace {

using Nanoseconds = backend::FramePacer::Nanoseconds;
constexpr Nanoseconds kMillisecond = 1'000'000;
constexpr Nanoseconds kMicrosecond = 1'000;
constexpr Nanoseconds kSpinStep = 2 * kMicrosecond;

// What a frame of the loop below costs and how its present behaves.
struct Machine {
    std::vector<Nanoseconds> work{2 * kMillisecond};  // each frame's work before its present, in turn
    Nanoseconds put = 0;                              // handing a drawn frame to the display
    Nanoseconds blank = 0;                            // a present waits for the next multiple of this (0: none)
    int queuedPresents = 0;                           // presents the driver lets through before the blank holds them
    std::vector<bool> presented{true};                // whether each frame shows something new, in turn
    std::vector<Nanoseconds> sleepsLate{0};           // how much later than asked each sleep ends, in turn
};

// A game loop on a fake clock, as the SDL backend drives the pacer: work, then (when
// something changed) the wait for the present's moment and the present, then the
// wait for the next frame. The blank stops holding presents once the pacer rejects
// it, as the window then turns vsync off.
struct Loop {
    Machine machine;
    Nanoseconds clock = 1'000 * kMillisecond;
    std::vector<Nanoseconds> presentEnds;
    std::vector<Nanoseconds> frameEnds;
    Nanoseconds spinning = 0;
    std::size_t frame = 0;
    std::size_t sleeps = 0;
    backend::FramePacer pacer;

    Loop(double rate, bool vsyncClaimed, Machine costs)
        : machine(std::move(costs)),
          pacer(
              rate, vsyncClaimed, [this] { return clock; },
              [this](Nanoseconds when) {
                  ASSERT_GE(when, clock) << "never asked to sleep into the past";
                  clock = when + machine.sleepsLate[sleeps++ % machine.sleepsLate.size()];
              },
              [this] {
                  clock += kSpinStep;
                  spinning += kSpinStep;
              }) {}

    void Run(int frames) {
        for (int count = 0; count < frames; ++count, ++frame) RunFrame(machine.work[frame % machine.work.size()]);
    }
    void RunFrame(Nanoseconds work) {
        clock += work;
        const bool presented = machine.presented[frame % machine.presented.size()];
        if (presented) {
            pacer.PresentDue();
            clock += machine.put;
            const bool queued = static_cast<int>(presentEnds.size()) < machine.queuedPresents;
            if (machine.blank > 0 && !pacer.vsyncRejected() && !queued) {
                clock = (clock / machine.blank + 1) * machine.blank;
            }
            presentEnds.push_back(clock);
        }
        pacer.FrameDone(presented);
        frameEnds.push_back(clock);
    }

    // Frames a second over the last `frames` frames.
    double Rate(std::size_t frames) const {
        const Nanoseconds span = frameEnds.back() - frameEnds[frameEnds.size() - 1 - frames];
        return static_cast<double>(frames) * 1e9 / static_cast<double>(span);
    }
    // The furthest any of the last `presents` intervals between presents is from the
    // pacer's period times the frames each present stands for.
    Nanoseconds WorstMiss(std::size_t presents) const {
        const auto shownEvery = static_cast<Nanoseconds>(machine.presented.size()) /
                                std::count(machine.presented.begin(), machine.presented.end(), true);
        const Nanoseconds interval = pacer.period() * shownEvery;
        Nanoseconds worst = 0;
        for (std::size_t at = presentEnds.size() - presents; at < presentEnds.size(); ++at) {
            worst = std::max(worst, std::abs(presentEnds[at] - presentEnds[at - 1] - interval));
        }
        return worst;
    }
};

TEST(FramePacer, PresentsComeAPeriodApartWhateverTheScreenClaimsAndTheFramesCost) {
    struct Row {
        const char* name;
        double rate;
        bool vsyncClaimed;
        Machine machine;
        bool trusted;
        Nanoseconds worstMiss;  // of an interval between presents, from the period
    };
    const Nanoseconds ms = kMillisecond;
    const Row rows[] = {
        {"no vsync, cheap frames", 60.0, false, {}, false, kSpinStep},
        {"drawing that costs one to eight milliseconds",
         60.0,
         false,
         {.work = {ms + ms / 2, 5 * ms, ms + ms / 2, 8 * ms, 2 * ms}, .put = ms / 2},
         false,
         kSpinStep},
        {"sleeps that end half a millisecond late",
         60.0,
         false,
         {.work = {ms, 7 * ms}, .put = ms / 2, .sleepsLate = {ms / 2}},
         false,
         kSpinStep},
        {"claimed vsync that does not wait", 60.0, true, {.put = ms / 10}, false, kSpinStep},
        {"a claim that frames seldom two in a row can test",
         60.0,
         true,
         {.put = ms / 10, .presented = {true, false}},
         false,
         kSpinStep},
        {"a real vertical blank", 60.0, true, {.blank = 16'666'667}, true, 1},
        {"a real blank behind two queued presents", 60.0, true, {.blank = 16'666'667, .queuedPresents = 2}, true, 1},
        {"a stand-in blank every 16 ms", 60.0, true, {.blank = 16 * ms}, false, kSpinStep},
        {"a blank at twice the rate", 60.0, true, {.blank = 8'333'333}, false, kSpinStep},
        {"thirty a second", 30.0, false, {.work = {5 * ms, 12 * ms}}, false, kSpinStep},
        {"a hundred and forty-four a second", 144.0, false, {.work = {ms, 3 * ms}}, false, kSpinStep},
        {"frames of uneven whole milliseconds", 60.0, false, {.work = {7 * ms + 333'333}}, false, kSpinStep},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Loop loop(row.rate, row.vsyncClaimed, row.machine);
        loop.Run(900);
        EXPECT_NEAR(loop.Rate(300), row.rate, 0.05);
        EXPECT_EQ(loop.pacer.vsyncTrusted(), row.trusted);
        EXPECT_EQ(loop.pacer.vsyncRejected(), row.vsyncClaimed && !row.trusted);
        EXPECT_LE(loop.WorstMiss(200), row.worstMiss);
    }
}

TEST(FramePacer, NothingPresentedStillKeepsTheRate) {
    for (const bool vsyncClaimed : {false, true}) {
        SCOPED_TRACE(vsyncClaimed ? "vsync claimed" : "no vsync");
        Loop loop(60.0, vsyncClaimed, {.work = {kMillisecond / 2}, .presented = {false}});
        loop.Run(600);
        EXPECT_NEAR(loop.Rate(300), 60.0, 0.05);
        EXPECT_FALSE(loop.pacer.vsyncRejected()) << "judged only from presents";
    }
}

// The wait before a present sleeps as near to its moment as the sleeps allow and
// spins only the rest, so that pacing costs next to nothing of a core.
TEST(FramePacer, SpinsOnlyWhatTheSleepsCannotBeTrustedWith) {
    struct Row {
        const char* name;
        std::vector<Nanoseconds> sleepsLate;
        Nanoseconds lead;       // how far ahead of the present the sleep is aimed
        Nanoseconds worstMiss;  // of an interval between presents, from the period
    };
    const Nanoseconds us = kMicrosecond;
    const Row rows[] = {
        {"sleeps on time", {0}, 0, kSpinStep},
        {"sleeps 0.3 ms late", {300 * us}, 300 * us, kSpinStep},
        // Half the sleeps end on time or early and spin the rest; the others show
        // their frame as late as they overslept the middle.
        {"sleeps 0.1 to 0.3 ms late", {100 * us, 200 * us, 300 * us}, 200 * us, 100 * us + kSpinStep},
        // Past the longest lead the present is late by the rest, every frame alike.
        {"sleeps 3 ms late", {3 * kMillisecond}, backend::FramePacer::kLongestLead, kSpinStep},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Loop loop(60.0, false, {.work = {2 * kMillisecond}, .sleepsLate = row.sleepsLate});
        loop.Run(600);
        EXPECT_EQ(loop.pacer.sleepLead(), row.lead);
        EXPECT_LE(loop.WorstMiss(200), row.worstMiss);
        const Nanoseconds earliest = *std::min_element(row.sleepsLate.begin(), row.sleepsLate.end());
        const Nanoseconds spunPerFrame = loop.spinning / static_cast<Nanoseconds>(loop.frameEnds.size());
        EXPECT_LE(spunPerFrame, std::max<Nanoseconds>(row.lead - earliest, 0) + 2 * kSpinStep);
    }
}

TEST(FramePacer, OneFrameOverItsShareIsShownLateAndTheNextOnTime) {
    Loop loop(60.0, false, {});
    loop.Run(10);
    const Nanoseconds period = loop.pacer.period();
    const auto share = static_cast<Nanoseconds>(static_cast<double>(period) * backend::FramePacer::kWorkShare);
    loop.RunFrame(share + 3 * kMillisecond);  // shown at once, 3 ms after its moment
    loop.RunFrame(2 * kMillisecond);
    loop.RunFrame(2 * kMillisecond);
    const std::vector<Nanoseconds>& shown = loop.presentEnds;
    EXPECT_NEAR(static_cast<double>(shown[10] - shown[9]), static_cast<double>(period + 3 * kMillisecond),
                static_cast<double>(kSpinStep));
    EXPECT_NEAR(static_cast<double>(shown[11] - shown[9]), 2.0 * static_cast<double>(period),
                static_cast<double>(kSpinStep));
    EXPECT_NEAR(static_cast<double>(shown[12] - shown[11]), static_cast<double>(period),
                static_cast<double>(kSpinStep));
}

TEST(FramePacer, AStallStartsTheRhythmOverWithoutABurst) {
    Loop loop(60.0, false, {});
    loop.Run(10);
    loop.RunFrame(500 * kMillisecond);
    loop.Run(5);
    const Nanoseconds period = loop.pacer.period();
    const std::vector<Nanoseconds>& shown = loop.presentEnds;
    for (std::size_t frame = 12; frame < shown.size(); ++frame) {
        EXPECT_NEAR(static_cast<double>(shown[frame] - shown[frame - 1]), static_cast<double>(period),
                    static_cast<double>(kSpinStep))
            << "frame " << frame << " after the stall";
    }
}

#if defined(__linux__)
// What the scheduler says of the calling thread: its turn's length, or -1.
long long TurnOfThisThread() {
    std::ifstream sched("/proc/thread-self/sched");
    std::string line;
    while (std::getline(sched, line)) {
        if (line.rfind("se.slice", 0) == 0) return std::atoll(line.substr(line.find(':') + 1).c_str());
    }
    return -1;
}

TEST(FramePacer, AThreadAskingForShortTurnsGetsThemAndKeepsItsNiceness) {
    struct Seen {
        bool taken = false;
        long long turn = -1;
        int niceBefore = 0;
        int niceAfter = 0;
    };
    // On a thread of its own, so that the test runner's turns stay as they were.
    auto asked = std::async(std::launch::async, [] {
        Seen seen;
        setpriority(PRIO_PROCESS, 0, 3);  // a niceness of the player's that must stay
        seen.niceBefore = getpriority(PRIO_PROCESS, 0);
        seen.taken = backend::AskForShortTurns();
        seen.niceAfter = getpriority(PRIO_PROCESS, 0);
        seen.turn = TurnOfThisThread();
        return seen;
    });
    ASSERT_EQ(asked.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "waited 10 s for the thread that asks for short turns";
    const Seen seen = asked.get();
    EXPECT_EQ(seen.niceAfter, seen.niceBefore);
    if (!seen.taken) GTEST_SKIP() << "this kernel sets no turn length for an ordinary thread";
    if (seen.turn < 0) GTEST_SKIP() << "this kernel does not show a thread's turn length";
    EXPECT_LE(seen.turn, 200'000) << "nanoseconds";
}
#endif

}  // namespace
