// The stand-in advert network on its own, on a clock moved by hand the way the frame
// loop moves it: 60 steps a second, what the viewer does landing between them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/adverts/AdvertEventThread.h"
#include "platform/adverts/LocalRewardedVideo.h"
#include "support/ThreadGate.h"

namespace {

using platform::AdEvent;
using platform::AdEventArgs;
using platform::AdRequest;
using platform::AdvertSettings;
using platform::LocalRewardedVideoService;
using platform::RewardedVideoService;

constexpr double kStep = 1.0 / 60.0;
// Heard subscribes to exactly these, so an event kind left out of the list would go unnoticed by
// the tests.
constexpr AdEvent kAllEvents[] = {
    AdEvent::Loaded,   AdEvent::FailedToLoad, AdEvent::Opening,           AdEvent::Started,
    AdEvent::Rewarded, AdEvent::Closed,       AdEvent::LeavingApplication};

// The three vectors run in parallel: one index gives an event, its clock time and the thread it
// arrived on. Handlers copy the clock from now, so the caller must set it before each pump.
struct Heard {
    std::vector<std::string> events;
    std::vector<double> times;  // the clock when each was handed out
    std::vector<std::thread::id> threads;
    std::string failure;
    double now = 0.0;

    void Listen(RewardedVideoService& service) {
        for (const AdEvent event : kAllEvents) {
            // The handler keeps this object's address, so a Heard must stay where it is for as
            // long as the service may hand out events.
            service.Subscribe(event, [this, event](RewardedVideoService&, const AdEventArgs& args) {
                events.emplace_back(platform::AdEventName(event));
                times.push_back(now);
                threads.push_back(std::this_thread::get_id());
                // Only a failure's message is kept; it stays empty in cases where nothing failed
                // to load.
                if (event == AdEvent::FailedToLoad) failure = args.message;
            });
        }
    }
};

enum class Act { Load, Show, Close, Leave, Fill, Fail, Reward };

struct Step {
    double at;  // seconds on the clock
    Act act;
};

// Equal bounds pin an event to one frame. Wider ones cover a delay that is drawn at random.
struct Expected {
    const char* event;
    double earliest;  // when it may be handed out, seconds
    double latest;
};

// The network's three numbers are its fill rate, its latency in seconds and the length of its
// video in seconds.
struct Case {
    const char* name;
    AdvertSettings network;
    std::vector<Step> steps;
    std::vector<Expected> expected;
};

// Each step before the first frame at or after its time, as the console and the
// buttons act between frames; then the frame's pump. Runs to 4 s past the last.
Heard Play(const Case& row) {
    // A fixed seed, so that a case draws the same delays on each run.
    LocalRewardedVideoService service(row.network, 11);
    Heard heard;
    heard.Listen(service);
    // This index only moves forward, so a case must list its steps in order of time.
    std::size_t next = 0;
    // Needs at least one step. Four seconds outlast the longest random wait among the cases: 3 s,
    // for a latency of 2 s.
    const double end = row.steps.back().at + 4.0;
    // The time is multiplied out from the frame number and not summed, so rounding errors do not
    // build up over a case.
    for (int frame = 0; frame * kStep <= end; ++frame) {
        heard.now = frame * kStep;
        // The small allowance keeps a step on its intended frame when a product such as 120 *
        // kStep rounds to just under 2. Several steps due at once are carried out in list order.
        for (; next < row.steps.size() && row.steps[next].at <= heard.now + 1e-9; ++next) {
            switch (row.steps[next].act) {
                case Act::Load: service.LoadAd(AdRequest::Builder().Build(), "unit"); break;
                case Act::Show: service.Show(); break;
                // Actions that report success are checked on the spot, so a case that closes or
                // rewards with nothing on show fails here and not merely by a missing event.
                case Act::Close: EXPECT_TRUE(service.Close()); break;
                case Act::Leave: EXPECT_TRUE(service.LeaveApplication()); break;
                case Act::Fill: EXPECT_TRUE(service.ForceFill()); break;
                case Act::Fail: EXPECT_TRUE(service.ForceFail()); break;
                case Act::Reward: EXPECT_TRUE(service.ForceReward()); break;
            }
        }
        // Comes after the actions, so what they raise is handed out with this same frame's time.
        service.Pump(heard.now);
    }
    return heard;
}

TEST(RewardedVideoService, EventsComeInOrderAtTheTimesTheClockGives) {
    // A frame's slack around each time: an action lands before the frame's pump.
    constexpr double f = kStep + 1e-9;
    // Answers fall between half and one and a half times the latency: a latency of 1 s gives 0.5
    // to 1.5 s. A video shown at 2 with a length of 5 is rewarded at 7, and leaving the
    // application at 3 does not hold that up. A second request at 0.2 replaces the first, so a
    // single answer comes, timed from the second: 0.7 to 1.7. Forced answers arrive in the frame
    // they are asked for, whatever the rate or latency.
    const Case cases[] = {
        {"a video watched to its reward",
         {1.0, 1.0, 5.0},
         {{0, Act::Load}, {2, Act::Show}, {8, Act::Close}},
         {{"loaded", 0.5, 1.5 + f},
          {"opening", 2, 2},
          {"started", 2, 2},
          {"rewarded", 7 - f, 7 + f},
          {"closed", 8, 8}}},
        {"closed before its reward",
         {1.0, 1.0, 5.0},
         {{0, Act::Load}, {2, Act::Show}, {4, Act::Close}},
         {{"loaded", 0.5, 1.5 + f}, {"opening", 2, 2}, {"started", 2, 2}, {"closed", 4, 4}}},
        {"learn more, then closed after the reward",
         {1.0, 1.0, 5.0},
         {{0, Act::Load}, {2, Act::Show}, {3, Act::Leave}, {8, Act::Close}},
         {{"loaded", 0.5, 1.5 + f},
          {"opening", 2, 2},
          {"started", 2, 2},
          {"leaving the application", 3, 3},
          {"rewarded", 7 - f, 7 + f},
          {"closed", 8, 8}}},
        {"a network that never fills", {0.0, 2.0, 5.0}, {{0, Act::Load}}, {{"failed to load", 1, 3 + f}}},
        {"a network without latency", {1.0, 0.0, 5.0}, {{1, Act::Load}}, {{"loaded", 1, 1}}},
        {"a newer request takes the waiting one's place",
         {1.0, 1.0, 5.0},
         {{0, Act::Load}, {0.2, Act::Load}},
         {{"loaded", 0.7 - f, 1.7 + f}}},
        {"answered and rewarded by hand before their time",
         {0.0, 30.0, 60.0},
         {{0, Act::Load}, {1, Act::Fill}, {2, Act::Show}, {3, Act::Reward}, {4, Act::Close}},
         {{"loaded", 1, 1}, {"opening", 2, 2}, {"started", 2, 2}, {"rewarded", 3, 3}, {"closed", 4, 4}}},
        {"failed by hand", {1.0, 30.0, 5.0}, {{0, Act::Load}, {1, Act::Fail}}, {{"failed to load", 1, 1}}},
        {"a video of no length has its reward at once",
         {1.0, 0.0, 0.0},
         {{0, Act::Load}, {1, Act::Show}, {2, Act::Close}},
         {{"loaded", 0, 0}, {"opening", 1, 1}, {"started", 1, 1}, {"rewarded", 1, 1}, {"closed", 2, 2}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Heard heard = Play(row);
        // The loop below indexes both lists with one counter, so a difference in length has to
        // stop the test. The message lists what was heard.
        ASSERT_EQ(heard.events.size(), row.expected.size()) << ::testing::PrintToString(heard.events);
        for (std::size_t index = 0; index < row.expected.size(); ++index) {
            const Expected& want = row.expected[index];
            EXPECT_EQ(heard.events[index], want.event) << "event " << index;
            EXPECT_GE(heard.times[index], want.earliest - 1e-9) << want.event;
            EXPECT_LE(heard.times[index], want.latest + 1e-9) << want.event;
            EXPECT_EQ(heard.threads[index], std::this_thread::get_id()) << "handed out on the pumping thread";
        }
        // Applies to both failing cases, the one drawn by the network and the one forced by hand.
        if (!heard.failure.empty()) {
            EXPECT_NE(heard.failure.find("No fill"), std::string::npos);
        }
    }
}

// How many of 400 requests a network fills and how long each takes, by the rate, from
// one seed; the same seed draws the same.
TEST(RewardedVideoService, FillAndLatencyAreDrawnFromTheNetworksOwnSeed) {
    // One character per request, F for filled and - for not, so two runs can be compared request
    // by request and not just by their totals.
    struct Draws {
        std::string filled;
        std::vector<double> latencies;
    };
    // Each call builds a new service from the seed, so calls with equal arguments can be compared.
    // Requests are made one after another, each waiting for its answer before the next.
    const auto draw = [](double fillRate, std::uint64_t seed) {
        constexpr double kLatency = 2.0;
        LocalRewardedVideoService service({fillRate, kLatency, 5.0}, seed);
        Heard heard;
        heard.Listen(service);
        Draws draws;
        double now = 0.0;
        for (int request = 0; request < 400; ++request) {
            service.LoadAd(AdRequest::Builder().Build(), "unit");
            const double askedAt = now;
            const std::size_t before = heard.events.size();
            // Pumps until one more event has been heard; with no Show in this test, that can only
            // be the answer to the request.
            while (heard.events.size() == before) {
                now += kStep;
                heard.now = now;
                service.Pump(now);
            }
            draws.filled += heard.events.back() == "loaded" ? 'F' : '-';
            // Includes the wait for the frame that hands the answer out, so it can exceed the
            // drawn delay by up to one step.
            draws.latencies.push_back(now - askedAt);
        }
        return draws;
    };
    // Rates 0 and 1 must be exact. The others allow a little over three standard deviations: at
    // 0.25, 400 requests should fill about 100 with a deviation of about 8.7, and the band runs
    // from 72 to 128.
    const struct {
        double rate;
        double fewest;  // share of the requests filled
        double most;
    } rates[] = {{0.0, 0.0, 0.0}, {0.25, 0.18, 0.32}, {0.5, 0.42, 0.58}, {0.9, 0.85, 0.95}, {1.0, 1.0, 1.0}};
    for (const auto& row : rates) {
        SCOPED_TRACE(row.rate);
        const Draws draws = draw(row.rate, 3);
        const double share = static_cast<double>(std::count(draws.filled.begin(), draws.filled.end(), 'F')) / 400.0;
        EXPECT_GE(share, row.fewest);
        EXPECT_LE(share, row.most);
        EXPECT_EQ(draws.filled, draw(row.rate, 3).filled) << "the same seed fills the same requests";
        const auto [shortest, longest] = std::minmax_element(draws.latencies.begin(), draws.latencies.end());
        // With a latency of 2 s the range is 1 to 3 s.
        EXPECT_GE(*shortest, 1.0 - 1e-9) << "no answer before half the latency";
        EXPECT_LE(*longest, 3.0 + kStep + 1e-9) << "nor a frame after one and a half times it";
        // Bounds alone would also be met by a constant delay. Among 400 draws some must come close
        // to each end.
        EXPECT_LT(*shortest, 1.2) << "the answers spread over the whole range";
        EXPECT_GT(*longest, 2.8);
    }
    EXPECT_NE(draw(0.5, 3).filled, draw(0.5, 4).filled) << "another seed draws otherwise";
}

TEST(RewardedVideoService, AnsweringByHandAndWhatThereIsToAnswer) {
    // It never fills by itself and would take at least 15 s to answer, and this test never pumps.
    // Each change of state below therefore comes from the calls alone.
    LocalRewardedVideoService service({0.0, 30.0, 5.0}, 5);
    EXPECT_FALSE(service.ForceFill()) << "nothing is waiting";
    EXPECT_FALSE(service.Close()) << "nothing is on show";
    service.LoadAd(AdRequest::Builder().AddExtra("npa", "1").Build(), "unit");
    EXPECT_TRUE(service.CurrentStatus().pending);
    ASSERT_TRUE(service.ForceFill());  // even a network that never fills
    const LocalRewardedVideoService::Status loaded = service.CurrentStatus();
    EXPECT_TRUE(loaded.loaded) << "answered at once, before the next frame";
    EXPECT_FALSE(loaded.pending);
    EXPECT_EQ(loaded.loadedExtras.at("npa"), "1") << "the video keeps the request's consent";
    // Asks for the status without its extras. The video still has them, as the check after the
    // next request shows.
    EXPECT_TRUE(service.CurrentStatus(LocalRewardedVideoService::Extras::Left).loadedExtras.empty());

    // A request made after the consent changed carries its own answer; the loaded
    // video keeps the one it was asked for with until the new one is answered.
    service.LoadAd(AdRequest::Builder().Build(), "unit");
    EXPECT_EQ(service.CurrentStatus().loadedExtras.at("npa"), "1");
    ASSERT_TRUE(service.ForceFill());
    // The new video replaces the old one together with its extras, so the "npa" entry is gone.
    EXPECT_EQ(service.CurrentStatus().loadedExtras.count("npa"), 0u);
    EXPECT_EQ(service.RequestHistory().size(), 2u);
    EXPECT_EQ(service.CurrentStatus().requests, 2);

    service.Show();
    // Show uses the loaded video up, so another showing needs another request.
    EXPECT_FALSE(service.IsLoaded()) << "a loaded video is shown once";
    // The video has 5 s to run and no time has passed, so only the forced reward can have set the
    // flag.
    ASSERT_TRUE(service.ForceReward());
    EXPECT_TRUE(service.CurrentStatus().rewarded);
    EXPECT_FALSE(service.ForceReward()) << "a video is rewarded once";
}

TEST(RewardedVideoService, AHandlerRemovedWhileEventsAreHandedOutHearsNoMore) {
    LocalRewardedVideoService service({1.0, 0.0, 5.0}, 5);
    int first = 0;
    int second = 0;
    // Declared ahead of both handlers because the first captures it by reference. It gets its real
    // value from the second Subscribe, before any event is handed out.
    platform::AdSubscription secondId = 0;
    service.Subscribe(AdEvent::Loaded, [&](RewardedVideoService& sender, const AdEventArgs&) {
        ++first;
        // Removes the second handler while the very event it waits for is being handed out.
        // Handlers run in order of subscription, so the second has not had its turn yet and must
        // be skipped.
        sender.Unsubscribe(secondId);
    });
    secondId = service.Subscribe(AdEvent::Loaded, [&](RewardedVideoService&, const AdEventArgs&) { ++second; });
    service.LoadAd(AdRequest::Builder().Build(), "unit");
    // With a latency of zero, a single pump at time zero brings the answer.
    service.Pump(0.0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

// The events through the thread of their own, which stands still for a while: the
// frames step on and read the status all along, the events wait, and once the thread
// moves they come in the order they were raised, on the frame thread.
TEST(RewardedVideoService, AnAdvertThreadThatStandsStillDelaysItsEventsAndNeverAFrame) {
    // Declared outside the block, as is the flag below, so it outlives the service whose thread
    // waits on it and the watchdog that may open it.
    testsupport::ThreadGate gate;
    bool watchdogOpened = false;
    {
        // The function given to the event thread blocks on the gate, which holds the thread still
        // until the gate is opened.
        LocalRewardedVideoService service({1.0, 1.0, 5.0}, 11,
                                          std::make_unique<platform::AdvertEventThread>([&gate] { gate.Wait(); }));
        ASSERT_TRUE(service.RaisesOnItsOwnThread());
        Heard heard;
        heard.Listen(service);
        // Were a frame to wait for the thread, it would be let go after this long and
        // the test fail on it.
        std::thread watchdog([&] { watchdogOpened = gate.OpenedByWatchdog(20.0); });

        double now = 0.0;
        // Steps the one clock shared by the whole test, so time goes on across the calls and
        // Heard's clock stays equal to the pumped time.
        const auto frames = [&](int count) {
            for (int frame = 0; frame < count; ++frame) {
                now += kStep;
                heard.now = now;
                service.Pump(now);
            }
        };
        service.LoadAd(AdRequest::Builder().Build(), "unit");
        // Two seconds of frames, past the 1.5 s that is the longest a latency of 1 s can take.
        frames(120);
        EXPECT_TRUE(service.CurrentStatus().loaded) << "the status is the frame thread's own";
        service.Show();
        // Six seconds, enough for the 5 s video to play to its end and earn its reward.
        frames(6 * 60);
        const LocalRewardedVideoService::Status status = service.CurrentStatus();
        EXPECT_TRUE(status.showing);
        EXPECT_TRUE(status.rewarded);
        EXPECT_EQ(status.secondsLeft, 0.0);
        ASSERT_TRUE(service.Close());
        frames(60);
        EXPECT_TRUE(heard.events.empty()) << "nothing has come back through the held thread";
        // Loaded, opening, started, rewarded and closed: all raised, none handed out.
        EXPECT_EQ(service.EventsWaiting(), 5u);
        EXPECT_EQ(service.EventsHandedOut(), 0u);

        gate.Open();
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Returning events are handed out only by a pump, so each turn steps a frame, and the
        // short sleep gives the event thread real time to run.
        while (heard.events.size() < 5 && std::chrono::steady_clock::now() < giveUpAt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frames(1);
        }
        const std::vector<std::string> expected{"loaded", "opening", "started", "rewarded", "closed"};
        EXPECT_EQ(heard.events, expected) << "waited 20 s for the events to come back from the thread";
        // The events passed through another thread, but the handlers must still run on the one
        // that pumps.
        for (const std::thread::id thread : heard.threads) EXPECT_EQ(thread, std::this_thread::get_id());
        EXPECT_EQ(service.EventsWaiting(), 0u);
        // Joined before the flag is read below, so the watchdog has finished writing it.
        watchdog.join();
    }
    EXPECT_FALSE(watchdogOpened) << "a frame waited for the advert thread until the watchdog let it go";
}

}  // namespace
