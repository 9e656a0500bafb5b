#pragma once

#include <memory>
#include <string>

#include "platform/http/HttpClient.h"

namespace backend {

// The page's GET: the browser's fetch, for addresses the desktop would fetch too
// (https, or http to this machine), within the same limits: abandoned after the
// total time, refused past the largest body. An address on another site answers
// only when that site allows pages from elsewhere to read it; otherwise the
// request fails like any unreachable one.
class PageHttpClient final : public platform::HttpClient {
public:
    std::unique_ptr<platform::HttpRequest> Get(const std::string& address, const platform::HttpLimits& limits) override;
};

}  // namespace backend
