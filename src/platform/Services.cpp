/*
 * Keeps one process-wide set of raw pointers and hands each service out as a reference, ending the
 * process with a log line when a required one is null; the replays alone may be absent and come
 * back as a pointer. The set owns nothing, so whoever installs it keeps its services alive until
 * another set takes its place. A scoped set builds its own services, installs pointers to them and
 * restores the earlier set at its end, so nested scopes have to end in reverse order.
 */
#include "platform/Services.h"

#include <cstdio>
#include <cstdlib>

#include "platform/GameSettings.h"
#include "platform/Log.h"
#include "platform/MobileServices.h"
#include "platform/Random.h"
#include "platform/adverts/LocalRewardedVideo.h"
#include "platform/http/HttpClient.h"
#include "platform/links/LinkOpener.h"
#include "platform/store/MemoryStore.h"

namespace platform {

namespace {
ServiceSet installed;

template <class T>
T& Required(T* service, const char* what) {
    if (service == nullptr) {
        Log::Line(std::string("the game asked for the ") + what + " before it was installed");
        std::abort();
    }
    return *service;
}
}  // namespace

KeyValueStore& Services::Store() { return Required(installed.store, "saved-progress store"); }
Random& Services::GameRandom() { return Required(installed.gameRandom, "game's random stream"); }
Random& Services::CosmeticRandom() { return Required(installed.cosmeticRandom, "cosmetic random stream"); }
MobileServices& Services::Mobile() { return Required(installed.mobile, "mobile-services package"); }
RewardedVideoService& Services::Adverts() { return Required(installed.adverts, "rewarded-video service"); }
const GameSettings& Services::Settings() { return Required(installed.settings, "settings"); }
LinkOpener& Services::Links() { return Required(installed.links, "link opener"); }
HttpClient& Services::Http() { return Required(installed.http, "HTTP client"); }
RunReplays* Services::Replays() { return installed.replays; }

void Services::Install(const ServiceSet& services) { installed = services; }
const ServiceSet& Services::Installed() { return installed; }

// Members are built in the order they are declared, so `store` stands before `mobile` and
// `settings` before `adverts`, which are constructed from them.
struct ScopedServices::Owned {
    MemoryStore store;
    Random gameRandom;
    Random cosmeticRandom;
    LocalMobileServices mobile;
    GameSettings settings;
    LocalRewardedVideoService adverts;
    LoggingLinkOpener links;
    OfflineHttpClient http;
    explicit Owned(unsigned long long seed)
        : gameRandom(seed),
          cosmeticRandom(CosmeticSeed(seed)),
          mobile(store),
          adverts(settings.adverts, seed ^ LocalRewardedVideoService::kSeedSalt) {}
};

// `previous_` copies the current set before the body replaces it. The list names no replays, so
// that pointer is null while the scope lives.
ScopedServices::ScopedServices(unsigned long long seed)
    : owned_(std::make_unique<Owned>(seed)), previous_(Services::Installed()) {
    Services::Install({&owned_->store, &owned_->gameRandom, &owned_->cosmeticRandom, &owned_->mobile, &owned_->adverts,
                       &owned_->settings, &owned_->links, &owned_->http});
}

// This body runs before `owned_` is destroyed, so the installed set has let go of the scope's
// services by the time they die.
ScopedServices::~ScopedServices() { Services::Install(previous_); }

KeyValueStore& ScopedServices::store() { return owned_->store; }
LocalMobileServices& ScopedServices::mobile() { return owned_->mobile; }
LocalRewardedVideoService& ScopedServices::adverts() { return owned_->adverts; }
LoggingLinkOpener& ScopedServices::links() { return owned_->links; }

}  // namespace platform
