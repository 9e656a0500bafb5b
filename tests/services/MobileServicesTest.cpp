// The local mobile-services package: the leaderboard kept in saved progress, and the
// rating prompt's policy and dialog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/MobileServices.h"
#include "platform/engine/Button.h"
#include "platform/engine/Text.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/ProgressStore.h"
#include "services/LeaderBoardTable.h"
#include "support/FlowFixture.h"
#include "support/TemporaryDirectory.h"

namespace {

using platform::LeaderboardEntry;
using platform::LocalMobileServices;
using Answer = LocalMobileServices::RatingAnswer;

// Reduces a board to its scores in board order, so that a whole ranking can be compared as one
// vector; times are checked apart.
std::vector<std::int64_t> Scores(const std::vector<LeaderboardEntry>& board) {
    std::vector<std::int64_t> scores;
    for (const LeaderboardEntry& entry : board) scores.push_back(entry.score);
    return scores;
}

TEST(Leaderboard, ReportsAreKeptBestFirstWithTheirTimesAndSurviveARestart) {
    testsupport::TemporaryDirectory data;
    platform::Log::Capture quiet;
    // A clock that moves one minute each time it is read. Reports are thus stamped in turn: 30
    // gets 29,000,000, the first 75 gets 29,000,001 and 90, the sixth, gets 29,000,005.
    std::int64_t minute = 29'000'000;
    {
        // The store and the package live only in this block. Opening the same path again
        // afterwards stands for a restart, and only what reached the store can come back.
        auto store = platform::OpenProgressStore(data.path());
        LocalMobileServices package(*store, [&minute] { return minute++; });
        for (const std::int64_t score : {30, 75, 40, 75, 12, 90, 1, 2, 3, 4, 5, 6})
            package.ReportScore("highscore", score);
        package.ReportScore("other", 500);
    }
    auto store = platform::OpenProgressStore(data.path());
    LocalMobileServices package(*store);
    const std::vector<LeaderboardEntry> board = package.LoadScores("highscore");
    // Twelve scores were reported and ten are kept, so 1 and 2 have dropped off the end. The 500
    // sent to the other board does not appear here.
    EXPECT_EQ(Scores(board), (std::vector<std::int64_t>{90, 75, 75, 40, 30, 12, 6, 5, 4, 3}));
    EXPECT_EQ(board[0].minutes, 29'000'005);
    // The two 75s were stamped 29,000,001 and 29,000,003, so the order among equals can be told
    // from their times.
    EXPECT_LT(board[1].minutes, board[2].minutes) << "of two equal scores the earlier stays first";
    EXPECT_EQ(Scores(package.LoadScores("other")), std::vector<std::int64_t>{500});
    EXPECT_TRUE(package.LoadScores("never-reported").empty());
}

TEST(Leaderboard, ThePanelShowsTheTableAndThePlayersBest) {
    // The player's best comes from saved progress, while the table's rows come from the scores
    // reported below.
    flow::Game game({{"epichighscore", 64}});
    {
        platform::Log::Capture quiet;
        game.services.mobile().ReportScore("highscore", 64);
        game.services.mobile().ReportScore("highscore", 21);
    }
    const auto shown = [&game](const char* name) { return game.world.Find(name)->Get<engine::Text>()->text; };
    game.Screens().LeaderBoard();
    EXPECT_EQ(shown("BoardRank1"), "1.");
    EXPECT_EQ(shown("BoardScore1"), "64");
    EXPECT_EQ(shown("BoardScore2"), "21");
    // A row without a score is still there, with empty text; Find would return null for an object
    // that was missing, and the helper dereferences it.
    EXPECT_EQ(shown("BoardScore3"), "");
    EXPECT_EQ(shown("BoardDate1").size(), 10u) << shown("BoardDate1");
    EXPECT_EQ(shown("BoardBest"), "YOUR BEST EPIC RUN: 64");
    EXPECT_EQ(game.world.Find("BoardEmpty"), nullptr);
    // 29,000,000 minutes are 20,138 whole days of 1,440 minutes after 1 January 1970, with 21 h 20
    // min left over, which falls on 19 February 2025 in UTC.
    EXPECT_EQ(game::LeaderBoardTable::DateOf(29'000'000), "2025-02-19");
}

TEST(Leaderboard, AnEmptyBoardSaysWhatThePlayerCanDoAboutIt) {
    struct Row {
        const char* name;
        int epicBest;
        const char* note;
    };
    const Row rows[] = {
        {"no epic best yet", 0, game::LeaderBoardTable::EmptyBoardNote(0)},
        {"an epic best never sent", 9, game::LeaderBoardTable::EmptyBoardNote(9)},
    };
    // The rows take their notes from the same function the panel is checked against, so this makes
    // sure that the two situations really get different texts.
    EXPECT_STRNE(rows[0].note, rows[1].note);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        flow::Game game({{"epichighscore", row.epicBest}});
        game.Screens().LeaderBoard();
        const engine::GameObject* empty = game.world.Find("BoardEmpty");
        ASSERT_NE(empty, nullptr) << "shown while the board is empty";
        EXPECT_EQ(empty->Get<engine::Text>()->text, row.note);
        EXPECT_EQ(game.world.Find("BoardBest")->Get<engine::Text>()->text,
                  "YOUR BEST EPIC RUN: " + std::to_string(row.epicBest));
        // A larger y is higher on the screen.
        EXPECT_GT(game.world.Find("BoardBest")->Position().y, empty->Position().y) << "the best reads first";
    }
}

