#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class KeyValueStore;
class MobileServices;
class Random;

// Plays the player's last ended run again, as the end panel offers.
class RunReplays {
public:
    // Once this frame is over, the last ended run plays from its start; afterwards the
    // game comes back at the main menu.
    virtual void WatchLastRun() = 0;

protected:
    RunReplays() = default;
    ~RunReplays() = default;
};

// The process-wide services the game's behaviours reach: the saved-progress store,
// the game's random stream (seeded; the rules draw from it), a cosmetic stream for
// effects (so drawing never changes the game), and the mobile-services package.
// main installs the real ones; tests install in-memory ones with `ScopedServices`.
struct ServiceSet {
    KeyValueStore* store = nullptr;
    Random* gameRandom = nullptr;
    Random* cosmeticRandom = nullptr;
    MobileServices* mobile = nullptr;
    // Absent in tests and tools: the end panel then offers no replay.
    RunReplays* replays = nullptr;
};

// The cosmetic stream's seed, set apart from the game's.
constexpr std::uint64_t CosmeticSeed(std::uint64_t gameSeed) { return gameSeed ^ 0x9E3779B97F4A7C15ull; }

class Services final {
public:
    static KeyValueStore& Store();
    static Random& GameRandom();
    static Random& CosmeticRandom();
    static MobileServices& Mobile();
    static RunReplays* Replays();

    static void Install(const ServiceSet& services);
    static const ServiceSet& Installed();
};

// Installs a fresh in-memory store, seeded random streams and the local mobile
// services for as long as it lives, then puts back what was there.
class ScopedServices final {
public:
    explicit ScopedServices(unsigned long long seed = 1);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

    KeyValueStore& store();
    class LocalMobileServices& mobile();

private:
    struct Owned;
    std::unique_ptr<Owned> owned_;
    ServiceSet previous_;
};

}  // namespace platform
