#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

// What a GET may cost: seconds to connect, seconds in all, and the largest body taken.
struct HttpLimits {
    double connectSeconds = 5.0;
    double totalSeconds = 10.0;
    std::size_t maxBodyBytes = 16 * 1024;
};

struct HttpResult {
    bool ok = false;    // a whole answer with a 2xx status
    long status = 0;    // the HTTP status, 0 when there was no answer
    std::string body;   // only when ok
    std::string error;  // why not, when not ok
};

// One GET under way. Polled from the frame thread; dropping it abandons the request.
class HttpRequest {
public:
    virtual ~HttpRequest() = default;
    virtual bool Finished() const = 0;
    // Once finished.
    virtual const HttpResult& Result() const = 0;
};

// The game's way to fetch text: HTTPS with the certificate checked (plain HTTP only to
// this machine, for testing; `AddressRefusal` decides on the host as the client's own
// URL parser reads it), within its limits, off the frame thread.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::unique_ptr<HttpRequest> Get(const std::string& address, const HttpLimits& limits) = 0;
};

// A request that has already failed, for `why`.
std::unique_ptr<HttpRequest> FailedHttpRequest(std::string why);

// Answers every request at once with a failure: for runs that must not touch the
// network (headless and offscreen runs, unless asked).
class OfflineHttpClient final : public HttpClient {
public:
    std::unique_ptr<HttpRequest> Get(const std::string& address, const HttpLimits& limits) override;
};

}  // namespace platform
