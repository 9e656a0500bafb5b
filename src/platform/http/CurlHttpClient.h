#pragma once

#include <memory>

#include "platform/http/HttpClient.h"

namespace platform {

// The HTTP client on libcurl: each request runs on its own worker thread; the
// certificate and host name are always checked; redirects are followed to https
// addresses only. Make it on the main thread before any other thread uses libcurl.
std::unique_ptr<HttpClient> CreateCurlHttpClient();

}  // namespace platform
