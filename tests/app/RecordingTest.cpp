// The recording's text: what a recorder writes reads back as it was, names with
// spaces and quotes included; frames no recording holds are refused, and a recorder
// never writes them. (Damaged and foreign files are tried on the real binary.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Recorder.h"
#include "app/Recording.h"
#include "content/Scenes.h"
#include "flow/Scene.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/engine/World.h"
#include "support/NamedRows.h"

namespace {

using testsupport::PrintTo;

// The text is built from the three writers a recorder's output is made of (header, event lines,
// end line), parsed once and compared field by field. A few lines are also looked for literally,
// so a writer and parser that changed their format together would still fail.
TEST(Recording, ReadsBackWhatWasWrittenQuotedNamesAndOrdinalsIncluded) {
    app::Recording written;
    written.version = "1.2.3";
    // The largest 64-bit unsigned value, which a seed passed through a signed or floating type
    // would not survive.
    written.seed = 18446744073709551615ull;
    written.size = {720, 1280};
    written.scene = 4;
    // Three quarters has an exact binary form, so the comparison below can ask for equality rather
    // than nearness.
    written.autoplay = 0.75;
    written.setValues = {{"gold", -5}, {"odd key", 2147483647}};
    // The name ends in a backslash, the awkward case for quoting: left unescaped, it would swallow
    // the closing quote. The lowest int is written as a subtraction because 2147483648 does not
    // fit an int literal.
    written.storedValues = {{"gold", -5}, {"say \"hi\"\\", -2147483647 - 1}};
    written.watchFrom = 3;

    std::string text = app::RecordingHeader(written);
    const auto event = [](std::uint64_t frame, app::RecordedEvent::Kind kind) {
        app::RecordedEvent made;
        made.frame = frame;
        made.kind = kind;
        return made;
    };
    // Events are made in frame order, with two sharing frame 3 and two sharing frame 60, so events
    // of one frame must also keep their order.
    app::RecordedEvent key = event(3, app::RecordedEvent::Kind::Key);
    key.key = engine::Key::LeftControl;
    app::RecordedEvent tap = event(3, app::RecordedEvent::Kind::Tap);
    tap.control = "Back To Menu";
    tap.ordinal = 2;
    app::RecordedEvent toggle = event(9, app::RecordedEvent::Kind::Toggle);
    toggle.control = "SoundToggle";
    app::RecordedEvent press = event(10, app::RecordedEvent::Kind::Press);
    press.control = "PauseButton";
    app::RecordedEvent heard = event(12, app::RecordedEvent::Kind::Heard);
    heard.heard = 5;
    app::RecordedEvent hash = event(60, app::RecordedEvent::Kind::Hash);
    hash.hash = 0x0123456789abcdefull;
    app::RecordedEvent day = event(60, app::RecordedEvent::Kind::Day);
    day.day = 20280229;
    // The order here gives the indices checked below: key is 0, tap 1, and so on to day at 6.
    for (const app::RecordedEvent& each : {key, tap, toggle, press, heard, hash, day}) app::AppendEventLine(text, each);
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
    // Stops the test on a wrong count, since the lines below index the events directly.
    ASSERT_EQ(read.events.size(), 7u);
    EXPECT_EQ(read.events[0].key, engine::Key::LeftControl);
    EXPECT_EQ(read.events[1].control, "Back To Menu");
    EXPECT_EQ(read.events[1].ordinal, 2);
    EXPECT_EQ(read.events[2].kind, app::RecordedEvent::Kind::Toggle);
    // The toggle was given no ordinal, and its absence must read back as 0, unlike the tap's 2.
    EXPECT_EQ(read.events[2].ordinal, 0);
    EXPECT_EQ(read.events[3].kind, app::RecordedEvent::Kind::Press);
    EXPECT_EQ(read.events[3].control, "PauseButton");
    EXPECT_EQ(read.events[4].kind, app::RecordedEvent::Kind::Heard);
    EXPECT_EQ(read.events[4].heard, 5u);
    EXPECT_EQ(read.events[5].hash, 0x0123456789abcdefull);
    EXPECT_EQ(read.events[6].kind, app::RecordedEvent::Kind::Day);
    EXPECT_EQ(read.events[6].day, 20280229);
    // The day is held as the number 20280229 but written with dashes; 2028 is a leap year, so the
    // date exists. The newlines around the sought text tie the match to a whole line.
    EXPECT_NE(text.find("\n60 day 2028-02-29\n"), std::string::npos) << text;
    EXPECT_EQ(read.endFrame, 61u);
    EXPECT_EQ(read.endHash, 0xfedcba9876543210ull);
    EXPECT_NE(text.find("\n3 tap \"Back To Menu\" 2\n"), std::string::npos) << text;
    // A name without spaces goes unquoted, and an ordinal of 0 is left out of the line.
    EXPECT_NE(text.find("\n10 press PauseButton\n"), std::string::npos) << text;
}

// A recording's opening lines, watched from `watch`.
std::string Header(std::uint64_t watch = 1) {
    // The version has to match the one the tests hand to ParseRecording.
    return "parry-pirate recording 1\nversion 1.2.3\nseed 7\nwatch " + std::to_string(watch) + "\n";
}

// A hash line every ten minutes of frames, from the first ten minutes to `last`.
std::string HashesUpTo(std::uint64_t last) {
    std::string lines;
    // Steps of 36000 frames reach 5184000 in 144 lines, the last exactly on the limit. Below 36000
    // the result is empty.
    for (std::uint64_t frame = app::Recording::kLongestQuietFrames; frame <= last;
         frame += app::Recording::kLongestQuietFrames) {
        lines += std::to_string(frame) + " hash 0123456789abcdef\n";
    }
    return lines;
}

std::string End(std::uint64_t frame) { return "end " + std::to_string(frame) + " 0123456789abcdef\n"; }

// The text is an owned string because the rows join it from pieces, while the refusal points at a
// literal.
struct LengthRow {
    const char* name;
    std::string text;
    const char* refusal;  // nullptr when it is read
};

class RecordingLength : public testing::TestWithParam<LengthRow> {};

// A refusal is matched as a part of the error, so a row names only the words that tell its reason
// from the others.
TEST_P(RecordingLength, IsReadOnlyWhenItsFramesArePlausible) {
    const LengthRow& row = GetParam();
    app::Recording read;
    std::string error;
    const bool accepted = app::ParseRecording(row.text, "1.2.3", read, error);
    if (row.refusal == nullptr) {
        EXPECT_TRUE(accepted) << error;
    } else {
        EXPECT_FALSE(accepted) << "played for " << read.endFrame << " frames";
        EXPECT_NE(error.find(row.refusal), std::string::npos) << error;
    }
}

constexpr std::uint64_t kQuiet = app::Recording::kLongestQuietFrames;
constexpr std::uint64_t kMost = app::Recording::kMostFrames;

// Most limits are tried on both sides. With the last event at 100, an end at 36100 is read and one
// at 36101 is refused as 36001 frames after it; without events the count starts at frame 0. The
// day-long rows carry hash lines so that the quiet limit is not what refuses them. The two largest
// ends are 2^64 - 1, where adding one would wrap to 0, and 2^64, which no longer fits.
INSTANTIATE_TEST_SUITE_P(
    Frames, RecordingLength,
    testing::Values(
        LengthRow{"EndTenMinutesAfterTheLastEvent", Header() + "100 key X\n" + End(100 + kQuiet), nullptr},
        LengthRow{"EndAFrameLater", Header() + "100 key X\n" + End(101 + kQuiet), "36001 frames after its last event"},
        LengthRow{"NoEventsForTenMinutes", Header() + End(kQuiet), nullptr},
        LengthRow{"NoEventsForLonger", Header() + End(kQuiet + 1), "after its last event"},
        LengthRow{"TwentyFourHoursOfPlay", Header() + HashesUpTo(kMost) + End(kMost), nullptr},
        LengthRow{"AFrameMore", Header() + HashesUpTo(kMost) + End(kMost + 1), "is past the 5184000 frames"},
        LengthRow{"AnEventPastTwentyFourHours", Header() + HashesUpTo(kMost) + "5184001 key X\n" + End(kMost + 1),
                  "frame 5184001 is past"},
        LengthRow{"TwoBillionFrames", Header() + "100 key X\n" + End(2000000000), "is past the 5184000 frames"},
        LengthRow{"TheLargest64BitEnd", Header() + End(18446744073709551615ull), "is past the 5184000 frames"},
        LengthRow{"AnEndPast64Bits", Header() + "end 18446744073709551616 0123456789abcdef\n", "the file is damaged"},
        LengthRow{"WatchedFromTheFrameAfterItsEnd", Header(101) + "100 key X\n" + End(100), nullptr},
        LengthRow{"WatchedFromPastItsEnd", Header(2000000000) + "100 key X\n" + End(100), "watched from past its end"},
        LengthRow{"ADayThatIsNoDate", Header() + "100 day 2027-02-29\n" + End(100), "\"day\" needs a date"},
        LengthRow{"WatchedFromThe64BitEnd", Header(18446744073709551615ull) + End(18446744073709551615ull),
                  "is past the 5184000 frames"}),
    testsupport::RowName{});

// A session that sits on the main menu for longer than a recording may stay quiet:
// the hash is the same all along, and is written once a minute anyway.
TEST(Recorder, WritesTheHashAtLeastOnceAMinuteSoThatALongQuietSessionStillPlays) {
    platform::ScopedServices services(3);
    engine::World world;
    content::RegisterScenes(world);
    world.LoadSceneNow(game::BuildIndex(game::Scene::MainMenu));
    app::Recording start;
    start.version = "1.2.3";
    app::Recorder recorder(start, world);
    // Two hash intervals longer than the longest quiet stretch, so a recorder that wrote the hash
    // only when it changed would compose a text the parser refuses.
    const std::uint64_t frames = kQuiet + 2 * app::Recorder::kHashAtLeastEveryFrames;
    for (std::uint64_t frame = 0; frame < frames; ++frame) {
        // The recorder is told of a frame after the world has stepped through it.
        world.Step(1.0 / 60.0);
        recorder.AfterFrame();
    }
    std::string text;
    std::string error;
    ASSERT_TRUE(recorder.Compose(1, text, error)) << error;
    app::Recording read;
    ASSERT_TRUE(app::ParseRecording(text, "1.2.3", read, error)) << error;
    EXPECT_EQ(read.endFrame, frames);
    std::uint64_t last = 0;
    for (const app::RecordedEvent& event : read.events) {
        // Both frames are unsigned, so an event earlier than the one before it would wrap to a
        // huge gap and fail here too. The first gap is counted from frame 0.
        EXPECT_LE(event.frame - last, app::Recorder::kHashAtLeastEveryFrames) << "at frame " << event.frame;
        last = event.frame;
    }
    // The stretch from the last event to the end has no event to close it, so it is checked apart.
    EXPECT_LE(frames - last, app::Recorder::kHashAtLeastEveryFrames);
}

// A session that goes on past 24 hours of play is not recorded past there: what the
// recorder writes, a replay can always play.
TEST(Recorder, StopsAtTwentyFourHoursOfPlay) {
    platform::ScopedServices services(3);
    platform::Log::Capture log;
    engine::World world;
    app::Recording start;
    start.version = "1.2.3";
    app::Recorder recorder(start, world);
    // Goes by the world's own frame count, so a second call carries on where the first stopped
    // instead of starting over.
    const auto stepTo = [&](std::uint64_t last) {
        while (world.time().frameCount < last) {
            world.Step(1.0 / 60.0);
            recorder.AfterFrame();
        }
    };
    // Exactly the limit is still a whole recording: it composes, and the parser reads it.
    stepTo(kMost);
    std::string text;
    std::string error;
    ASSERT_TRUE(recorder.Compose(1, text, error)) << error;
    app::Recording read;
    EXPECT_TRUE(app::ParseRecording(text, "1.2.3", read, error)) << error;

    // One frame more is enough to lose it. Both messages name 5184001, the first frame that does
    // not fit, and Compose gives an error instead of a shortened recording.
    stepTo(kMost + 1);
    EXPECT_FALSE(recorder.Compose(1, text, error));
    EXPECT_NE(error.find("past the 24 hours of play a recording may hold at frame 5184001"), std::string::npos)
        << error;
    EXPECT_TRUE(log.Contains("the recording of this session is full at frame 5184001")) << log.Lines().size();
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
        // A frame for every 64 keys keeps the session to some eight thousand frames, far under the
        // frame limit, so it is the size in bytes that fills the recording.
        if (key % 64 == 0) world.Step(1.0 / 60.0);
        recorder.KeyWentDown(engine::Key::X);
    }
    const std::vector<std::string> lines = log.Lines();
    // The loop goes on sending keys long after the limit, so a second message would show up here.
    // The lines below need the first one to exist.
    ASSERT_EQ(lines.size(), 1u) << "said once, however long the session goes on";
    const std::string said = "the recording of this session is full at frame ";
    // Searching backwards from position 0 can match only at the start, which makes this a test of
    // the prefix.
    ASSERT_EQ(lines[0].rfind(said, 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" (the 2 MB a recording may take); later runs are not kept"), std::string::npos)
        << lines[0];
    // Cuts out the digits between the prefix and the next space: "at frame 812 (the" would give
    // "812". The number is taken from the log, not fixed here, since it depends on the length of
    // the lines.
    const std::string frame = lines[0].substr(said.size(), lines[0].find(' ', said.size()) - said.size());

    std::string text;
    std::string error;
    // Compose must report the frame that was logged, not the one the session had reached by now.
    EXPECT_FALSE(recorder.Compose(0, text, error));
    EXPECT_NE(error.find("at frame " + frame), std::string::npos) << error << " (logged: " << lines[0] << ")";
}

}  // namespace
