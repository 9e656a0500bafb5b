#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace platform {

class HttpClient;
class KeyValueStore;
class LinkOpener;
class MobileServices;
class Random;
class RewardedVideoService;
struct GameSettings;

// Plays the player's last ended run again, or writes it out to be sent on, as the end
// panel offers.
class RunReplays {
public:
    // Once this frame's step is over, the last ended run plays from its start; afterwards
    // the game comes back where it was asked from (the end panel).
    virtual void WatchLastRun() = 0;
    // Writes the last ended run's recording to a file the player can send on; what the
    // end panel says about it: where the file went, or why it could not be written.
    // Empty where nothing is written (a replay's own end panel).
    virtual std::string ShareLastRun() = 0;

protected:
    RunReplays() = default;
    ~RunReplays() = default;
};

// The process-wide services the game's behaviours reach: the saved-progress store,
// the game's random stream (seeded; the rules draw from it), a cosmetic stream for
// effects (so drawing never changes the game), the mobile-services package, the
// rewarded-video adverts, the settings file's values, the opener of outside links
// and the HTTP client. main installs the real ones; tests install in-memory ones
// with `ScopedServices`.
struct ServiceSet {
    KeyValueStore* store = nullptr;
    Random* gameRandom = nullptr;
    Random* cosmeticRandom = nullptr;
    MobileServices* mobile = nullptr;
    RewardedVideoService* adverts = nullptr;
    const GameSettings* settings = nullptr;
    LinkOpener* links = nullptr;
    HttpClient* http = nullptr;
    // Absent in tests and tools: the end panel then offers no replay.
    RunReplays* replays = nullptr;
};

// The installed service `installed` as its own (final) class, or nullptr when another
// kind is installed (tests install stand-ins). Asked every frame by the screens that
// show a service: a type comparison costs a fraction of a dynamic_cast.
template <class Final, class Base>
Final* InstalledAs(Base* installed) {
    static_assert(std::is_final_v<Final>, "only a final class is told by its exact type");
    return installed != nullptr && typeid(*installed) == typeid(Final) ? static_cast<Final*>(installed) : nullptr;
}

// The cosmetic stream's seed, set apart from the game's.
constexpr std::uint64_t CosmeticSeed(std::uint64_t gameSeed) { return gameSeed ^ 0x9E3779B97F4A7C15ull; }

class Services final {
public:
    static KeyValueStore& Store();
    static Random& GameRandom();
    static Random& CosmeticRandom();
    static MobileServices& Mobile();
    static RunReplays* Replays();
    static RewardedVideoService& Adverts();
    static const GameSettings& Settings();
    static LinkOpener& Links();
    static HttpClient& Http();

    static void Install(const ServiceSet& services);
    static const ServiceSet& Installed();
};

// Installs a fresh in-memory store, seeded random streams, the local mobile services
// and adverts, the default settings, a link opener that only logs and an HTTP client
// that never reaches the network, for as long as it lives, then puts back what was
// there.
class ScopedServices final {
public:
    explicit ScopedServices(unsigned long long seed = 1);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

    KeyValueStore& store();
    class LocalMobileServices& mobile();
    class LocalRewardedVideoService& adverts();
    class LoggingLinkOpener& links();

private:
    struct Owned;
    std::unique_ptr<Owned> owned_;
    ServiceSet previous_;
};

}  // namespace platform
