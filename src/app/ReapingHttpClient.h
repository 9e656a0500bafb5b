#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "app/WorkerThread.h"
#include "platform/http/HttpClient.h"

namespace app {

// Wraps an HTTP client whose requests take their time to let go: dropping a libcurl
// request still under way stops its transfer and waits for its thread, which takes up
// to a second while the server says nothing. A request dropped before its answer (the
// player left the credits while the remote text was on its way) is handed to a thread
// of the wrapper's own and let go there, so that the frame that dropped it never waits;
// one that has its answer is let go at once.
class ReapingHttpClient final : public platform::HttpClient {
public:
    explicit ReapingHttpClient(std::unique_ptr<platform::HttpClient> client);
    // Lets go of every request handed over, then of the client.
    ~ReapingHttpClient() override;

    std::unique_ptr<platform::HttpRequest> Get(const std::string& address, const platform::HttpLimits& limits) override;

    // Waits until every request dropped before its answer has been let go, for at most
    // `limit`; whether they have.
    bool Settle(std::chrono::milliseconds limit) { return reaper_.Settle(limit); }

private:
    class Request;

    std::unique_ptr<platform::HttpClient> client_;
    WorkerThread reaper_;  // ends before the client its requests came from
};

}  // namespace app
