/*
 * Feeds a recording's events into a running world and notes the first place where the replay
 * departs from it. The caller runs BeforeFrame, the frame itself, then AfterFrame, until Finished
 * says the end is reached. Two cursors walk the same event list: next_ hands out input and advert
 * answers ahead of a frame, nextHash_ picks up state hashes after it. A difference does not stop
 * the replay; it is kept for WriteResult to report.
 */
#include "app/Replayer.h"

#include "app/Recorder.h"
#include "app/StateHash.h"
#include "platform/Services.h"
#include "platform/adverts/LocalRewardedVideo.h"
#include "platform/console/JsonWriter.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/World.h"
#include "state/DailyVoyage.h"
#include "state/GameManager.h"

namespace app {

namespace {
// Looked up at each use, so no pointer is held across a change of the installed services; the
// callers handle a null result.
platform::LocalRewardedVideoService* AdvertNetwork() {
    return platform::InstalledAs<platform::LocalRewardedVideoService>(platform::Services::Installed().adverts);
}
}  // namespace

Replayer::Replayer(const Recording& recording) : recording_(recording) {
    // Found out ahead of the first frame, because the hand-out limit of 0 must hold from the
    // start, before the first heard event is reached. Only a reference to the recording is kept,
    // so it must outlive the replayer.
    for (const RecordedEvent& event : recording_.events) {
        if (event.kind == RecordedEvent::Kind::Heard) advertEventsRecorded_ = true;
    }
}

// Frames count from 1 here, so 0 can stand for no difference yet. Later differences are dropped,
// as they may merely follow from the first.
void Replayer::Differ(std::uint64_t frame, std::string what) {
    if (firstDifference_ != 0) return;
    firstDifference_ = frame;
    difference_ = std::move(what);
}

void Replayer::BeforeFrame(engine::World& world) {
    const std::uint64_t frame = world.time().frameCount + 1;
    const auto& events = recording_.events;
    platform::LocalRewardedVideoService* network = AdvertNetwork();
    // The advert events reach the game no sooner than they did in the session.
    if (advertEventsRecorded_ && network != nullptr) network->LimitHandOut(advertEventsHeard_);
    for (; next_ < events.size() && events[next_].frame <= frame; ++next_) {
        const RecordedEvent& event = events[next_];
        if (event.frame < frame) continue;  // only a frame played before the replay began
        switch (event.kind) {
            case RecordedEvent::Kind::Key: world.input().QueueKeyDown(event.key); break;
            case RecordedEvent::Kind::Tap:
            case RecordedEvent::Kind::Toggle: {
                engine::Selectable* control = FindControl(world, event.control, event.ordinal);
                // The kind must match too: a recorded tap that finds a toggle, or the reverse,
                // counts as a difference and is not queued.
                const bool isToggle = control != nullptr && dynamic_cast<engine::Toggle*>(control) != nullptr;
                if (control == nullptr || isToggle != (event.kind == RecordedEvent::Kind::Toggle)) {
                    Differ(frame, "no switched-on " +
                                      std::string(event.kind == RecordedEvent::Kind::Toggle ? "toggle" : "button") +
                                      " named " + event.control + " to press");
                    break;
                }
                world.input().QueueTapOn(*control);
                break;
            }
            case RecordedEvent::Kind::Press: {
                // Pressed before this frame's time is taken, as it was.
                engine::Selectable* control = FindControl(world, event.control, event.ordinal);
                const bool isToggle = control != nullptr && dynamic_cast<engine::Toggle*>(control) != nullptr;
                if (control == nullptr || isToggle || !world.PressBetweenFrames(*control)) {
                    Differ(frame, "no button named " + event.control + " that could be pressed");
                }
                break;
            }
            case RecordedEvent::Kind::Advert:
                if (network == nullptr || !network->Answer(event.control).value_or(false)) {
                    Differ(frame, "the advert network had nothing to " + event.control);
                }
                break;
            case RecordedEvent::Kind::Heard:
                // The recorded count is the one reached by the frame's end, so the limit has to
                // rise before the frame runs. With 421 heard 3, the limit is 3 during frame 421,
                // and AfterFrame then expects at least 3 handed out.
                advertEventsHeard_ = event.heard;
                if (network != nullptr) network->LimitHandOut(advertEventsHeard_);
                break;
            case RecordedEvent::Kind::Day: day_ = event.day; break;
            case RecordedEvent::Kind::Hash: break;
        }
    }
}

void Replayer::AfterFrame(const engine::World& world) {
    const std::uint64_t frame = world.time().frameCount;
    const auto& events = recording_.events;
    if (advertEventsRecorded_) {
        const platform::LocalRewardedVideoService* network = AdvertNetwork();
        const std::uint64_t handedOut = network != nullptr ? network->EventsHandedOut() : 0;
        if (handedOut < advertEventsHeard_) {
            Differ(frame, std::to_string(advertEventsHeard_) + " advert events had reached the game by now, here " +
                              std::to_string(handedOut));
        }
    }
    for (; nextHash_ < events.size() && events[nextHash_].frame <= frame; ++nextHash_) {
        if (events[nextHash_].kind != RecordedEvent::Kind::Hash) continue;
        // A hash is recorded when it changed, so the last one stands until the next. If hashes are
        // recorded at 360 and 480 and checks fall every 60 frames, the check at 420 expects the
        // hash of 360.
        expected_ = events[nextHash_].hash;
        haveExpected_ = true;
    }
    const bool last = frame == recording_.endFrame;
    if (!last && (!haveExpected_ || frame % Recorder::kHashEveryFrames != 0)) return;
    // The last frame is checked whatever its number, against the hash of the end line.
    const std::uint64_t wanted = last ? recording_.endHash : expected_;
    const std::uint64_t hash = StateHash(world);
    ++hashesChecked_;
    if (hash != wanted) {
        Differ(frame, "state hash " + StateHashText(hash) + " where the recording has " + StateHashText(wanted));
    }
}

bool Replayer::Finished(const engine::World& world) const { return world.time().frameCount >= recording_.endFrame; }

void Replayer::WriteResult(const engine::World& world, console::JsonWriter& json) const {
    json.Field("frames", world.time().frameCount);
    if (const game::GameManager* state = game::GameManager::Instance) {
        const int kills = state->basic_Killed + state->projectile_1_Killed + state->projectile_2_Killed +
                          state->shield_Killed + state->meat_Killed + state->shark_Killed;
        json.Field("score", state->score).Field("kills", kills).Field("gold", state->gold);
    }
    // Hashed afresh, so a replay stopped early reports the state it stopped in.
    json.Field("stateHash", StateHashText(StateHash(world)))
        .Field("matched", matched())
        .Field("hashesChecked", hashesChecked_);
    if (!matched()) json.Field("firstDifferentFrame", firstDifference_).Field("difference", difference_);
    // The voyage of the day it played, when it played one.
    if (day_ != 0) json.Field("dailyVoyage", game::DailyVoyage::DayText(day_));
}

}  // namespace app