// Ends `runs` runs as the game does: whether requests are off, whether one may be
// made, and the request when both allow it. Returns the runs at which it came.
std::vector<int> PromptsOver(LocalMobileServices& package, int runs, Answer answer) {
    std::vector<int> prompted;
    // Runs are counted from 1, so the result can be compared directly with run numbers such as 1
    // and 1 + every.
    for (int run = 1; run <= runs; ++run) {
        const bool disabled = package.RatingRequestsDisabled();
        if (package.CanRequestRating() && !disabled) package.RequestRatingPrompt();
        if (package.promptShowing()) {
            // The prompt is answered in the run that raised it. Left open, it would be counted
            // again on the next run.
            prompted.push_back(run);
            package.AnswerRatingPrompt(answer);
        }
    }
    return prompted;
}

TEST(RatingPrompt, AtMostEveryFewRunsAndNeverAgainOnceDeclinedOrRated) {
    struct Row {
        const char* name;
        Answer answer;
        std::vector<int> prompted;
    };
    // Taken from the package so the rows follow a change of interval. Over 3 * every runs, "later"
    // prompts at 1, 1 + every and 1 + 2 * every; the next would fall one run past the end.
    const int every = LocalMobileServices::kRunsBetweenPrompts;
    for (const Row& row : {Row{"later", Answer::Later, {1, 1 + every, 1 + 2 * every}}, Row{"never", Answer::Never, {1}},
                           Row{"rate", Answer::Rate, {1}}}) {
        SCOPED_TRACE(row.name);
        platform::MemoryStore store;
        platform::Log::Capture quiet;
        LocalMobileServices package(store);
        package.Initialise();
        EXPECT_EQ(PromptsOver(package, 3 * every, row.answer), row.prompted);
        // A second package over the same store stands for the restarted game, so only the saved
        // state links the two.
        LocalMobileServices restarted(store);
        restarted.Initialise();
        // Read as two cases: after "later" the following stretch of runs must bring a prompt, and
        // after "never" or "rate" it must bring none.
        EXPECT_EQ(PromptsOver(restarted, every, row.answer).empty(), row.answer != Answer::Later)
            << "the answer outlives a restart";
    }
}

TEST(RatingPrompt, TheDialogIsShownAfterTheFifthEndedRunAndTakesTheAnswer) {
    // Four games are already on record, so the death below ends the fifth.
    flow::Game game({{"gamesplayed", 4}});
    game.Load(game::BuildIndex(game::Scene::Game));
    ASSERT_TRUE(game.DieInTheRun());
    game.WaitForDeathPanelButtons();
    {
        platform::Log::Capture quiet;
        game.Screens().DoNotContinue();
        game.Frames(1);
    }
    // Stops the test if there is no dialog, because the next line looks for its button and
    // dereferences it.
    ASSERT_NE(game.world.Find("RatingDialog"), nullptr);
    ASSERT_TRUE(game.world.Press(*game.world.Find("RateNever")->Get<engine::Button>()));
    game.Frames(1);
    EXPECT_EQ(game.world.Find("RatingDialog"), nullptr);
    // The press must reach the service as a refusal, not merely close the dialog.
    EXPECT_TRUE(game.services.mobile().RatingRequestsDisabled());
}

}  // namespace
