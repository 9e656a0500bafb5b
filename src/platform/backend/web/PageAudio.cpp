/*
 * Plays clips through WebAudio nodes kept in the page's maps, while book_ keeps the game's own
 * account of every channel. A clip's samples go from toMake_ (named ahead) to made_ (samples
 * ready) to the page's buffers, after which given_ remembers it; a clip played early skips the
 * line. Play sounds a clip only while the audio context runs; otherwise a loop goes into waiting_,
 * which Advance empties once the context is running. Clips are known by their address throughout,
 * so a clip must stay where it is for as long as the device may use it.
 */
#include "platform/backend/web/PageAudio.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// The start of the page's sound, in PageAudio.js.
extern "C" void ParryAudioStart();

namespace {

// The page's JavaScript stays as written: clang-format would read it as C++ and break it.
// clang-format off
// Asks for calls of parry_audio_idle in the page's idle time (or soon, where the
// browser has no idle callbacks) until every clip in line is made; one request at a
// time.
EM_JS(void, ParryAudioAskForIdleTime, (), {
    const audio = Module.parryAudio;
    if (audio.idleAsked) return;
    audio.idleAsked = true;
    const ask = (then) => window.requestIdleCallback !== undefined ? window.requestIdleCallback(then, {timeout: 1000})
                                                                    : setTimeout(then, 50);
    // Clips while the idle time lasts (at least one, when the wait ran out instead).
    const run = (deadline) => {
        let more = Module._parry_audio_idle(0) !== 0;
        while (more && deadline !== undefined && deadline.timeRemaining() > 2) more = Module._parry_audio_idle(0) !== 0;
        if (more) ask(run);
        else audio.idleAsked = false;
    };
    ask(run);
});

// Asked anew at each use, since a context's state can change at any time; no context yet counts as
// not running.
EM_JS(int, ParryAudioRunning, (), {
    const audio = Module.parryAudio;
    return audio.context !== null && audio.context.state === "running" ? 1 : 0;
});

// Copies the samples into a buffer of the page's own, so the caller may free them afterwards. The
// shift turns a byte address into an index of 4-byte floats: 4096 becomes 1024. WebAudio refuses a
// buffer of no length, so an empty clip gets one silent sample. It needs a context, which Sound's
// callers check first.
EM_JS(void, ParryAudioGive, (std::uintptr_t clip, const float* samples, int count, int rate), {
    const audio = Module.parryAudio;
    const buffer = audio.context.createBuffer(1, Math.max(1, count), rate);
    if (count > 0) buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
    audio.buffers.set(clip, buffer);
});

// The channel is forgotten before its source stops, so a late onended finds nothing of its own to
// remove. stop() throws on a source that never started, which is ignored here because the nodes
// are disconnected anyway.
EM_JS(void, ParryAudioStop, (int channel), {
    const playing = Module.parryAudio.channels.get(channel);
    if (playing === undefined) return;
    Module.parryAudio.channels.delete(channel);
    try { playing.source.stop(); } catch (error) {}
    playing.source.disconnect();
    playing.gain.disconnect();
});

// A WebAudio source can start only once, so each play builds a new source and gain. onended comes
// later, when the channel may already hold another sound; comparing with playing keeps it from
// removing that one. What sounded before on the channel is not stopped here: Play does that first.
EM_JS(void, ParryAudioPlay, (int channel, std::uintptr_t clip, float volume, float pitch, int loop), {
    const audio = Module.parryAudio;
    const buffer = audio.buffers.get(clip);
    if (audio.context === null || buffer === undefined) return;
    const source = audio.context.createBufferSource();
    source.buffer = buffer;
    source.loop = loop !== 0;
    source.playbackRate.value = pitch > 0 ? pitch : 1;
    const gain = audio.context.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(audio.master);
    const playing = {source: source, gain: gain};
    source.onended = () => {
        if (audio.channels.get(channel) === playing) audio.channels.delete(channel);
        source.disconnect();
        gain.disconnect();
    };
    audio.channels.set(channel, playing);
    source.start();
});

EM_JS(void, ParryAudioChannelVolume, (int channel, float volume), {
    const playing = Module.parryAudio.channels.get(channel);
    if (playing !== undefined) playing.gain.gain.value = volume;
});

// The volume is stored even while there is no master gain to set it on.
EM_JS(void, ParryAudioMasterVolume, (float volume), {
    const audio = Module.parryAudio;
    audio.volume = volume;
    if (audio.master !== null) audio.master.gain.value = volume;
});
// clang-format on

std::uintptr_t IdOf(const engine::AudioClip& clip) { return reinterpret_cast<std::uintptr_t>(&clip); }

// The page's one sound device, for the idle-time calls.
backend::PageAudio* idleMaker = nullptr;

}  // namespace

