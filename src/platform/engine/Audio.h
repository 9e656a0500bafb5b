#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

// Mono samples in -1..1, made by our own synthesiser. A clip knows its length from
// the start; its samples may be made later by `synthesise`, so that a run that
// never plays a sound (headless, silent) never makes them, and a window makes them
// on another thread while the first frames are shown.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // made already, or empty when `synthesise` makes them
    std::size_t length = 0;      // in samples, while `samples` is still empty
    // Makes the `length` samples. Runs on any thread: it reads only the clip's recipe.
    std::function<std::vector<float>()> synthesise;

    std::size_t Length() const { return samples.empty() ? length : samples.size(); }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(Length()) / sampleRate : 0.0; }
    // The samples, made now when the clip has none yet.
    std::vector<float> MakeSamples() const { return samples.empty() && synthesise ? synthesise() : samples; }
};

// Playback channels and the global output volume. The SDL backend mixes for real;
// the silent device keeps the same bookkeeping so tests can ask what is playing.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // A channel of its own for one source; a closed channel's number is handed out
    // again, so a long session holds only the channels its live sources use.
    virtual int OpenChannel() = 0;
    // The clip will be played: a device that needs its samples may start making
    // them now, off the frame thread. The clip outlives the device.
    virtual void Prepare(const AudioClip& /*clip*/) {}
    // Stops the channel and gives it back.
    virtual void CloseChannel(int channel) = 0;
    // Plays the clip from its start on the channel, replacing what it played.
    virtual void Play(int channel, const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    virtual void SetChannelVolume(int channel, float volume) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float MasterVolume() const = 0;
    // Real time passes (the silent device ends one-shot clips by it).
    virtual void Advance(double /*realSeconds*/) {}
};

class SilentAudioDevice final : public AudioDevice {
public:
    int OpenChannel() override;
    void CloseChannel(int channel) override;
    // Channels open now, for tests of what a session holds.
    int openChannels() const { return static_cast<int>(channels_.size() - free_.size()); }
    void Play(int channel, const AudioClip& clip, float volume, float pitch, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetChannelVolume(int channel, float volume) override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    float MasterVolume() const override { return masterVolume_; }
    void Advance(double realSeconds) override;

private:
    struct Channel {
        bool playing = false;
        bool loop = false;
        double remaining = 0.0;
    };
    std::vector<Channel> channels_;
    std::vector<int> free_;  // closed channels, handed out again first
    float masterVolume_ = 1.0f;
};

// One playback channel of an object: clip, volume, pitch and looping.
class AudioSource final : public Component {
public:
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;

    void Play();
    void Stop();
    bool IsPlaying() const;
    // A new volume, heard at once if the channel plays.
    void SetVolume(float newVolume);
    // How often Play was called: lets tests and the console see one-shot sounds.
    std::uint32_t playCount() const { return playCount_; }

private:
    void Attached() override;
    void Detached() override;
    int channel_ = -1;
    std::uint32_t playCount_ = 0;
};

}  // namespace engine
