// The page's runs, in one headless session on the shared code the page runs: a run
// that ends is SHAREd as a download named as the desktop names a shared file, and its
// recording plays back to the same score; a recording handed in from outside plays
// inside the session and leaves the session's saved progress as it was, or is refused
// with the reason the refusal card shows.

#include "app/OpenedRuns.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/AutoPlayer.h"
#include "app/GameApp.h"
#include "app/Recorder.h"
#include "app/Session.h"
#include "app/SessionRuns.h"
#include "app/SharedRun.h"
#include "flow/SceneManagement.h"
#include "platform/GameSettings.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Time.h"
#include "platform/engine/Ui.h"
#include "platform/http/HttpClient.h"
#include "platform/links/LinkOpener.h"
#include "platform/store/MemoryStore.h"
#include "state/GameManager.h"
#include "state/StoredKeys.h"
#include "support/MutingRun.h"

namespace {

constexpr const char* kVersion = "1.2.3";
constexpr engine::ScreenSize kScreen{540, 960};

using testsupport::kMutingRun;

std::map<std::string, int> Saved(const platform::KeyValueStore& store) {
    std::map<std::string, int> values;
    store.ForEach([&values](std::string_view key, int value) { values[std::string(key)] = value; });
    return values;
}

// A session as the page has one: recorded from its start, SHARE as a download, WATCH
// LAST RUN of the newest run in memory, and runs opened from files.
struct PageSession {
    explicit PageSession(int scene) {
        store.Write(game::StoredKeys::kConsentAsked, 1);
        store.Write("gold", 37);
        game.emplace(backend, clock, store, kScreen);
        services.OfferReplays(&*game);
        app::SessionStart start;
        start.seed = kSeed;
        start.screen = kScreen;
        start.scene = scene;
        runs.emplace(*game, app::StartingPoint(kVersion, start, store));
        runs->OfferSharing([this](const std::string& text, app::SharedRunDate today, int score) {
            sent = text;
            return app::ShareAsDownload(today, score, kVersion).note;
        });
        opened.emplace(*game, *runs, kVersion);
        scene_ = scene;
    }
    void Start() { game->Start(scene_); }