// From the idle time (0) or the first tap's handler (1).
extern "C" EMSCRIPTEN_KEEPALIVE int parry_audio_idle(int onFirstTap) {
    using MadeIn = backend::PageAudio::MadeIn;
    // The 1 makes the page ask for another idle call; with no device left the answer is 0 and the
    // asking ends.
    return idleMaker != nullptr && idleMaker->MakeNextInIdleTime(onFirstTap != 0 ? MadeIn::FirstTap : MadeIn::IdleTime)
               ? 1
               : 0;
}

namespace backend {

PageAudio::PageAudio() {
    makings_.reserve(64);  // more than the game's clips
    ParryAudioStart();
    idleMaker = this;
}

PageAudio::~PageAudio() {
    if (idleMaker == this) idleMaker = nullptr;
}

// A clip is lined up once at most: it is passed over when the page holds it, when its samples are
// ready or when it already waits.
void PageAudio::Prepare(const engine::AudioClip& clip) {
    if (given_.contains(&clip) || made_.contains(&clip)) return;
    if (std::find(toMake_.begin(), toMake_.end(), &clip) != toMake_.end()) return;
    toMake_.push_back(&clip);
    ParryAudioAskForIdleTime();
}

std::vector<float> PageAudio::Make(const engine::AudioClip& clip, MadeIn in) {
    const double start = emscripten_get_now();
    std::vector<float> samples = clip.MakeSamples();
    makings_.push_back({&clip, start, emscripten_get_now() - start, in});
    return samples;
}

// Makes one clip at most, so the page can check its remaining time between clips. Clips that a
// frame made first are still in line and are dropped here: with A already given and B new, one
// call drops A, makes B and returns false.
bool PageAudio::MakeNextInIdleTime(MadeIn in) {
    while (!toMake_.empty()) {
        const engine::AudioClip* clip = toMake_.front();
        toMake_.pop_front();
        if (given_.contains(clip) || made_.contains(clip)) continue;
        made_.emplace(clip, Make(*clip, in));
        break;
    }
    return !toMake_.empty();
}

// The reference points into made_ and holds until Sound erases the entry.
const std::vector<float>& PageAudio::SamplesOf(const engine::AudioClip& clip) {
    auto found = made_.find(&clip);
    // Heard before its turn in the idle time came: made now, inside the frame.
    if (found == made_.end()) found = made_.emplace(&clip, Make(clip, MadeIn::Frame)).first;
    return found->second;
}

void PageAudio::CloseChannel(int channel) {
    Stop(channel);
    book_.CloseChannel(channel);
}

// The book is told first, heard or not, so IsPlaying does not depend on the browser. Any earlier
// sound or waiting loop of the channel gives way to this one, even when the new clip itself is
// skipped.
void PageAudio::Play(int channel, const engine::AudioClip& clip, float volume, float pitch, bool loop) {
    book_.Play(channel, clip, volume, pitch, loop);
    waiting_.erase(channel);
    ParryAudioStop(channel);
    if (ParryAudioRunning() != 0) {
        Sound(channel, clip, volume, pitch, loop);
    } else if (loop) {
        waiting_[channel] = {&clip, volume, pitch};
    }
}

void PageAudio::Sound(int channel, const engine::AudioClip& clip, float volume, float pitch, bool loop) {
    // The insert succeeds only the first time, so the samples cross to the page once per clip and
    // later plays need just the id.
    if (given_.insert(&clip).second) {
        const std::vector<float>& samples = SamplesOf(clip);
        ParryAudioGive(IdOf(clip), samples.data(), static_cast<int>(samples.size()), clip.sampleRate);
        made_.erase(&clip);  // the page holds them now
    }
    ParryAudioPlay(channel, IdOf(clip), volume, pitch, loop ? 1 : 0);
}

void PageAudio::Stop(int channel) {
    book_.Stop(channel);
    waiting_.erase(channel);
    ParryAudioStop(channel);
}

void PageAudio::SetChannelVolume(int channel, float volume) {
    book_.SetChannelVolume(channel, volume);
    // A loop still waiting takes the new volume too, or it would start at the one it was played
    // with.
    if (const auto found = waiting_.find(channel); found != waiting_.end()) found->second.volume = volume;
    ParryAudioChannelVolume(channel, volume);
}

void PageAudio::SetMasterVolume(float volume) {
    book_.SetMasterVolume(volume);
    ParryAudioMasterVolume(volume);
}

void PageAudio::Advance(double realSeconds) {
    book_.Advance(realSeconds);
    if (waiting_.empty() || ParryAudioRunning() == 0) return;
    // Sound leaves waiting_ alone, so the loop may walk it; clearing it afterwards keeps the next
    // frame from starting the same loops again.
    for (const auto& [channel, loop] : waiting_) Sound(channel, *loop.clip, loop.volume, loop.pitch, true);
    waiting_.clear();
}

}  // namespace backend
