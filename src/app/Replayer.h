#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Recording.h"

namespace console {
class JsonWriter;
}
namespace engine {
class World;
}

namespace app {

// Plays a recording's input into a world frame by frame, and checks the state hash
// wherever the recorder took it. The world must start from the recording's starting
// point (its seed, stored values, screen and scene); keys and pressed controls then
// land in the frames they landed in when it was recorded, and so do the advert
// network's events where the recording says when they reached the game.
class Replayer final {
public:
    explicit Replayer(const Recording& recording);

    // Before every frame: queues the keys and taps recorded for it. A control that is
    // not there to be pressed counts as the first difference, if none came before.
    void BeforeFrame(engine::World& world);
    // After every frame: compares the state hash where the recorder took one.
    void AfterFrame(const engine::World& world);

    // Whether the last recorded frame has been played.
    bool Finished(const engine::World& world) const;
    std::uint64_t watchFrom() const { return recording_.watchFrom; }

    // The day the game is handed in the frame being played: the recorded one from its
    // first `day` line on, `otherwise` before it.
    int Today(int otherwise) const { return day_ != 0 ? day_ : otherwise; }

    bool matched() const { return firstDifference_ == 0; }
    std::uint64_t firstDifference() const { return firstDifference_; }

    // The outcome, as fields of an open JSON object: frames played, score, kills,
    // gold, the state hash, whether every recorded hash matched, and where and how
    // the replay first went its own way.
    void WriteResult(const engine::World& world, console::JsonWriter& json) const;

private:
    void Differ(std::uint64_t frame, std::string what);

    const Recording& recording_;
    // Whether the recording says when the advert events reached the game, and how
    // many had by the frame being played.
    bool advertEventsRecorded_ = false;
    std::uint64_t advertEventsHeard_ = 0;
    std::size_t next_ = 0;      // the first event not yet played
    std::size_t nextHash_ = 0;  // the first hash event not yet taken as expected
    std::uint64_t expected_ = 0;
    bool haveExpected_ = false;
    int hashesChecked_ = 0;
    int day_ = 0;
    std::uint64_t firstDifference_ = 0;
    std::string difference_;
};

}  // namespace app
