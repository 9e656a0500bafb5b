#pragma once

#include <deque>
#include <map>
#include <set>
#include <vector>

#include "platform/engine/Audio.h"

namespace backend {

// Sound through the page's WebAudio. Browsers start sound only after the player's
// first tap or key, so until then nothing is heard: clips played before it are
// skipped, except looping ones (the music), which start with that first tap.
// A clip's samples are made ahead of their first use, in the page's idle time
// between frames (from when the scene says the clip will be played), and what is
// left when the first tap lets sound start is made in that tap's handler, so that no
// frame stops to make them; a clip heard that was never named ahead is made then. The page keeps them once it has
// sound. What is playing is counted as the silent device counts it, so the game sees the same channels whether or not
// the page lets it be heard.
class PageAudio final : public engine::AudioDevice {
public:
    PageAudio();

    ~PageAudio() override;
    PageAudio(const PageAudio&) = delete;
    PageAudio& operator=(const PageAudio&) = delete;

    int OpenChannel() override { return book_.OpenChannel(); }
    // Puts the clip in line for the idle time.
    void Prepare(const engine::AudioClip& clip) override;
    void CloseChannel(int channel) override;
    void Play(int channel, const engine::AudioClip& clip, float volume, float pitch, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override { return book_.IsPlaying(channel); }
    void SetChannelVolume(int channel, float volume) override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return book_.MasterVolume(); }
    // Starts the loops that waited for the page's sound, once it is allowed.
    void Advance(double realSeconds) override;

    // Where a clip's samples were made: in the page's idle time, in the handler of the
    // first tap or key (which lets sound start), or inside a frame that played it first.
    enum class MadeIn { IdleTime, FirstTap, Frame };
    struct Making {
        const engine::AudioClip* clip = nullptr;
        double start = 0.0;         // the page's clock, milliseconds since it was opened
        double milliseconds = 0.0;  // how long the making took
        MadeIn in = MadeIn::IdleTime;
    };

    // Makes the samples of the next clip in line, in the page's idle time or in the
    // first tap's handler; whether any are still to make.
    bool MakeNextInIdleTime(MadeIn in);
    // Every clip made so far, in the order they were made (for the page's tools).
    const std::vector<Making>& makings() const { return makings_; }

private:
    struct Waiting {
        const engine::AudioClip* clip = nullptr;
        float volume = 1.0f;
        float pitch = 1.0f;
    };

    void Sound(int channel, const engine::AudioClip& clip, float volume, float pitch, bool loop);
    const std::vector<float>& SamplesOf(const engine::AudioClip& clip);
    std::vector<float> Make(const engine::AudioClip& clip, MadeIn in);

    engine::SilentAudioDevice book_;
    std::set<const engine::AudioClip*> given_;                     // clips whose samples the page holds
    std::deque<const engine::AudioClip*> toMake_;                  // in line for the idle time
    std::map<const engine::AudioClip*, std::vector<float>> made_;  // not yet given to the page
    std::map<int, Waiting> waiting_;                               // loops played before sound was allowed
    std::vector<Making> makings_;
};

}  // namespace backend
