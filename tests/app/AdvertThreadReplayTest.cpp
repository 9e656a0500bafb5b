// A desktop window's advert events come through a thread of their own. Held still,
// that thread delays them and nothing else: the frames step on and the console reads
// the advert's status all along. The session's recording notes when the events came,
// so that its replay (which hands them out from the frame loop) lands them in the
// same frames.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/GameApp.h"
#include "app/Recorder.h"
#include "app/Recording.h"
#include "app/Session.h"
#include "platform/GameSettings.h"
#include "platform/Log.h"
#include "platform/adverts/AdvertEventThread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/console/Console.h"
#include "platform/engine/Time.h"
#include "platform/http/HttpClient.h"
#include "platform/links/LinkOpener.h"
#include "platform/store/MemoryStore.h"
#include "support/ThreadGate.h"

namespace {

constexpr std::uint64_t kSeed = 29;
constexpr engine::ScreenSize kScreen{540, 960};
constexpr const char* kVersion = "advert-thread-test";

// Into the store's gold rack, the video asked for and watched to its reward while the
// advert thread stands still: the console sees the reward earned, the gold not yet.
constexpr const char* kWhileHeld =
    "frames 2\n"
    "ad fill\n"
    "frames 1\n"
    "expect state advertLoaded == true\n"
    "tap ItemStore\nframes 1\n"
    "tap ViewPurchaseables\nframes 1\n"
    "tap BuyCharacter_WithAchievement\nframes 2\n"
    "expect state advertShowing == true\n"
    "ad reward\n"
    "frames 150\n"
    "expect state advertRewarded == true\n"
    "expect text AdvertCountdown == \"Reward earned!\"\n"
    "expect state gold == 20\n";
// Once the thread moves, the reward's grant comes; then the video is closed.
constexpr const char* kOnceLetGo =
    "until state gold == 70 timeout 20\n"
    "tap AdvertClose\n"
    "frames 120\n"
    "expect state advertShowing == false\n";

void RunScript(console::Console& console, const std::string& script) {
    std::istringstream lines(script);
    console.Run(lines);
    ASSERT_FALSE(console.anyFailed()) << console.firstFailure();
}

// The session as a window plays it, its advert thread held at `gate`; the recording
// of it comes back.
std::string RecordAWindowsSession(testsupport::ThreadGate& gate, bool& watchdogOpened) {
    platform::Log::Capture quiet;
    platform::MemoryStore store;
    store.Write("consentAsked", 1);
    store.Write("gold", 20);
    const platform::GameSettings settings;
    platform::LoggingLinkOpener links;
    platform::OfflineHttpClient http;
    // The session as main wires a window's, but for the thread's gate.
    const app::Surroundings surroundings{
        &settings, &links, &http,
        [&gate] { return std::make_unique<platform::AdvertEventThread>([&gate] { gate.Wait(); }); }};
    app::SessionServices services(store, kSeed, surroundings);
    EXPECT_TRUE(services.adverts().RaisesOnItsOwnThread());
    // Were a frame to wait for the held thread, it would be let go after this long and
    // the test fail on it.
    std::thread watchdog([&] { watchdogOpened = gate.OpenedByWatchdog(20.0); });

    std::string text;
    {
        backend::HeadlessBackend backend(kScreen);
        engine::FixedClock clock;
        app::GameApp game(backend, clock, store, kScreen);
        app::SessionStart start;
        start.seed = kSeed;
        start.screen = kScreen;
        start.adverts = settings.adverts;
        app::Recorder recorder(app::StartingPoint(kVersion, start, store), game.world());
        game.SetRecorder(&recorder);
        game.Start(0);
        std::ostringstream replies;
        console::Console console(game, replies, console::Console::OnFailure::StopTheScript);
        RunScript(console, kWhileHeld);
        gate.Open();
        RunScript(console, kOnceLetGo);
        std::string error;
        EXPECT_TRUE(recorder.Compose(1, text, error)) << error;
    }
    gate.Open();
    watchdog.join();
    return text;
}

app::ReplayOutcome Replay(const std::string& text) {
    platform::Log::Capture quiet;
    app::Recording recording;
    std::string error;
    EXPECT_TRUE(app::ParseRecording(text, kVersion, recording, error)) << error;
    backend::HeadlessBackend backend(kScreen);
    engine::FixedClock clock;
    return app::PlayRecording(recording, backend, clock, {});
}

TEST(AdvertThread, HeldStillItDelaysTheEventsNotTheFramesAndTheReplayLandsThemWhereTheyCame) {
    testsupport::ThreadGate gate;
    bool watchdogOpened = false;
    const std::string text = RecordAWindowsSession(gate, watchdogOpened);
    ASSERT_FALSE(watchdogOpened) << "a frame waited for the advert thread until the watchdog let it go";
    ASSERT_NE(text.find(" heard "), std::string::npos) << text;

    const app::ReplayOutcome replayed = Replay(text);
    EXPECT_TRUE(replayed.matched) << replayed.resultLine;
    EXPECT_NE(replayed.resultLine.find("\"gold\":70"), std::string::npos) << replayed.resultLine;

    // Without the frames the events came in, the replay pays the gold 150 frames early.
    std::istringstream lines(text);
    std::string withoutHeard;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" heard ") == std::string::npos) withoutHeard += line + "\n";
    }
    const app::ReplayOutcome early = Replay(withoutHeard);
    EXPECT_FALSE(early.matched) << early.resultLine;
}

}  // namespace
