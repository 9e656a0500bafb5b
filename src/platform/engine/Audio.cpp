#include "platform/engine/Audio.h"

#include "platform/engine/World.h"

namespace engine {

int SilentAudioDevice::OpenChannel() {
    channels_.push_back({});
    return static_cast<int>(channels_.size()) - 1;
}

void SilentAudioDevice::Play(int channel, const AudioClip& clip, float /*volume*/, float pitch, bool loop) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
    Channel& entry = channels_[static_cast<std::size_t>(channel)];
    entry.playing = true;
    entry.loop = loop;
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
        if (!channel.playing || channel.loop) continue;
        channel.remaining -= realSeconds;
        if (channel.remaining <= 0.0) channel.playing = false;
    }
}

void AudioSource::Attached() { channel_ = world().audio().OpenChannel(); }

void AudioSource::Play() {
    ++playCount_;
    if (clip == nullptr) return;
    world().audio().Play(channel_, *clip, volume, pitch, loop);
}

void AudioSource::Stop() { world().audio().Stop(channel_); }

bool AudioSource::IsPlaying() const { return world().audio().IsPlaying(channel_); }

}  // namespace engine
