/*
 * Keeps track of what is playing without making any sound, and ties each AudioSource to one device
 * channel. A source opens its channel when attached, passes that number with its calls and gives
 * it back when detached. In the silent device, one-shot clips run out as Advance counts down their
 * remaining time.
 */
#include "platform/engine/Audio.h"

#include "platform/engine/World.h"

namespace engine {

int SilentAudioDevice::OpenChannel() {
    if (!free_.empty()) {
        const int channel = free_.back();
        free_.pop_back();
        channels_[static_cast<std::size_t>(channel)] = {};
        return channel;
    }
    channels_.push_back({});
    return static_cast<int>(channels_.size()) - 1;
}

void SilentAudioDevice::CloseChannel(int channel) {
    // Channel numbers index `channels_`, so -1, which a source holds while it has no channel, is
    // ignored.
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
    channels_[static_cast<std::size_t>(channel)] = {};
    free_.push_back(channel);
}

void SilentAudioDevice::Play(int channel, const AudioClip& clip, float /*volume*/, float pitch, bool loop) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
    Channel& entry = channels_[static_cast<std::size_t>(channel)];
    entry.playing = true;
    entry.loop = loop;
    // A 3-second clip at pitch 1.5 lasts 2 seconds; a pitch of zero or below counts as 1.
    entry.remaining = clip.Seconds() / (pitch > 0.0f ? pitch : 1.0f);
}

void SilentAudioDevice::Stop(int channel) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
    channels_[static_cast<std::size_t>(channel)].playing = false;
}

bool SilentAudioDevice::IsPlaying(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return false;
    return channels_[static_cast<std::size_t>(channel)].playing;
}

void SilentAudioDevice::SetChannelVolume(int /*channel*/, float /*volume*/) {}

void SilentAudioDevice::Advance(double realSeconds) {
    for (Channel& channel : channels_) {
        // A looping channel has no end to count towards, so time alone does not stop it.
        if (!channel.playing || channel.loop) continue;
        channel.remaining -= realSeconds;
        if (channel.remaining <= 0.0) channel.playing = false;
    }
}

void AudioSource::Attached() { channel_ = world().audio().OpenChannel(); }

void AudioSource::Detached() {
    if (channel_ >= 0) world().audio().CloseChannel(channel_);
    channel_ = -1;
}

void AudioSource::Play() {
    // Counted before the clip check, so a source without a clip still shows the call.
    ++playCount_;
    if (clip == nullptr) return;
    world().audio().Play(channel_, *clip, volume, pitch, loop);
}

void AudioSource::SetVolume(float newVolume) {
    volume = newVolume;
    world().audio().SetChannelVolume(channel_, volume);
}

void AudioSource::Stop() { world().audio().Stop(channel_); }

bool AudioSource::IsPlaying() const { return world().audio().IsPlaying(channel_); }

}  // namespace engine
