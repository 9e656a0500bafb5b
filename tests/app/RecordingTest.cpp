// The recording's text: what a recorder writes reads back as it was, names with
// spaces and quotes included. (What a replay refuses is tested on the real binary.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Recorder.h"
#include "app/Recording.h"
#include "platform/Log.h"
#include "platform/engine/World.h"

namespace {

TEST(Recording, ReadsBackWhatWasWrittenQuotedNamesAndOrdinalsIncluded) {
    app::Recording written;
    written.version = "1.2.3";
    written.seed = 18446744073709551615ull;
    written.size = {720, 1280};
    written.scene = 4;
    written.autoplay = 0.75;
    written.setValues = {{"gold", -5}, {"odd key", 2147483647}};
    written.storedValues = {{"gold", -5}, {"say \"hi\"\\", -2147483647 - 1}};
    written.watchFrom = 3;

    std::string text = app::RecordingHeader(written);
    const auto event = [](std::uint64_t frame, app::RecordedEvent::Kind kind) {
        app::RecordedEvent made;
        made.frame = frame;
        made.kind = kind;
        return made;
    };
    app::RecordedEvent key = event(3, app::RecordedEvent::Kind::Key);
    key.key = engine::Key::LeftControl;
    app::RecordedEvent tap = event(3, app::RecordedEvent::Kind::Tap);
    tap.control = "Back To Menu";
    tap.ordinal = 2;
    app::RecordedEvent toggle = event(9, app::RecordedEvent::Kind::Toggle);
    toggle.control = "SoundToggle";
    app::RecordedEvent heard = event(12, app::RecordedEvent::Kind::Heard);
    heard.heard = 5;
    app::RecordedEvent hash = event(60, app::RecordedEvent::Kind::Hash);
    hash.hash = 0x0123456789abcdefull;
    for (const app::RecordedEvent& each : {key, tap, toggle, heard, hash}) app::AppendEventLine(text, each);
    text += app::RecordingEndLine(61, 0xfedcba9876543210ull);

    app::Recording read;
    std::string error;
    ASSERT_TRUE(app::ParseRecording(text, "1.2.3", read, error)) << error << "\n" << text;
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.size.width, 720);
    EXPECT_EQ(read.size.height, 1280);
    EXPECT_EQ(read.scene, 4);
    EXPECT_EQ(read.autoplay, 0.75);
    EXPECT_EQ(read.setValues, written.setValues);
    EXPECT_EQ(read.storedValues, written.storedValues);
    EXPECT_EQ(read.watchFrom, 3u);
    ASSERT_EQ(read.events.size(), 5u);
    EXPECT_EQ(read.events[0].key, engine::Key::LeftControl);
    EXPECT_EQ(read.events[1].control, "Back To Menu");
    EXPECT_EQ(read.events[1].ordinal, 2);
    EXPECT_EQ(read.events[2].kind, app::RecordedEvent::Kind::Toggle);
    EXPECT_EQ(read.events[2].ordinal, 0);
    EXPECT_EQ(read.events[3].kind, app::RecordedEvent::Kind::Heard);
    EXPECT_EQ(read.events[3].heard, 5u);
    EXPECT_EQ(read.events[4].hash, 0x0123456789abcdefull);
    EXPECT_EQ(read.endFrame, 61u);
    EXPECT_EQ(read.endHash, 0xfedcba9876543210ull);
    EXPECT_NE(text.find("\n3 tap \"Back To Menu\" 2\n"), std::string::npos) << text;
}

// A session longer than a recording may hold: the recorder stops at the limit and
// says so once, naming the frame where it stopped, and the recording it was to make
// is refused with the same frame.
TEST(Recording, AFullRecordingSaysSoOnce) {
    engine::World world;
    app::Recorder recorder({}, world);
    platform::Log::Capture log;
    // Well past the limit: a key line is some ten bytes.
    const std::size_t keys = app::Recording::kMostBytes / 4;
    for (std::size_t key = 0; key < keys; ++key) {
        if (key % 64 == 0) world.Step(1.0 / 60.0);
        recorder.KeyWentDown(engine::Key::X);
    }
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << "said once, however long the session goes on";
    const std::string said = "the recording of this session is full at frame ";
    ASSERT_EQ(lines[0].rfind(said, 0), 0u) << lines[0];
    const std::string::size_type end = lines[0].find("; later runs are not kept");
    ASSERT_NE(end, std::string::npos) << lines[0];
    const std::string frame = lines[0].substr(said.size(), end - said.size());

    std::string text;
    std::string error;
    EXPECT_FALSE(recorder.Compose(0, text, error));
    EXPECT_NE(error.find("at frame " + frame), std::string::npos) << error << " (logged: " << lines[0] << ")";
}

}  // namespace
