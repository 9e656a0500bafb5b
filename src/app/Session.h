#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Recording.h"
#include "platform/MobileServices.h"
#include "platform/Random.h"
#include "platform/Services.h"

namespace backend {
class Backend;
}
namespace engine {
class Clock;
}
namespace platform {
class KeyValueStore;
}

namespace app {

// What one session of play stands on, installed for as long as it lives: the store,
// the game's random stream and the cosmetic one, both from the session's seed, and
// fresh local mobile services. A replay builds the same from the recording's seed.
class SessionServices final {
public:
    SessionServices(platform::KeyValueStore& store, std::uint64_t seed);
    ~SessionServices();
    SessionServices(const SessionServices&) = delete;
    SessionServices& operator=(const SessionServices&) = delete;

    // Who plays the last run again when the end panel asks.
    void OfferReplays(platform::RunReplays* replays);

private:
    platform::Random gameRandom_;
    platform::Random cosmeticRandom_;
    platform::LocalMobileServices mobile_;
    platform::ServiceSet installed_;
    platform::ServiceSet previous_;
};

// Where a session starts, for its recording: the game's version, the seed, the
// screen, the scene, the bot's skill, the --set values and every saved value that
// the store holds now.
Recording StartingPoint(std::string version, std::uint64_t seed, engine::ScreenSize screen, int scene,
                        std::optional<double> autoplay, std::vector<std::pair<std::string, int>> setValues,
                        const platform::KeyValueStore& store);

// How a replay is shown: not at all (as fast as it can), or in the window at this
// many times the normal pace, from the recording's watch frame on.
struct ReplayView {
    bool window = false;
    double speed = 1.0;
};

struct ReplayOutcome {
    bool matched = false;
    bool stopped = false;    // the viewer closed the window or pressed Escape
    std::string resultLine;  // one JSON object: {"replay":{...}}
};

// Plays a recording on `backend` from its own copy of the starting values, in a store
// of its own: the player's saved progress is never read or written.
ReplayOutcome PlayRecording(const Recording& recording, backend::Backend& backend, engine::Clock& clock,
                            ReplayView view);

}  // namespace app
