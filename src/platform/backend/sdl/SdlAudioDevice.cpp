/*
 * Plays clips on SDL_mixer channels, converting each to the device's format and caching the
 * result. Play asks SamplesOf for the clip's samples: if a worker thread is still making them, the
 * play is parked in waiting_, and Advance, called regularly, starts it once they are ready.
 * Otherwise ChunkFor resamples and converts them, or finds the chunk made earlier. Clips are known
 * by address in both made_ and chunks_, so a clip must not move while the device lives.
 */
#include "platform/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/backend/sdl/ClipResampler.h"

namespace backend {

namespace {

// Only a request: the device may run at another rate, and clips are converted to what
// Mix_QuerySpec reports.
constexpr int kPreferredRate = 44100;
constexpr int kBufferSamples = 1024;  // about 23 ms at 44.1 kHz: short enough for a parry's clang
constexpr int kFirstMixerChannels = 16;
constexpr float kPitchSteps = 200.0f;

// Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 becomes 64; values outside are clamped.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// While it lives, what the sound system's libraries write straight to the standard
// error goes nowhere: a machine without a sound card makes ALSA print a screenful
// before SDL hands back its one clear reason, which the game reports itself.
class QuietStandardError final {
public:
    // Text already buffered is flushed first, so that it still reaches the real standard error.
    // The switch holds for the whole process, other threads included, and is skipped if either
    // descriptor cannot be had.
    QuietStandardError() {
#if defined(__unix__) || defined(__APPLE__)
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) close(nowhere);
#endif
    }
    ~QuietStandardError() {
#if defined(__unix__) || defined(__APPLE__)
        if (saved_ < 0) return;
        // Anything still buffered goes nowhere too, before the real standard error is put back.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
#endif
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    // Declared first, so it is destroyed last and covers every call below, on each way out.
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kPreferredRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0) {
        // SDL's sound system is left up for the backend to quit with the window:
        // quitting it now waits out its device watcher's sleep (up to a tenth of a
        // second on a machine without a sound card) before the first frame is shown.
        error = Mix_GetError();
        return nullptr;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        error = Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(rate, format, channels));
}

SdlAudioDevice::SdlAudioDevice(int outputRate, std::uint16_t outputFormat, int outputChannels)
    : outputRate_(outputRate), outputFormat_(outputFormat), outputChannels_(outputChannels) {
    mixerChannels_ = Mix_AllocateChannels(kFirstMixerChannels);
    Mix_MasterVolume(MIX_MAX_VOLUME);
}

SdlAudioDevice::~SdlAudioDevice() {
    // Clips still being made are waited for: their threads read the clips.
    for (auto& [clip, samples] : made_) samples.wait();
    // The mixer reads the chunks' samples while it plays, so playback ends before any chunk is
    // freed.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    for (auto& [key, chunk] : chunks_) Mix_FreeChunk(chunk);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Hands out the channel closed last, or else the next new number. The mixer's channels at least
// double when they run out: the 17th channel is number 16, which raises 16 allocated channels to
// 32.
int SdlAudioDevice::OpenChannel() {
    if (!free_.empty()) {
        const int channel = free_.back();
        free_.pop_back();
        // The mixer keeps a channel's volume, so a reused one would start at its former user's
        // setting.
        Mix_Volume(channel, MIX_MAX_VOLUME);
        return channel;
    }
    const int channel = channelCount_++;
    if (channelCount_ > mixerChannels_) {
        // Growing keeps what the existing channels are playing.
        mixerChannels_ = Mix_AllocateChannels(std::max(channelCount_, mixerChannels_ * 2));
    }
    Mix_Volume(channel, MIX_MAX_VOLUME);
    return channel;
}

void SdlAudioDevice::Prepare(const engine::AudioClip& clip) {
    if (!clip.samples.empty() || !clip.synthesise || made_.count(&clip) != 0) return;
    // The thread holds a reference to the clip, not a copy. A shared future keeps its result, so
    // SamplesOf can read it again for each new pitch.
    made_.emplace(&clip, std::async(std::launch::async, [&clip] { return clip.synthesise(); }).share());
}

// Never blocks: a clip without samples is set going if it is not yet, and its future is only
// polled. A clip with neither samples nor a way to make them gives its empty list, which ChunkFor
// turns into silence. The pointer stays good because made_ drops no entry before the device goes.
const std::vector<float>* SdlAudioDevice::SamplesOf(const engine::AudioClip& clip) {
    if (!clip.samples.empty() || !clip.synthesise) return &clip.samples;
    Prepare(clip);
    const auto& made = made_.at(&clip);
    if (made.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
    return &made.get();
}

void SdlAudioDevice::Play(int channel, const engine::AudioClip& clip, float volume, float pitch, bool loop) {
    if (!IsOpen(channel)) return;
    if (waiting_.size() <= static_cast<std::size_t>(channel)) waiting_.resize(static_cast<std::size_t>(channel) + 1);
    // A new play replaces one still waiting on this channel, which would otherwise start later and
    // cut it off.
    waiting_[static_cast<std::size_t>(channel)].reset();
    if (SamplesOf(clip) == nullptr) {
        // Stops the channel's earlier sound at once, as it would have been had the samples been
        // ready.
        Mix_HaltChannel(channel);
        waiting_[static_cast<std::size_t>(channel)] = WaitingPlay{&clip, volume, pitch, loop};
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (chunk == nullptr) {
        Mix_HaltChannel(channel);
        return;
    }
    // Set before the sound starts, so that its first samples are mixed at the right volume.
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlAudioDevice::Advance(double /*realSeconds*/) {
    for (std::size_t channel = 0; channel < waiting_.size(); ++channel) {
        if (!waiting_[channel] || SamplesOf(*waiting_[channel]->clip) == nullptr) continue;
        // Copied because Play clears this very slot before it reads its arguments.
        const WaitingPlay play = *waiting_[channel];
        Play(static_cast<int>(channel), *play.clip, play.volume, play.pitch, play.loop);
    }
}

void SdlAudioDevice::CloseChannel(int channel) {
    if (!IsOpen(channel)) return;
    // Also drops a waiting play, which could otherwise start on the channel after it is handed to
    // someone else.
    Stop(channel);
    free_.push_back(channel);
}

void SdlAudioDevice::Stop(int channel) {
    if (!IsOpen(channel)) return;
    if (static_cast<std::size_t>(channel) < waiting_.size()) waiting_[static_cast<std::size_t>(channel)].reset();
    Mix_HaltChannel(channel);
}

bool SdlAudioDevice::IsPlaying(int channel) const {
    if (!IsOpen(channel)) return false;
    if (static_cast<std::size_t>(channel) < waiting_.size() && waiting_[static_cast<std::size_t>(channel)]) return true;
    return Mix_Playing(channel) != 0;
}

void SdlAudioDevice::SetChannelVolume(int channel, float volume) {
    if (!IsOpen(channel)) return;
    if (static_cast<std::size_t>(channel) < waiting_.size() && waiting_[static_cast<std::size_t>(channel)]) {
        // Play sets the stored volume when the sound starts, so a change made while waiting has to
        // be kept here or it would be undone.
        waiting_[static_cast<std::size_t>(channel)]->volume = volume;
    }
    Mix_Volume(channel, MixerVolume(volume));
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = volume;
    Mix_MasterVolume(MixerVolume(volume));
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const engine::AudioClip& clip, float pitch) {
    // Written this way round so that a NaN pitch becomes 1 as well.
    if (!(pitch > 0.0f)) pitch = 1.0f;
    // A pitch of 1.003 gives 200.6, so step 201, and is played at 1.005. Tiny pitches stop at step
    // 1, since step 0 would mean a pitch of 0.
    const int pitchStep = std::max(1, static_cast<int>(std::lround(pitch * kPitchSteps)));
    const auto key = std::make_pair(&clip, pitchStep);
    if (const auto found = chunks_.find(key); found != chunks_.end()) return found->second;

    const std::vector<float>* samples = SamplesOf(clip);
    // Returns before anything is cached, so a clip still being made is not remembered as silent.
    if (samples == nullptr) return nullptr;
    // Resamples at the rounded pitch, so a chunk depends only on its key and not on which nearby
    // pitch was asked for first.
    ClipResampler::Resample(*samples, clip.sampleRate, outputRate_, static_cast<float>(pitchStep) / kPitchSteps,
                            resampled_);
    Mix_Chunk* chunk = nullptr;
    SDL_AudioCVT conversion;
    // A negative result means the conversion cannot be done; 0 means the samples already have the
    // device's format, which leaves `needed` at 0.
    if (!resampled_.empty() && SDL_BuildAudioCVT(&conversion, AUDIO_F32SYS, 1, outputRate_, outputFormat_,
                                                 static_cast<Uint8>(outputChannels_), outputRate_) >= 0) {
        conversion.len = static_cast<int>(resampled_.size() * sizeof(float));
        // SDL converts in place and may need more room on the way, up to len × len_mult bytes.
        // SDL's own allocator is used because Mix_FreeChunk later frees the buffer with its
        // counterpart.
        auto* buffer = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(conversion.len) *
                                                      static_cast<std::size_t>(std::max(1, conversion.len_mult))));
        if (buffer != nullptr) {
            std::memcpy(buffer, resampled_.data(), static_cast<std::size_t>(conversion.len));
            conversion.buf = buffer;
            int length = conversion.len;
            if (conversion.needed == 0 || SDL_ConvertAudio(&conversion) == 0) {
                if (conversion.needed != 0) length = conversion.len_cvt;
                // The chunk points at the buffer without copying it, so the buffer must live as
                // long as the chunk; if no chunk is made, it is freed here.
                chunk = Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(length));
            }
            if (chunk != nullptr) {
                chunk->allocated = 1;  // Mix_FreeChunk frees the samples with the chunk
            } else {
                SDL_free(buffer);
            }
        }
    }
    // A clip that cannot be converted is remembered as silent, not retried each play.
    chunks_.emplace(key, chunk);
    return chunk;
}

}  // namespace backend
