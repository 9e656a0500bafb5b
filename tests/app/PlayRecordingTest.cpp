// A replay in a window goes as fast as it can to the frame its viewer is shown from,
// and still hears the window meanwhile: closing it, or a termination signal, stops
// the replay there instead of after up to a day of frames.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "app/Recording.h"
#include "app/Session.h"
#include "platform/backend/Backend.h"
#include "platform/console/JsonWriter.h"
#include "platform/engine/Time.h"
#include "support/NamedRows.h"

namespace {

using testsupport::PrintTo;

// A window that draws nothing and is open or closed as the test says.
class TestWindow final : public backend::Backend {
public:
    explicit TestWindow(bool open) : open_(open) {}
    engine::ScreenSize ScreenSize() const override { return {540, 960}; }
    engine::Renderer* renderer() override { return nullptr; }
    engine::AudioDevice* audio() override { return nullptr; }
    bool PumpEvents(engine::Input&) override { return open_; }
    bool FollowsWallClock() const override { return false; }
    bool SaveScreenshot(const std::string&, std::string& error) override {
        error = "nothing drawn";
        return false;
    }

private:
    bool open_;
};

// Twenty-four hours of play with a hash every ten minutes, watched from its last frame.
app::Recording WatchedFromADayOn() {
    const std::uint64_t last = app::Recording::kMostFrames;
    std::string text = "parry-pirate recording 1\nversion 1.2.3\nseed 7\nwatch " + std::to_string(last) + "\n";
    for (std::uint64_t frame = app::Recording::kLongestQuietFrames; frame <= last;
         frame += app::Recording::kLongestQuietFrames) {
        text += std::to_string(frame) + " hash 0123456789abcdef\n";
    }
    text += "end " + std::to_string(last) + " 0123456789abcdef\n";
    app::Recording recording;
    std::string error;
    EXPECT_TRUE(app::ParseRecording(text, "1.2.3", recording, error)) << error;
    return recording;
}

struct StopRow {
    const char* name;
    bool windowOpen;
    std::sig_atomic_t signalled;
};

class ReplayGoingToTheWatchedFrame : public testing::TestWithParam<StopRow> {};

TEST_P(ReplayGoingToTheWatchedFrame, StopsWithinAFewHundredFrames) {
    const app::Recording recording = WatchedFromADayOn();
    TestWindow window(GetParam().windowOpen);
    engine::FixedClock clock;
    const volatile std::sig_atomic_t stopFlag = GetParam().signalled;
    const app::ReplayOutcome outcome = app::PlayRecording(recording, window, clock, {true, 1.0}, &stopFlag);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_TRUE(outcome.closed);
    std::string frames;
    ASSERT_TRUE(
        console::FindTopLevelField(outcome.resultLine.substr(outcome.resultLine.find(":{") + 1), "frames", frames))
        << outcome.resultLine;
    EXPECT_LT(std::stoull(frames), 1000u) << outcome.resultLine;
}

INSTANTIATE_TEST_SUITE_P(Stops, ReplayGoingToTheWatchedFrame,
                         testing::Values(StopRow{"TheWindowClosed", false, 0}, StopRow{"ATerminationSignal", true, 1}),
                         testsupport::RowName{});

}  // namespace
