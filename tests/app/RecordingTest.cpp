// The recording's text: what a recorder writes reads back as it was, names with
// spaces and quotes included. (What a replay refuses is tested on the real binary.)

#include <gtest/gtest.h>

#include <string>

#include "app/Recording.h"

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

}  // namespace
