#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/FramePacer.h"

namespace {

using Nanoseconds = backend::FramePacer::Nanoseconds;
constexpr Nanoseconds kMillisecond = 1'000'000;

// A game loop on a fake clock: each frame costs `work` and, when presented, the
// present costs `presentWait` (a real vertical blank makes it wait; a virtual
// display does not).
struct Loop {
    Nanoseconds clock = 1'000 * kMillisecond;
    std::vector<Nanoseconds> frameEnds;
    backend::FramePacer pacer;

    Loop(double rate, bool vsyncClaimed)
        : pacer(rate, vsyncClaimed, [this] { return clock; },
                [this](Nanoseconds when) {
                    ASSERT_GE(when, clock) << "never asked to sleep into the past";
                    clock = when;
                }) {}

    void Run(int frames, Nanoseconds work, Nanoseconds presentWait, bool presented = true) {
        for (int frame = 0; frame < frames; ++frame) {
            clock += work;
            if (presented) clock += presentWait;
            pacer.FrameDone(presented);
            frameEnds.push_back(clock);
        }
    }
    // Frames a second over the last `frames` frames.
    double Rate(std::size_t frames) const {
        const Nanoseconds span = frameEnds.back() - frameEnds[frameEnds.size() - 1 - frames];
        return static_cast<double>(frames) * 1e9 / static_cast<double>(span);
    }
};

TEST(FramePacer, HoldsTheRateWhateverTheScreenClaims) {
    struct Row {
        const char* name;
        double rate;
        bool vsyncClaimed;
        Nanoseconds work;
        Nanoseconds presentWait;
        bool presented;
        bool trusted;
    };
    const Row rows[] = {
        {"no vsync, cheap frames", 60.0, false, 2 * kMillisecond, 0, true, false},
        {"claimed vsync that does not wait", 60.0, true, 2 * kMillisecond, 100'000, true, false},
        {"a real vertical blank", 60.0, true, 2 * kMillisecond, 14'666'667, true, true},
        {"a stand-in blank every 16 ms", 60.0, true, 2 * kMillisecond, 14 * kMillisecond, true, false},
        {"nothing presented", 60.0, true, 500'000, 0, false, false},
        {"thirty a second", 30.0, false, 5 * kMillisecond, 0, true, false},
        {"frames of uneven whole milliseconds", 60.0, false, 7 * kMillisecond + 333'333, 0, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Loop loop(row.rate, row.vsyncClaimed);
        loop.Run(600, row.work, row.presentWait, row.presented);
        EXPECT_NEAR(loop.Rate(300), row.rate, 0.05);
        EXPECT_EQ(loop.pacer.vsyncTrusted(), row.trusted);
        EXPECT_EQ(loop.pacer.vsyncRejected(), row.vsyncClaimed && row.presented && !row.trusted)
            << "judged only from presents";
    }
}

TEST(FramePacer, ASlowFrameIsMadeUpOnceAndAStallStartsTheRhythmOver) {
    Loop loop(60.0, false);
    loop.Run(10, 2 * kMillisecond, 0);
    loop.Run(1, 20 * kMillisecond, 0);  // late by less than a frame: the next is shortened
    loop.Run(1, 2 * kMillisecond, 0);
    const Nanoseconds period = loop.pacer.period();
    EXPECT_NEAR(static_cast<double>(loop.frameEnds[11] - loop.frameEnds[9]), 2.0 * static_cast<double>(period), 1.0);

    loop.Run(1, 500 * kMillisecond, 0);  // a stall: no burst of frames after it
    loop.Run(3, 2 * kMillisecond, 0);
    for (std::size_t frame = 13; frame < loop.frameEnds.size(); ++frame) {
        EXPECT_EQ(loop.frameEnds[frame] - loop.frameEnds[frame - 1], period) << "frame " << frame << " after the stall";
    }
}

}  // namespace
