#include "platform/http/CurlHttpClient.h"

#include <atomic>
#include <curl/curl.h>
#include <mutex>
#include <thread>

namespace platform {

namespace {
constexpr long kMaxRedirects = 3;

class CurlRequest final : public HttpRequest {
public:
    CurlRequest(std::string address, HttpLimits limits) : address_(std::move(address)), limits_(limits) {
        worker_ = std::thread([this] { Run(); });
    }
    ~CurlRequest() override {
        abandoned_.store(true);
        worker_.join();
    }

    bool Finished() const override { return finished_.load(std::memory_order_acquire); }
    const HttpResult& Result() const override { return result_; }

private:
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
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<CurlRequest*>(self)->abandoned_.load() ? 1 : 0;
    }

    void Run() {
        HttpResult result;
        if (!IsFetchableAddress(address_)) {
            result.error = "\"" + address_ + "\" is not an https address";
        } else if (CURL* curl = curl_easy_init()) {
            char message[CURL_ERROR_SIZE] = {};
            curl_easy_setopt(curl, CURLOPT_URL, address_.c_str());
            curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
            curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectSeconds * 1000.0));
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.totalSeconds * 1000.0));
            curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlRequest::Write);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlRequest::Progress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_USERAGENT, "parry-pirate");
            const CURLcode code = curl_easy_perform(curl);
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
            if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
                result.error = "the answer is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
            } else if (code != CURLE_OK) {
                result.error = message[0] != '\0' ? message : curl_easy_strerror(code);
            } else if (result.status < 200 || result.status > 299) {
                result.error = "the server answered with status " + std::to_string(result.status);
            } else {
                result.ok = true;
                result.body = std::move(body_);
            }
            curl_easy_cleanup(curl);
        } else {
            result.error = "libcurl could not start a request";
        }
        result_ = std::move(result);
        finished_.store(true, std::memory_order_release);
    }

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
    CurlHttpClient() : initialised_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}
    ~CurlHttpClient() override {
        if (initialised_) curl_global_cleanup();
    }
    std::unique_ptr<HttpRequest> Get(const std::string& address, const HttpLimits& limits) override {
        return std::make_unique<CurlRequest>(address, limits);
    }

private:
    bool initialised_;
};
}  // namespace

std::unique_ptr<HttpClient> CreateCurlHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace platform
