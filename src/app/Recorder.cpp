/*
 * Turns what happens in a running session into the event lines of a recording and saves the result
 * to disk. Keys and presses go straight through Append into events_; advert answers wait in
 * advertsToLand_ until AfterFrame, which also adds the day, the count of advert events heard and
 * the state hash. AfterFrame has to run once the frame's input is in, so that the hash follows the
 * events that led to it. Once fullAt_ is set nothing more is added and Compose fails; before that
 * it joins a fresh header, the events and an end line.
 */
#include "app/Recorder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/StateHash.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/adverts/LocalRewardedVideo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/World.h"
#include "state/GameManager.h"

namespace app {

namespace {
// The closing line and some slack, kept free below the size limit.
constexpr std::size_t kClosingRoom = 256;
constexpr std::uint64_t kFramesAnHour = 60 * 60 * 60;

struct ControlSearch {
    const std::string* name;
    const engine::Selectable* wanted;
    int ordinal;
    int seen = 0;
    engine::Selectable* found = nullptr;
};
}  // namespace

// Counts the controls of the same name visited before this one, so the second of two gets 1. A
// control the visit never meets gives 0, the same as the first. FindControl must filter in the
// same way, or a recorded ordinal would lead to another control.
int ControlOrdinal(const engine::World& world, const engine::Selectable& control) {
    ControlSearch search{&control.gameObject().name, &control, -1};
    world.VisitActive([&search](engine::GameObject& object) {
        if (object.name != *search.name) return true;
        engine::Selectable* candidate = object.Get<engine::Selectable>();
        if (candidate == nullptr) return true;
        if (candidate == search.wanted) {
            search.found = candidate;
            return false;
        }
        ++search.seen;
        return true;
    });
    return search.found != nullptr ? search.seen : 0;
}

engine::Selectable* FindControl(const engine::World& world, const std::string& name, int ordinal) {
    ControlSearch search{&name, nullptr, ordinal};
    world.VisitActive([&search](engine::GameObject& object) {
        if (object.name != *search.name) return true;
        engine::Selectable* candidate = object.Get<engine::Selectable>();
        if (candidate == nullptr) return true;
        // The count moves on after the comparison, so ordinal 0 takes the first match; an ordinal
        // that is negative or past the last match leaves found null.
        if (search.seen++ == search.ordinal) {
            search.found = candidate;
            return false;
        }
        return true;
    });
    return search.found;
}

Recorder::Recorder(Recording start, const engine::World& world) : start_(std::move(start)), world_(world) {
    start_.events.clear();
    // Kept for its length, which Append counts; Compose builds its own header because the watch
    // frame differs.
    header_ = RecordingHeader(start_);
    // All the room a recording may take, at once: the text never grows during play,
    // and pages not yet written cost no memory.
    events_.reserve(Recording::kMostBytes);
    advertsToLand_.reserve(4);
}

void Recorder::Append(const RecordedEvent& event) {
    if (fullAt_ != 0) return;
    const std::size_t before = events_.size();
    AppendEventLine(events_, event);
    // Measured after writing and cut back if it does not fit, so the text still ends on a whole
    // line. The end line takes at most 42 bytes and a longer watch number at most 19 more, well
    // inside the 256 kept free.
    if (header_.size() + events_.size() + kClosingRoom > Recording::kMostBytes) {
        events_.resize(before);
        Full(event.frame, Limit::Bytes);
    }
}

std::size_t Recorder::DescribeLimit(Limit limit, char* text, std::size_t size) {
    const int length = limit == Limit::Bytes
                           ? std::snprintf(text, size, "the %zu MB a recording may take", Recording::kMostBytes >> 20)
                           : std::snprintf(text, size, "the %llu hours of play a recording may hold",
                                           static_cast<unsigned long long>(Recording::kMostFrames / kFramesAnHour));
    // snprintf returns the length the whole text would need, or a negative number on failure, so
    // it is held to what fits: a buffer of 64 gives at most 63.
    return std::min(static_cast<std::size_t>(std::max(length, 0)), size > 0 ? size - 1 : 0);
}

void Recorder::Full(std::uint64_t frame, Limit limit) {
    fullAt_ = frame;
    fullOf_ = limit;
    std::array<char, 64> what{};
    DescribeLimit(limit, what.data(), what.size());
    std::array<char, 192> line{};
    const int length = std::snprintf(
        line.data(), line.size(), "the recording of this session is full at frame %llu (%s); later runs are not kept",
        static_cast<unsigned long long>(frame), what.data());
    platform::Log::Line({line.data(), std::min(static_cast<std::size_t>(std::max(length, 0)), line.size() - 1)});
}

void Recorder::KeyWentDown(engine::Key key) {
    RecordedEvent event;
    event.frame = world_.time().frameCount;
    event.kind = RecordedEvent::Kind::Key;
    event.key = key;
    Append(event);
}

void Recorder::AppendPress(std::uint64_t frame, RecordedEvent::Kind kind, const engine::Selectable& control) {
    RecordedEvent event;
    event.frame = frame;
    event.kind = kind;
    event.control = control.gameObject().name;
    event.ordinal = ControlOrdinal(world_, control);
    Append(event);
}

void Recorder::ControlPressed(const engine::Selectable& control) {
    const bool toggle = dynamic_cast<const engine::Toggle*>(&control) != nullptr;
    AppendPress(world_.time().frameCount, toggle ? RecordedEvent::Kind::Toggle : RecordedEvent::Kind::Tap, control);
}

// Before the next frame, as it was pressed: a replay presses it before that frame's
// time is taken, so the frame runs paused as it did.
void Recorder::ControlPressedBetweenFrames(const engine::Selectable& control) {
    AppendPress(world_.time().frameCount + 1, RecordedEvent::Kind::Press, control);
}

void Recorder::AdvertAnswered(const std::string& answer) {
    RecordedEvent event;
    // Stamped with the frame it will land in: an answer given after frame 41 belongs to frame 42.
    event.frame = world_.time().frameCount + 1;
    event.kind = RecordedEvent::Kind::Advert;
    event.control = answer;
    advertsToLand_.push_back(event);
}

void Recorder::AfterFrame() {
    const std::uint64_t frame = world_.time().frameCount;
    if (fullAt_ != 0) return;
    if (frame > Recording::kMostFrames) {
        Full(frame, Limit::Length);
        return;
    }
    for (const RecordedEvent& advert : advertsToLand_) Append(advert);
    advertsToLand_.clear();
    // A voyage of the day took its day from the loop in this frame: nothing else in
    // the recording could tell it again.
    if (const game::GameManager* state = game::GameManager::Instance;
        state != nullptr && state->dailyVoyageDay != 0 && state->dailyVoyageDay != dailyDay_) {
        dailyDay_ = state->dailyVoyageDay;
        RecordedEvent day;
        day.frame = frame;
        day.kind = RecordedEvent::Kind::Day;
        day.day = dailyDay_;
        Append(day);
    }
    const auto* network =
        platform::InstalledAs<platform::LocalRewardedVideoService>(platform::Services::Installed().adverts);
    // The count is a running total, so one line covers however many events have come since the
    // last, and a frame without new ones writes nothing.
    if (network != nullptr && network->RaisesOnItsOwnThread() && network->EventsHandedOut() != advertEventsHeard_) {
        advertEventsHeard_ = network->EventsHandedOut();
        RecordedEvent heard;
        heard.frame = frame;
        heard.kind = RecordedEvent::Kind::Heard;
        heard.heard = advertEventsHeard_;
        Append(heard);
    }
    if (frame % kHashEveryFrames != 0) return;
    const std::uint64_t hash = StateHash(world_);
    // An unchanged hash is left out until 3,600 frames have passed: written at frame 600, it is
    // skipped up to 4140 and written again at 4200. anyHash_ lets the first one through whatever
    // its value.
    if (anyHash_ && hash == lastHash_ && frame - lastHashFrame_ < kHashAtLeastEveryFrames) return;
    anyHash_ = true;
    lastHash_ = hash;
    lastHashFrame_ = frame;
    RecordedEvent event;
    event.frame = frame;
    event.kind = RecordedEvent::Kind::Hash;
    event.hash = hash;
    Append(event);
}

bool Recorder::Compose(std::uint64_t watchFrom, std::string& text, std::string& error) const {
    if (fullAt_ != 0) {
        std::array<char, 64> what{};
        const std::size_t length = DescribeLimit(fullOf_, what.data(), what.size());
        error = "the session grew past " + std::string(what.data(), length) + " at frame " + std::to_string(fullAt_);
        return false;
    }
    const std::uint64_t frame = world_.time().frameCount;
    Recording start = start_;
    // Held between 1 and the current frame: at frame 500, a request for 0 becomes 1 and one for
    // 900 becomes 500. Before the first frame it is 1, which the reader still accepts.
    start.watchFrom = std::min(std::max<std::uint64_t>(watchFrom, 1), std::max<std::uint64_t>(frame, 1));
    text = RecordingHeader(start);
    text += events_;
    text += RecordingEndLine(frame, StateHash(world_));
    return true;
}

bool WriteRecordingFile(const std::string& path, const std::string& text, std::string& error) {
    const std::filesystem::path target(path);
    std::filesystem::path partial = target;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            error = "cannot write the recording \"" + path + "\"";
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code failure;
    // The block above has closed the file by now. The partial file lies in the target's own
    // directory, so the rename need not cross file systems and can replace an older recording in
    // one step.
    std::filesystem::rename(partial, target, failure);
    if (failure) {
        error = "cannot write the recording \"" + path + "\": " + failure.message();
        // The message is put together first because this call overwrites failure.
        std::filesystem::remove(partial, failure);
        return false;
    }
    return true;
}

}  // namespace app
