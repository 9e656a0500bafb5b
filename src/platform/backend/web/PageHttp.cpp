/*
 * Fetches an address with the browser's fetch and lets the game poll for the outcome. Get checks
 * the address first, then hands out a PageRequest whose number names an entry in the page's map.
 * The fetch fills that entry in its own time; the first Finished or Result after that copies it
 * into the request and removes it from the page. A request destroyed earlier cuts its fetch short.
 */
#include "platform/backend/web/PageHttp.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/backend/web/PageAddress.h"

namespace {

// The page's JavaScript stays as written: clang-format would read it as C++ and break it.
// clang-format off
// Starts a fetch under the number `id`; its outcome waits in the page until taken.
EM_JS(void, ParryFetchStart, (int id, const char* address, double totalSeconds, double maxBytes), {
    if (Module.parryFetches === undefined) Module.parryFetches = new Map();
    const fetches = Module.parryFetches;
    const abort = new AbortController();
    const entry = {done: false, ok: false, status: 0, body: "", error: "", abort: abort};
    fetches.set(id, entry);
    const timer = setTimeout(() => abort.abort(), totalSeconds * 1000);
    const finish = (ok, status, body, error) => {
        clearTimeout(timer);
        Object.assign(entry, {done: true, ok: ok, status: status, body: body, error: error});
    };
    fetch(UTF8ToString(address), {signal: abort.signal, credentials: "omit", redirect: "follow", cache: "no-store"})
        .then(async (response) => {
            const body = await response.text();
            if (new TextEncoder().encode(body).length > maxBytes) return finish(false, response.status, "", "the answer is too long");
            if (!response.ok) return finish(false, response.status, "", "the server answered " + response.status);
            finish(true, response.status, body, "");
        })
        .catch((error) => finish(false, 0, "", abort.signal.aborted ? "no answer in time" : "cannot reach the address (" + error.message + ")"));
});

// 1 once the fetch `id` has its outcome.
EM_JS(int, ParryFetchDone, (int id), {
    const entry = Module.parryFetches.get(id);
    return entry !== undefined && entry.done ? 1 : 0;
});

// This and ParryFetchOk expect the entry to exist, so they may be called only before
// ParryFetchForget.
EM_JS(int, ParryFetchStatus, (int id), { return Module.parryFetches.get(id).status; });
EM_JS(int, ParryFetchOk, (int id), { return Module.parryFetches.get(id).ok ? 1 : 0; });

// The body (or the reason, when it failed) as a string the caller frees.
EM_JS(char*, ParryFetchText, (int id), {
    const entry = Module.parryFetches.get(id);
    const text = entry.ok ? entry.body : entry.error;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// Forgets the fetch, cutting it short when it is still under way.
EM_JS(void, ParryFetchForget, (int id), {
    const entry = Module.parryFetches.get(id);
    if (entry === undefined) return;
    if (!entry.done) entry.abort.abort();
    Module.parryFetches.delete(id);
});
// clang-format on

class PageRequest final : public platform::HttpRequest {
public:
    // A request refused before it starts.
    explicit PageRequest(std::string error) : id_(0), taken_(true) { result_.error = std::move(error); }
    // The fetch starts at once. Its time limit covers the body as well as the first answer, since
    // the timer is cleared only when the outcome is set.
    PageRequest(int id, const std::string& address, const platform::HttpLimits& limits) : id_(id) {
        ParryFetchStart(id_, address.c_str(), limits.totalSeconds, static_cast<double>(limits.maxBodyBytes));
    }
    // An id of 0 means the page holds nothing for this request: it was refused, or its outcome has
    // been taken.
    ~PageRequest() override {
        if (id_ != 0) ParryFetchForget(id_);
    }

    // Looking is also what collects the outcome, so the members it changes are mutable. Once
    // taken_ is set the page is not asked again, which matters because the entry is gone by then.
    bool Finished() const override {
        if (!taken_ && ParryFetchDone(id_) != 0) Take();
        return taken_;
    }
    // Collects the outcome if it has come; before that the result is still the empty one, so
    // callers wait for Finished.
    const platform::HttpResult& Result() const override {
        Finished();
        return result_;
    }

private:
    // Status and text are read before the entry is forgotten. The text is the body or the reason,
    // and ok, set first, decides which of the two members receives it.
    void Take() const {
        result_.ok = ParryFetchOk(id_) != 0;
        result_.status = ParryFetchStatus(id_);
        char* text = ParryFetchText(id_);
        (result_.ok ? result_.body : result_.error) = text;
        // The page allocated the text with _malloc, and the assignment above has copied it.
        std::free(text);
        ParryFetchForget(id_);
        id_ = 0;
        taken_ = true;
    }

    mutable int id_;
    mutable bool taken_ = false;
    mutable platform::HttpResult result_;
};

}  // namespace

namespace backend {

std::unique_ptr<platform::HttpRequest> PageHttpClient::Get(const std::string& address,
                                                           const platform::HttpLimits& limits) {
    // A refused address still gives a request, already finished and with the reason as its error,
    // so the caller handles it like a failed fetch and nothing is sent.
    if (std::string refusal = platform::AddressRefusal(address, ReadWithPage(address)); !refusal.empty()) {
        return std::make_unique<PageRequest>("not fetched: " + refusal);
    }
    // Counted up before use, so the first request is 1 and 0 stays free to mean none. The count is
    // shared by all clients, as is the page's map.
    static int lastId = 0;
    return std::make_unique<PageRequest>(++lastId, address, limits);
}

}  // namespace backend
