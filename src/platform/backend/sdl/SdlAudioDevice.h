#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Audio.h"

struct Mix_Chunk;

namespace backend {

// Sound through SDL_mixer: each engine channel is one mixer channel. A clip is
// converted to the device's format the first time it is played at a pitch, and
// kept: pitch is a resampling done once, at conversion. Clips must outlive the
// device (the game makes them at start-up and keeps them).
class SdlAudioDevice final : public engine::AudioDevice {
public:
    // Opens the default output device, or returns nullptr with the reason. When the
    // device cannot be opened, SDL's audio subsystem may stay initialised: the caller
    // quits it when it shuts SDL down.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int OpenChannel() override;
    // Starts making the clip's samples on a worker thread, when it has none yet.
    void Prepare(const engine::AudioClip& clip) override;
    void CloseChannel(int channel) override;
    // Mixer channels handed out over the device's life, at most the most ever open at once.
    int channelsMade() const { return channelCount_; }
    void Play(int channel, const engine::AudioClip& clip, float volume, float pitch, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetChannelVolume(int channel, float volume) override;
    void SetMasterVolume(float volume) override;
    // Starts the plays that waited for their clip's samples, once they are made.
    void Advance(double realSeconds) override;
    float MasterVolume() const override { return masterVolume_; }

    int outputRate() const { return outputRate_; }
    // Converted clips held, one per clip and pitch played.
    std::size_t convertedClips() const { return chunks_.size(); }

private:
    SdlAudioDevice(int outputRate, std::uint16_t outputFormat, int outputChannels);
    struct WaitingPlay {
        const engine::AudioClip* clip;
        float volume;
        float pitch;
        bool loop;
    };
    Mix_Chunk* ChunkFor(const engine::AudioClip& clip, float pitch);
    // The clip's samples, or nullptr while they are still being made.
    const std::vector<float>* SamplesOf(const engine::AudioClip& clip);
    bool IsOpen(int channel) const { return channel >= 0 && channel < channelCount_; }

    int outputRate_;
    std::uint16_t outputFormat_;
    int outputChannels_;
    int channelCount_ = 0;   // channels handed out
    int mixerChannels_ = 0;  // channels allocated in the mixer, at least channelCount_
    std::vector<int> free_;  // closed channels, handed out again first
    float masterVolume_ = 1.0f;
    // Keyed by clip and pitch in steps of 1/200: pitches that close sound the same,
    // and randomised pitches then share a bounded number of conversions.
    std::map<std::pair<const engine::AudioClip*, int>, Mix_Chunk*> chunks_;
    std::vector<float> resampled_;
    // Samples of clips that came without them, made off the frame thread.
    std::map<const engine::AudioClip*, std::shared_future<std::vector<float>>> made_;
    // By channel: a play asked for before its clip's samples were made. The channel
    // counts as playing meanwhile; the sound starts a frame or two late.
    std::vector<std::optional<WaitingPlay>> waiting_;
};

}  // namespace backend
