/*
 * Passes each request on to the wrapped client and puts the answer in a Request that settles, when
 * dropped, which thread destroys the inner one: a finished request dies with its wrapper, an
 * unfinished one moves into a job for the worker.
 */
#include "app/ReapingHttpClient.h"

#include <utility>

namespace app {

class ReapingHttpClient::Request final : public platform::HttpRequest {
public:
    Request(std::unique_ptr<platform::HttpRequest> request, WorkerThread& reaper)
        : request_(std::move(request)), reaper_(reaper) {}
    ~Request() override {
        if (request_->Finished()) return;
        // A shared owner only because a job must be copyable; the job is the only one.
        reaper_.Post(
            [request = std::shared_ptr<platform::HttpRequest>(std::move(request_))]() mutable { request.reset(); });
    }

    bool Finished() const override { return request_->Finished(); }
    const platform::HttpResult& Result() const override { return request_->Result(); }

private:
    std::unique_ptr<platform::HttpRequest> request_;
    // Refers into the client that made the request, so a request must be dropped before that
    // client is destroyed.
    WorkerThread& reaper_;
};

ReapingHttpClient::ReapingHttpClient(std::unique_ptr<platform::HttpClient> client) : client_(std::move(client)) {}

ReapingHttpClient::~ReapingHttpClient() = default;

std::unique_ptr<platform::HttpRequest> ReapingHttpClient::Get(const std::string& address,
                                                              const platform::HttpLimits& limits) {
    return std::make_unique<Request>(client_->Get(address, limits), reaper_);
}

}  // namespace app
