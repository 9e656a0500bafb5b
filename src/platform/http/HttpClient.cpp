/*
 * Decides which addresses may be fetched, and supplies requests that are finished from the moment
 * they are made and carry only an error, so callers poll them like any other.
 */
#include "platform/http/HttpClient.h"

#include "platform/GameSettings.h"

namespace platform {

namespace {
class FailedRequest final : public HttpRequest {
public:
    explicit FailedRequest(std::string why) { result_.error = std::move(why); }
    bool Finished() const override { return true; }
    const HttpResult& Result() const override { return result_; }

private:
    HttpResult result_;
};
}  // namespace

std::unique_ptr<HttpRequest> FailedHttpRequest(std::string why) { return std::make_unique<FailedRequest>(std::move(why)); }

std::unique_ptr<HttpRequest> OfflineHttpClient::Get(const std::string& address, const HttpLimits&) {
    return FailedHttpRequest("this run does not use the network (" + address + " not fetched)");
}

bool IsFetchableAddress(const std::string& address) {
    if (!IsWebAddress(address)) return false;
    if (address.rfind("https://", 0) == 0) return true;
    const std::string rest = address.substr(7);
    for (const char* host : {"127.0.0.1", "localhost"}) {
        const std::string name(host);
        if (rest.rfind(name, 0) != 0) continue;
        // The name must be the whole host, not just its beginning: "localhost:8080/x" passes on
        // the ':', while "localhost.example/x" fails on the '.'.
        if (rest.size() == name.size() || rest[name.size()] == ':' || rest[name.size()] == '/') return true;
    }
    return false;
}

}  // namespace platform
