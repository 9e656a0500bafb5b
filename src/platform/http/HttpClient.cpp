/*
 * Makes requests that are over before anyone polls them, so a caller handles a run without network
 * through the same Finished and Result calls as a real fetch.
 */
#include "platform/http/HttpClient.h"

namespace platform {

namespace {
class FailedRequest final : public HttpRequest {
public:
    // Only the error is set: ok stays false, status 0 and the body empty.
    explicit FailedRequest(std::string why) { result_.error = std::move(why); }
    bool Finished() const override { return true; }
    const HttpResult& Result() const override { return result_; }

private:
    HttpResult result_;
};
}  // namespace

std::unique_ptr<HttpRequest> FailedHttpRequest(std::string why) {
    return std::make_unique<FailedRequest>(std::move(why));
}

std::unique_ptr<HttpRequest> OfflineHttpClient::Get(const std::string& address, const HttpLimits&) {
    return FailedHttpRequest("this run does not use the network (" + address + " not fetched)");
}

}  // namespace platform
