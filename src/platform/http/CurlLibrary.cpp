/*
 * Loads libcurl at run time and reads addresses with its URL parser. The first `OpenCurl` fills a
 * table of function pointers, and later calls share that outcome, success or failure.
 * `CurlAddress` uses the table to parse one address, owning the parser's handle for as long as it
 * lives.
 */
#include "platform/http/CurlLibrary.h"

#include "platform/Log.h"
#include "platform/backend/desktop/SharedLibrary.h"

namespace platform {

namespace {
// The library's run-time name: libcurl4's, whichever TLS stack it was built with.
constexpr char kCurlLibrary[] = "libcurl.so.4";

// Stops at the first symbol that is missing, so success means the whole table is filled.
bool Load(CurlLibrary& curl, std::string& error) {
    desktop::SharedLibrary library;
    return library.Open(kCurlLibrary, desktop::SharedLibrary::Symbols::Private, error) &&
           library.Find("curl_global_init", curl.globalInit, error) &&
           library.Find("curl_global_cleanup", curl.globalCleanup, error) &&
           library.Find("curl_easy_init", curl.easyInit, error) &&
           library.Find("curl_easy_setopt", curl.easySetopt, error) &&
           library.Find("curl_easy_perform", curl.easyPerform, error) &&
           library.Find("curl_easy_getinfo", curl.easyGetinfo, error) &&
           library.Find("curl_easy_cleanup", curl.easyCleanup, error) &&
           library.Find("curl_easy_strerror", curl.easyStrerror, error) && library.Find("curl_url", curl.url, error) &&
           library.Find("curl_url_set", curl.urlSet, error) && library.Find("curl_url_get", curl.urlGet, error) &&
           library.Find("curl_url_cleanup", curl.urlCleanup, error) && library.Find("curl_free", curl.free, error);
}

struct Opened {
    CurlLibrary curl;
    bool loaded = false;
    std::string reason;
};

const Opened& OpenOnce() {
    // Initialising a local static runs once even when threads arrive together, so the load and its
    // log line are not repeated. The value is constant afterwards and can be read without a lock.
    static const Opened opened = [] {
        Opened result;
        std::string error;
        result.loaded = Load(result.curl, error);
        if (!result.loaded) {
            result.reason = std::string(kCurlLibrary) + " could not be loaded (" + error + ")";
            Log::Line("nothing can be fetched and no link opened: " + result.reason);
        }
        return result;
    }();
    return opened;
}
}  // namespace

const CurlLibrary* OpenCurl(std::string& reason) {
    const Opened& opened = OpenOnce();
    if (!opened.loaded) {
        reason = opened.reason;
        return nullptr;
    }
    // Points into the static, so it stays valid after this call.
    return &opened.curl;
}

CurlAddress::CurlAddress(const CurlLibrary& curl, const std::string& address) : curl_(curl), handle_(curl.url()) {
    // Only schemes libcurl itself fetches, and never a guessed one.
    if (handle_ == nullptr || curl_.urlSet(handle_, CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return;
    const std::optional<std::string> scheme = Part(CURLUPART_SCHEME);
    const std::optional<std::string> host = Part(CURLUPART_HOST);
    if (!scheme || !host) return;
    // `parts_` is set only when both scheme and host were read; a user name or a password alone is
    // enough to make the last value true.
    parts_ = WebAddress{*scheme, *host, Part(CURLUPART_USER) || Part(CURLUPART_PASSWORD)};
}

CurlAddress::~CurlAddress() {
    if (handle_ != nullptr) curl_.urlCleanup(handle_);
}

// Gives nullopt when the address lacks the part or it cannot be read. libcurl allocates the text,
// so it is copied and then released with libcurl's own `free`.
std::optional<std::string> CurlAddress::Part(CURLUPart what) const {
    char* text = nullptr;
    if (curl_.urlGet(handle_, what, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
    std::string part(text);
    curl_.free(text);
    return part;
}

}  // namespace platform
