#pragma once

#include <map>
#include <set>

#include "platform/engine/Audio.h"

namespace backend {

// Sound through the page's WebAudio. Browsers start sound only after the player's
// first tap or key, so until then nothing is heard: clips played before it are
// skipped, except looping ones (the music), which start with that first tap.
// A clip's samples are made the first time it is heard and kept by the page. What
// is playing is counted as the silent device counts it, so the game sees the same
// channels whether or not the page lets it be heard.
class PageAudio final : public engine::AudioDevice {
public:
    PageAudio();

    int OpenChannel() override { return book_.OpenChannel(); }
    void CloseChannel(int channel) override;
    void Play(int channel, const engine::AudioClip& clip, float volume, float pitch, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override { return book_.IsPlaying(channel); }
    void SetChannelVolume(int channel, float volume) override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return book_.MasterVolume(); }
    // Starts the loops that waited for the page's sound, once it is allowed.
    void Advance(double realSeconds) override;

private:
    struct Waiting {
        const engine::AudioClip* clip = nullptr;
        float volume = 1.0f;
        float pitch = 1.0f;
    };

    void Sound(int channel, const engine::AudioClip& clip, float volume, float pitch, bool loop);

    engine::SilentAudioDevice book_;
    std::set<const engine::AudioClip*> given_;  // clips whose samples the page holds
    std::map<int, Waiting> waiting_;            // loops played before sound was allowed
};

}  // namespace backend
