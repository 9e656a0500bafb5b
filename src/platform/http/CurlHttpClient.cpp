/*
 * Fetches web addresses over libcurl without blocking the caller: the client opens the library at
 * the first request, then gives each request its own worker thread. The worker has the parsed
 * address checked, runs one blocking transfer and gathers the outcome in a local result. It stores
 * that result and then raises an atomic flag, so a caller polls `Finished` before reading
 * `Result`. In the other direction, destroying a request raises a second flag, which the running
 * transfer polls to stop early.
 */
#include "platform/http/CurlHttpClient.h"

#include <curl/curl.h>
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/http/CurlLibrary.h"

namespace platform {

namespace {
// A fourth redirect makes the transfer fail.
constexpr long kMaxRedirects = 3;

class CurlRequest final : public HttpRequest {
public:
    CurlRequest(const CurlLibrary& curl, std::string address, HttpLimits limits)
        : curl_(curl), address_(std::move(address)), limits_(limits) {
        // Started in the body, when every member already has its initial value, because `Run` may
        // use them at once.
        worker_ = std::thread([this] { Run(); });
    }
    // The join keeps the members alive until `Run` has returned; raising the flag first lets
    // `Progress` cut a running transfer short instead of waiting for its timeout.
    ~CurlRequest() override {
        abandoned_.store(true);
        worker_.join();
    }

    bool Finished() const override { return finished_.load(std::memory_order_acquire); }
    const HttpResult& Result() const override { return result_; }

private:
    // Collects the body piece by piece on the worker thread. With a limit of 100 bytes and 90
    // held, a piece of 10 is taken and one of 20 is refused whole.
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self) {
        auto& request = *static_cast<CurlRequest*>(self);
        const std::size_t bytes = size * count;
        if (request.body_.size() + bytes > request.limits_.maxBodyBytes) {
            request.tooLarge_ = true;
            return 0;  // ends the transfer
        }
        request.body_.append(data, bytes);
        return bytes;
    }
    // A non-zero answer makes libcurl abort the transfer.
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<CurlRequest*>(self)->abandoned_.load() ? 1 : 0;
    }

    void Run() {
        HttpResult result;
        const CurlAddress address(curl_, address_);
        if (std::string refusal = AddressRefusal(address_, address.parts()); !refusal.empty()) {
            result.error = std::move(refusal);
        } else if (CURL* curl = curl_.easyInit()) {
            char message[CURL_ERROR_SIZE] = {};
            // The transfer uses the parse that was just checked, not the text again. `address` is
            // declared outside this block, so its handle outlives the transfer.
            curl_.easySetopt(curl, CURLOPT_CURLU, address.handle());
            curl_.easySetopt(curl, CURLOPT_ERRORBUFFER, message);
            curl_.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
            curl_.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
            curl_.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_.easySetopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
            curl_.easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_.easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
            // Keeps libcurl from using signals for its timeouts, which act on the whole process
            // and do not suit worker threads.
            curl_.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
            // libcurl takes whole milliseconds as a `long`: 2.5 seconds becomes 2500.
            curl_.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectSeconds * 1000.0));
            curl_.easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.totalSeconds * 1000.0));
            // Refuses early when the server declares its size; `Write` still counts the bytes, for
            // answers that declare none.
            curl_.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
            curl_.easySetopt(curl, CURLOPT_WRITEFUNCTION, &CurlRequest::Write);
            curl_.easySetopt(curl, CURLOPT_WRITEDATA, this);
            curl_.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlRequest::Progress);
            curl_.easySetopt(curl, CURLOPT_XFERINFODATA, this);
            // libcurl leaves the progress callback uncalled unless this is 0, and then abandoning
            // a request would not stop it.
            curl_.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_.easySetopt(curl, CURLOPT_USERAGENT, "parry-pirate");
            const CURLcode code = curl_.easyPerform(curl);
            curl_.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
            // Tested before the general failure, since a refusal by `Write` would otherwise be
            // reported as a plain write error.
            if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
                result.error = "the answer is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
            } else if (code != CURLE_OK) {
                result.error = message[0] != '\0' ? message : curl_.easyStrerror(code);
            } else if (result.status < 200 || result.status > 299) {
                result.error = "the server answered with status " + std::to_string(result.status);
            } else {
                result.ok = true;
                result.body = std::move(body_);
            }
            curl_.easyCleanup(curl);
        } else {
            result.error = "libcurl could not start a request";
        }
        // The result must be complete before the release store: a thread that sees `finished_`
        // true through the acquire load also sees all of `result_`.
        result_ = std::move(result);
        finished_.store(true, std::memory_order_release);
    }

    const CurlLibrary& curl_;
    const std::string address_;
    const HttpLimits limits_;
    std::string body_;
    bool tooLarge_ = false;
    HttpResult result_;
    std::atomic<bool> abandoned_{false};
    std::atomic<bool> finished_{false};
    std::thread worker_;
};

class CurlHttpClient final : public HttpClient {
public:
    // Requests must be destroyed before the client, as their workers may still be inside libcurl.
    // Cleanup is paired with a successful global start only.
    ~CurlHttpClient() override {
        if (initialised_) curl_->globalCleanup();
    }
    // The first request opens libcurl, on the frame thread, before any worker uses it.
    std::unique_ptr<HttpRequest> Get(const std::string& address, const HttpLimits& limits) override {
        // One attempt is made; a failure is remembered, and later requests get the same reason
        // without another try.
        if (!tried_) {
            tried_ = true;
            curl_ = OpenCurl(unavailable_);
            if (curl_ != nullptr && curl_->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
                unavailable_ = "libcurl could not start";
            } else if (curl_ != nullptr) {
                initialised_ = true;
            }
        }
        if (!initialised_) return FailedHttpRequest(unavailable_);
        return std::make_unique<CurlRequest>(*curl_, address, limits);
    }

private:
    const CurlLibrary* curl_ = nullptr;
    bool tried_ = false;
    bool initialised_ = false;
    std::string unavailable_;
};
}  // namespace

std::unique_ptr<HttpClient> CreateCurlHttpClient() { return std::make_unique<CurlHttpClient>(); }

std::optional<WebAddress> ReadWithCurl(const std::string& address) {
    std::string reason;
    const CurlLibrary* curl = OpenCurl(reason);
    if (curl == nullptr) return std::nullopt;
    return CurlAddress(*curl, address).parts();
}

}  // namespace platform
