#pragma once

#include <memory>

#include "platform/http/HttpClient.h"

namespace platform {

// The HTTP client on libcurl: each request runs on its own worker thread; the
// certificate and host name are always checked; redirects are followed to https
// addresses only. libcurl is opened at the first request, which must come from the
// thread that makes the requests (the frame thread); when it cannot be opened, every
// request fails at once with the reason, logged once.
std::unique_ptr<HttpClient> CreateCurlHttpClient();

}  // namespace platform
