#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>

#include "platform/WebAddress.h"

namespace platform {

// The part of libcurl the game calls, looked up when it is first needed: mapping
// libcurl and its TLS stack costs more than the rest of a headless start, and most
// runs fetch nothing and open no link.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_global_cleanup) globalCleanup = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_free) free = nullptr;
};

// libcurl, opened by the first call (from the frame thread) and kept for the life of
// the process; nullptr, with the reason, when it cannot be opened (logged once).
const CurlLibrary* OpenCurl(std::string& reason);

// An address as libcurl's URL parser reads it. A request fetches this very parse
// (CURLOPT_CURLU), so what was checked is what is fetched.
class CurlAddress final {
public:
    CurlAddress(const CurlLibrary& curl, const std::string& address);
    ~CurlAddress();
    CurlAddress(const CurlAddress&) = delete;
    CurlAddress& operator=(const CurlAddress&) = delete;

    // Its parts, or nullopt when libcurl takes it for no http or https address.
    const std::optional<WebAddress>& parts() const { return parts_; }
    CURLU* handle() const { return handle_; }

private:
    // The part `what`, or nullopt when the address has none.
    std::optional<std::string> Part(CURLUPart what) const;

    const CurlLibrary& curl_;
    CURLU* handle_ = nullptr;
    std::optional<WebAddress> parts_;
};

}  // namespace platform
