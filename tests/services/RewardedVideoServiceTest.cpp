// The stand-in advert network on its own: a real worker thread, the clock moved by
// hand the way the frame loop moves it.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/adverts/LocalRewardedVideo.h"

namespace {

using platform::AdEvent;
using platform::AdEventArgs;
using platform::AdRequest;
using platform::AdvertSettings;
using platform::LocalRewardedVideoService;
using platform::RewardedVideoService;

// Heard subscribes to the events listed here, so one left out would be missing from its record.
constexpr AdEvent kAllEvents[] = {AdEvent::Loaded,  AdEvent::FailedToLoad, AdEvent::Opening,
                                  AdEvent::Started, AdEvent::Rewarded,     AdEvent::Closed,
                                  AdEvent::LeavingApplication};

// Its handlers capture `this`, so a Heard must stay where it is for as long as the service it
// listens to is pumped.
struct Heard {
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    std::string failure;

    void Listen(RewardedVideoService& service) {
        for (const AdEvent event : kAllEvents) {
            // The event is captured by value, since the loop variable is gone by the time the
            // handler runs.
            service.Subscribe(event, [this, event](RewardedVideoService&, const AdEventArgs& args) {
                events.emplace_back(platform::AdEventName(event));
                threads.push_back(std::this_thread::get_id());
                // Keeps only the latest failure message; a later failure overwrites it.
                if (event == AdEvent::FailedToLoad) failure = args.message;
            });
        }
    }
};

// Fills the settings in the order fill rate, latency, video length, the last two in seconds.
AdvertSettings Network(double fillRate, double latency = 1.0, double video = 5.0) { return {fillRate, latency, video}; }

TEST(RewardedVideoService, AWatchedVideoRaisesItsEventsInOrderOnThePumpingThread) {
    // A fill rate of 1.0 makes the load certain; the seed can then affect only when the answer
    // comes, between 0.5 and 1.5.
    LocalRewardedVideoService service(Network(1.0, 1.0, 5.0), 11);
    Heard heard;
    heard.Listen(service);

    service.LoadAd(AdRequest::Builder().Build(), "unit");
    // Pump takes the time on the clock, not the time since the last call, so the values in this
    // test only rise.
    service.Pump(0.4);  // no answer comes before half the latency
    EXPECT_FALSE(service.IsLoaded());
    EXPECT_TRUE(heard.events.empty());
    service.Pump(1.5);  // nor later than one and a half times it
    ASSERT_TRUE(service.IsLoaded());

    service.Show();  // at 1.5: the countdown ends at 6.5
    service.Pump(2.0);
    EXPECT_FALSE(service.IsLoaded()) << "a loaded video is shown once";
    service.Pump(6.45);
    EXPECT_FALSE(service.CurrentStatus().rewarded) << "the reward needs the whole countdown";
    service.Pump(6.5);
    ASSERT_TRUE(service.LeaveApplication());
    ASSERT_TRUE(service.Close());
    // Gives events still waiting after LeaveApplication and Close their chance to be handed out
    // before the list is compared.
    service.Pump(7.1);

    const std::vector<std::string> expected{"loaded",   "opening", "started", "rewarded",
                                            "leaving the application", "closed"};
    EXPECT_EQ(heard.events, expected);
    // The service has a worker thread of its own, yet a listener must be called on the thread that
    // pumps.
    for (const std::thread::id thread : heard.threads) EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_FALSE(service.CurrentStatus().showing);
}

TEST(RewardedVideoService, FillIsDrawnFromItsSeedAndAFailureCarriesAMessage) {
    const auto outcomes = [](double fillRate, std::uint64_t seed) {
        LocalRewardedVideoService service(Network(fillRate), seed);
        Heard heard;
        heard.Listen(service);
        std::string drawn;
        for (int request = 0; request < 24; ++request) {
            service.LoadAd(AdRequest::Builder().Build(), "unit");
            // Two seconds lie between requests and the slowest answer takes 1.5, so each request
            // is settled before the next. The second is made at 2.0, is due by 3.5 and is read at
            // 4.0.
            service.Pump(2.0 * (request + 1));
            drawn += service.IsLoaded() ? 'F' : '-';
            // A filled request is shown and closed at once, so that its video is out of the way
            // before the next request. The clock does not move for the second Pump; it only hands
            // out what is waiting.
            if (service.IsLoaded()) {
                service.Show();
                service.Close();
                service.Pump(2.0 * (request + 1));
            }
        }
        return std::make_pair(drawn, heard.failure);
    };
    EXPECT_EQ(outcomes(1.0, 3).first, std::string(24, 'F'));
    const auto never = outcomes(0.0, 3);
    EXPECT_EQ(never.first, std::string(24, '-'));
    EXPECT_FALSE(never.second.empty());
    const std::string half = outcomes(0.5, 3).first;
    EXPECT_EQ(half, outcomes(0.5, 3).first) << "the same seed fills the same requests";
    // The seed is fixed, so finding both outcomes in 24 draws does not vary from one test run to
    // the next.
    EXPECT_NE(half.find('F'), std::string::npos);
    EXPECT_NE(half.find('-'), std::string::npos);
}

TEST(RewardedVideoService, AnsweringByHandAndWhatThereIsToAnswer) {
    // With a latency of 30 no answer is due before 15 seconds, and the clock stays at 0.0, so
    // whatever happens here comes from the Force calls.
    LocalRewardedVideoService service(Network(0.0, 30.0), 5);
    EXPECT_FALSE(service.ForceFill()) << "nothing is waiting";
    EXPECT_FALSE(service.Close()) << "nothing is on show";
    service.LoadAd(AdRequest::Builder().AddExtra("npa", "1").Build(), "unit");
    EXPECT_TRUE(service.CurrentStatus().pending);
    ASSERT_TRUE(service.ForceFill());  // even a network that never fills
    service.Pump(0.0);
    const LocalRewardedVideoService::Status loaded = service.CurrentStatus();
    EXPECT_TRUE(loaded.loaded);
    EXPECT_FALSE(loaded.pending);
    // The extras given to the request are found again on the video it loaded.
    EXPECT_EQ(loaded.loadedExtras.at("npa"), "1");

    service.Show();
    // The countdown has not moved at time 0.0, so the reward can only be the forced one.
    ASSERT_TRUE(service.ForceReward());
    service.Pump(0.0);
    EXPECT_TRUE(service.CurrentStatus().rewarded);
    EXPECT_FALSE(service.ForceReward()) << "a video is rewarded once";
}

TEST(RewardedVideoService, AHandlerRemovedWhileEventsAreHandedOutHearsNoMore) {
    // Zero latency makes the answer due at once, so a single Pump(0.0) hands out the event.
    LocalRewardedVideoService service(Network(1.0, 0.0), 5);
    int first = 0;
    int second = 0;
    // Declared ahead of the first handler, which captures it by reference; it gets its real value
    // from the second Subscribe, before any event is raised.
    platform::AdSubscription secondId = 0;
    service.Subscribe(AdEvent::Loaded, [&](RewardedVideoService& sender, const AdEventArgs&) {
        ++first;
        sender.Unsubscribe(secondId);
    });
    secondId = service.Subscribe(AdEvent::Loaded, [&](RewardedVideoService&, const AdEventArgs&) { ++second; });
    service.LoadAd(AdRequest::Builder().Build(), "unit");
    service.Pump(0.0);
    EXPECT_EQ(first, 1);
    // The first handler runs first and removes the second during the same hand-out, so the removal
    // must count at once and not from the next event.
    EXPECT_EQ(second, 0);
}

}  // namespace