    static constexpr std::uint64_t kSeed = 11;
    backend::HeadlessBackend backend{kScreen};
    engine::FixedClock clock;
    platform::MemoryStore store;
    platform::GameSettings settings;
    platform::LoggingLinkOpener links;
    platform::OfflineHttpClient http;
    app::SessionServices services{store, kSeed, {&settings, &links, &http, {}}};
    std::optional<app::GameApp> game;
    std::optional<app::SessionRuns> runs;
    std::optional<app::OpenedRuns> opened;
    std::string sent;
    int scene_ = 0;
};

TEST(PageRuns, ShareDownloadsTheEndedRunNamedAsTheDesktopNamesItAndItPlaysBackToItsScore) {
    PageSession page(1);
    app::AutoPlayer clumsy(app::AutoPlayer::kClumsy, PageSession::kSeed);
    page.game->SetAutoPlayer(&clumsy);
    page.Start();
    EXPECT_EQ(page.game->ShareLastRun(), app::SessionRuns::kNothingToShare) << "no run has ended yet";
    EXPECT_EQ(page.sent, "");

    // The clumsy player loses; the continue is declined, and the end panel shows.
    for (int frame = 0; page.runs->newest().empty() && frame < 60 * 180; ++frame) {
        engine::World& world = page.game->world();
        if (engine::Selectable* no = app::FindControl(world, "DoNotContinue", 0);
            no != nullptr && no->IsActiveAndEnabled() && engine::ReachableAtItsCentre(world, *no) &&
            !game::GameManager::Instance->playerAlive) {
            world.input().QueueTapOn(*no);
        }
        ASSERT_TRUE(page.game->RunFrame());
    }
    ASSERT_FALSE(page.runs->newest().empty()) << "the run never ended in three minutes";
    const int score = game::GameManager::Instance->score;

    const std::string note = page.game->ShareLastRun();
    EXPECT_EQ(note, "Downloaded as\n" + app::SharedRunName(app::Today(), score, kVersion));
    EXPECT_EQ(page.sent, page.runs->newest());
    app::Recording recording;
    std::string error;
    ASSERT_TRUE(app::ParseRecording(page.sent, kVersion, recording, error)) << error;
    backend::HeadlessBackend elsewhere(kScreen);
    engine::FixedClock clock;
    const app::ReplayOutcome outcome = app::PlayRecording(recording, elsewhere, clock, {});
    EXPECT_TRUE(outcome.matched) << outcome.resultLine;
    EXPECT_NE(outcome.resultLine.find("\"score\":" + std::to_string(score) + ","), std::string::npos)
        << outcome.resultLine << " after a run of " << score;
}

// The page pauses a run the moment the player leaves it, between two frames (no frame
// may come while the page is hidden); the recording tells that press again before the
// same frame, so the run shared afterwards replays as it was played.
TEST(PageRuns, ARunPausedAsThePlayerLeftThePageReplaysAsItWasPlayed) {
    PageSession page(1);
    page.Start();
    for (int frame = 0; frame < 150; ++frame) ASSERT_TRUE(page.game->RunFrame());
    auto* screens = page.game->world().Find("SceneManager")->Get<game::SceneManagement>();
    ASSERT_NE(screens, nullptr);
    ASSERT_TRUE(screens->PauseOnLeave());
    ASSERT_TRUE(game::GameManager::Instance->gamePaused);
    for (int frame = 0; frame < 120; ++frame) ASSERT_TRUE(page.game->RunFrame());
    engine::World& world = page.game->world();
    world.input().QueueTapOn(*screens->resumeButton);
    for (int frame = 0; frame < 400; ++frame) ASSERT_TRUE(page.game->RunFrame());

    std::string text;
    std::string error;
    ASSERT_TRUE(page.runs->recorder().Compose(1, text, error)) << error;
    EXPECT_NE(text.find(" press PauseMenu\n"), std::string::npos) << text;
    app::Recording recording;
    ASSERT_TRUE(app::ParseRecording(text, kVersion, recording, error)) << error;
    backend::HeadlessBackend elsewhere(kScreen);
    engine::FixedClock clock;
    const app::ReplayOutcome outcome = app::PlayRecording(recording, elsewhere, clock, {});
    EXPECT_TRUE(outcome.matched) << outcome.resultLine << "\n" << text;
}

TEST(PageRuns, AnOpenedRunPlaysInsideTheSessionAndLeavesItsSavedProgressAlone) {
    PageSession page(0);
    page.Start();
    ASSERT_TRUE(page.game->RunFrame());
    const std::map<std::string, int> before = Saved(page.store);

    ASSERT_TRUE(page.opened->Fits("muting.rec", std::string(kMutingRun).size()));
    ASSERT_TRUE(page.opened->Open("muting.rec", kMutingRun));
    EXPECT_FALSE(page.opened->refusal());
    ASSERT_TRUE(page.game->RunFrame());
    ASSERT_TRUE(page.game->ReplayShowing()) << "the opened run shows once the frame in hand is over";
    for (int frame = 0; page.game->ReplayShowing() && frame < 1000; ++frame) ASSERT_TRUE(page.game->RunFrame());
    ASSERT_FALSE(page.game->ReplayShowing()) << "the replay of 150 frames was still showing after 1000";

    EXPECT_NE(page.opened->lastResult().find("\"frames\":150"), std::string::npos) << page.opened->lastResult();
    EXPECT_EQ(Saved(page.store), before) << "the opened run's muting, or anything of it, reached the saved progress";
    EXPECT_EQ(page.game->world().activeSceneIndex(), 0) << "the session is back on its menu";

    // WATCH LAST RUN afterwards has no run of the session's own to show.
    app::Recording none;
    EXPECT_FALSE(page.runs->NewestRun(kVersion, none));
}

TEST(PageRuns, AFileThatIsNoPlayableRecordingIsRefusedWithWhyAndNothingPlays) {
    const std::string good = kMutingRun;
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {"big.rec", std::string(app::Recording::kMostBytes + 1, '#'),
         "it is larger than the 2 MB a recording may take"},
        {"old.rec", "parry-pirate recording 1\nversion 1.2.2\nseed 7\nwatch 1\nend 150 0000000000000000\n",
         "line 2: it was recorded by version 1.2.2 of the game; this is version 1.2.3"},
        {"cut.rec", good.substr(0, good.find("end ")), "the file is truncated"},
        {"odd.rec", "parry-pirate recording 1\nversion 1.2.3\nseed seven\nwatch 1\nend 1 0000000000000000\n",
         "line 3: its random seed is not a whole number"},
        {"photo.jpg", "\xff\xd8\xff\xe0 not a recording\n", "this is not a Parry Pirate recording"},
        {"a\nname\x7f.rec", "\n", "the recording \"a?name?.rec\" cannot be played"},
    };
    PageSession page(0);
    page.Start();
    ASSERT_TRUE(page.game->RunFrame());
    const std::map<std::string, int> before = Saved(page.store);
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.name);
        EXPECT_FALSE(page.opened->Open(refused.name, refused.text));
        ASSERT_TRUE(page.opened->refusal());
        EXPECT_NE(page.opened->refusal()->find(refused.why), std::string::npos) << *page.opened->refusal();
        EXPECT_NE(page.opened->refusal()->find("cannot be played"), std::string::npos) << *page.opened->refusal();
        ASSERT_TRUE(page.game->RunFrame());
        EXPECT_FALSE(page.game->ReplayShowing());
        page.opened->PutRefusalAway();
        EXPECT_FALSE(page.opened->refusal());
    }
    // Too large is known before a byte is read.
    EXPECT_FALSE(page.opened->Fits("big.rec", app::Recording::kMostBytes + 1));
    EXPECT_TRUE(page.opened->refusal());
    EXPECT_TRUE(page.opened->Fits("small.rec", app::Recording::kMostBytes));
    EXPECT_EQ(Saved(page.store), before);
}

TEST(PageRuns, AFileNameIsShownPrintableAndNoLongerThanALine) {
    EXPECT_EQ(app::OpenedRuns::ShownName("run.rec"), "run.rec");
    EXPECT_EQ(app::OpenedRuns::ShownName("a\tb\x1b[2J.rec"), "a?b?[2J.rec");
    EXPECT_EQ(app::OpenedRuns::ShownName(std::string(200, 'x')), std::string(80, 'x') + "...");
    // A long name of letters of two bytes is cut between letters.
    std::string accents;
    for (int letter = 0; letter < 60; ++letter) accents += "\xc3\xa9";
    const std::string shown = app::OpenedRuns::ShownName(accents);
    EXPECT_EQ(shown, accents.substr(0, 80) + "...");
}

}  // namespace
