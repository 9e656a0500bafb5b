#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Recording.h"
#include "platform/engine/Input.h"

namespace engine {
class World;
}

namespace app {

// Records a session as it is played: it hears every key and pressed control of every
// frame (from the window, the console and the built-in player alike) and, every
// second of play, the state hash when it has changed (and once a minute when it has
// not). What it keeps is the text of the recording's event lines; `Compose` puts the
// starting point in front and the closing line behind. Keys and hashes cost no
// allocation. A session that outgrows a recording (its bytes, or 24 hours of frames)
// stops being recorded there.
class Recorder final : public engine::InputListener {
public:
    // How often the state is hashed: every this many frames.
    static constexpr std::uint64_t kHashEveryFrames = 60;
    // The hash is written at least this often, changed or not, so that no stretch of
    // a recording is longer than a replay accepts.
    static constexpr std::uint64_t kHashAtLeastEveryFrames = 60 * kHashEveryFrames;
    static_assert(kHashAtLeastEveryFrames <= Recording::kLongestQuietFrames);

    // `start` is the session's starting point (its events are not used).
    Recorder(Recording start, const engine::World& world);

    void KeyWentDown(engine::Key key) override;
    void ControlPressed(const engine::Selectable& control) override;
    void ControlPressedBetweenFrames(const engine::Selectable& control) override;
    // The console's answer to the advert network, which lands in the next frame: it
    // is written once that frame has run, so a session that ends first leaves it out.
    void AdvertAnswered(const std::string& answer);
    // After every frame of the world (and of the advert network's hand-out). When the
    // network's events come through a thread of their own, the frames they reached
    // the game in are kept too: nothing else could tell them again.
    void AfterFrame();

    // The whole session so far as a recording, shown to a viewer from `watchFrom`.
    // Fails when the session grew past what a recording may take.
    bool Compose(std::uint64_t watchFrom, std::string& text, std::string& error) const;

private:
    void Append(const RecordedEvent& event);
    // A control pressed (a tap, a toggle, a press between frames) in `frame`, by its
    // name and which of that name it is.
    void AppendPress(std::uint64_t frame, RecordedEvent::Kind kind, const engine::Selectable& control);
    // What a recording may not outgrow.
    enum class Limit { Bytes, Length };
    // Stops the recording at `frame` and says so once. It happens in the middle of a
    // frame, so the line is put together without the heap.
    void Full(std::uint64_t frame, Limit limit);
    // The limit in words ("the 2 MB a recording may take") into `text`; its length.
    static std::size_t DescribeLimit(Limit limit, char* text, std::size_t size);

    Recording start_;
    std::string header_;
    const engine::World& world_;
    std::string events_;
    std::vector<RecordedEvent> advertsToLand_;
    std::uint64_t advertEventsHeard_ = 0;
    std::uint64_t lastHash_ = 0;
    std::uint64_t lastHashFrame_ = 0;
    bool anyHash_ = false;
    int dailyDay_ = 0;             // the voyage of the day's day last written
    std::uint64_t fullAt_ = 0;     // the frame at which it stopped for size or length, or 0
    Limit fullOf_ = Limit::Bytes;  // ...and what it outgrew
};

// Which of the switched-on controls named like `control`'s object it is, from 0 in
// the order the world visits them; and the control at that place, or nullptr.
int ControlOrdinal(const engine::World& world, const engine::Selectable& control);
engine::Selectable* FindControl(const engine::World& world, const std::string& name, int ordinal);

// Writes `text` to `path` through a temporary file beside it, so that a reader never
// sees half a recording.
bool WriteRecordingFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace app
