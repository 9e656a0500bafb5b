#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/WebAddress.h"
#include "platform/http/HttpClient.h"

namespace platform {

// The HTTP client on libcurl: each request runs on its own worker thread; an address
// is fetched only when `AddressRefusal` takes it as libcurl's URL parser reads it, and
// the request fetches that very parse; the certificate and host name are always
// checked; redirects are followed to https addresses only. libcurl is opened at the first request, which must come from
// the thread that makes the requests (the frame thread); when it cannot be opened, every request fails at once with the
// reason, logged once.
std::unique_ptr<HttpClient> CreateCurlHttpClient();

// A `WebAddressReader` on the same parser, for the desktop's link opener: nullopt
// also when libcurl cannot be opened, so that nothing unchecked is opened.
std::optional<WebAddress> ReadWithCurl(const std::string& address);

}  // namespace platform
