// Requests dropped before their answer are let go off the thread that drops them: a
// libcurl request that is stopped waits for its transfer's thread, up to a second
// while the server says nothing, and the credits drop theirs in a frame.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "app/ReapingHttpClient.h"
#include "support/NamedRows.h"

namespace {

using testsupport::PrintTo;

constexpr auto kLimit = std::chrono::seconds(10);

// What the stand-in requests share with the test: whether they may end, how many are
// alive, and the thread the last one ended on.
struct Requests {
    std::mutex mutex;
    std::condition_variable changed;
    bool answered = false;
    bool released = false;
    int alive = 0;
    std::thread::id endedOn;

    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
};

// A request that is slow to let go, as a stopped libcurl one is: unless it has its
// answer, its end waits until the test releases it (for at most ten seconds).
class SlowRequest final : public platform::HttpRequest {
public:
    explicit SlowRequest(Requests& shared) : shared_(shared) {}
    ~SlowRequest() override {
        std::unique_lock<std::mutex> lock(shared_.mutex);
        if (!shared_.answered) shared_.changed.wait_for(lock, kLimit, [this] { return shared_.released; });
        shared_.endedOn = std::this_thread::get_id();
        --shared_.alive;
        shared_.changed.notify_all();
    }
    bool Finished() const override {
        std::lock_guard<std::mutex> lock(shared_.mutex);
        return shared_.answered;
    }
    const platform::HttpResult& Result() const override { return result_; }

private:
    Requests& shared_;
    platform::HttpResult result_;
};

class SlowClient final : public platform::HttpClient {
public:
    explicit SlowClient(Requests& shared) : shared_(shared) {}
    std::unique_ptr<platform::HttpRequest> Get(const std::string&, const platform::HttpLimits&) override {
        std::lock_guard<std::mutex> lock(shared_.mutex);
        ++shared_.alive;
        return std::make_unique<SlowRequest>(shared_);
    }

private:
    Requests& shared_;
};

struct DropRow {
    const char* name;
    bool answered;           // the answer had come when the request was dropped
    bool letGoWhereDropped;  // ...and so it ended inside the drop, on that thread
};

class ReapingHttpClientDrop : public testing::TestWithParam<DropRow> {};

TEST_P(ReapingHttpClientDrop, LetsARequestGoWhereItCostsTheDroppingThreadNothing) {
    const DropRow& row = GetParam();
    Requests requests;
    requests.answered = row.answered;
    app::ReapingHttpClient client(std::make_unique<SlowClient>(requests));
    auto request = client.Get("https://news.example/", {});
    EXPECT_EQ(request->Finished(), row.answered);
    request.reset();  // the frame in which the player leaves the credits
    {
        std::lock_guard<std::mutex> lock(requests.mutex);
        EXPECT_EQ(requests.alive, row.letGoWhereDropped ? 0 : 1) << "the drop waited for the request to end";
    }
    requests.Release();
    ASSERT_TRUE(client.Settle(kLimit)) << "the dropped request was never let go";
    std::lock_guard<std::mutex> lock(requests.mutex);
    EXPECT_EQ(requests.alive, 0);
    EXPECT_EQ(requests.endedOn == std::this_thread::get_id(), row.letGoWhereDropped);
}

INSTANTIATE_TEST_SUITE_P(Requests, ReapingHttpClientDrop,
                         testing::Values(DropRow{"BeforeItsAnswerOnTheReapersThread", false, false},
                                         DropRow{"WithItsAnswerAtOnce", true, true}),
                         testsupport::RowName{});

TEST(ReapingHttpClient, ItsEndLetsGoOfEveryRequestStillInHand) {
    Requests requests;
    {
        app::ReapingHttpClient client(std::make_unique<SlowClient>(requests));
        for (int visit = 0; visit < 3; ++visit) client.Get("https://news.example/", {}).reset();
        requests.Release();
    }
    std::lock_guard<std::mutex> lock(requests.mutex);
    EXPECT_EQ(requests.alive, 0);
}

}  // namespace
