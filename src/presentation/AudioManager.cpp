/*
 * Gives each entry of the sound table its own channel and drives the channels by name. OnCreate()
 * builds them, and Play() and Stop() look the entry up and act on its channel. Other code reaches
 * the manager through `instance`, which the first one created holds until it is destroyed.
 */
#include "presentation/AudioManager.h"

#include <string>

#include "platform/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "state/GameManager.h"

namespace game {

AudioManager* AudioManager::instance = nullptr;

void AudioManager::OnCreate() {
    if (instance == nullptr) {
        instance = this;
        world().KeepAcrossLoads(gameObject());
    } else {
        // A later load of the main menu brought a second manager: it goes at the end
        // of this frame, with the channels it adds below.
        world().Destroy(gameObject());
    }

    for (Sound& sound : sounds) {
        auto& channel = gameObject().Add<engine::AudioSource>();
        channel.clip = sound.clip;
        if (sound.clip != nullptr) world().audio().Prepare(*sound.clip);
        // The plain volume, without the player's share: Play() works that in before it starts the
        // sound.
        channel.volume = sound.volume;
        channel.pitch = sound.pitch;
        channel.loop = sound.loop;
        sound.source = &channel;
    }
}

void AudioManager::OnDestroy() {
    // Only when the world itself goes: never leave a dangling manager behind.
    if (instance == this) instance = nullptr;
}

Sound* AudioManager::Find(std::string_view name, const char* operation) {
    for (Sound& sound : sounds) {
        if (sound.name == name) return &sound;
    }
    platform::Log::Line(std::string("AudioManager: ") + operation + " of unknown sound \"" + std::string(name) + "\"");
    return nullptr;
}

float AudioManager::Share(const Sound& sound) {
    // With no GameManager there are no settings to read, so sounds keep their full set volume.
    if (GameManager::Instance == nullptr) return 1.0f;
    const PlayerSettings& settings = GameManager::Instance->settings;
    return PlayerSettings::Fraction(sound.music ? settings.musicVolume : settings.effectsVolume);
}

void AudioManager::ApplyVolumes() {
    for (Sound& sound : sounds) {
        // Worked out from the entry and not from the channel, so repeated calls do not compound:
        // 0.8 at a share of 0.5 gives 0.4 each time.
        if (sound.source != nullptr) sound.source->SetVolume(sound.volume * Share(sound));
    }
}

void AudioManager::Play(std::string_view name) {
    Sound* sound = Find(name, "Play");
    if (sound == nullptr || sound->source == nullptr) return;
    sound->source->volume = sound->volume * Share(*sound);
    sound->source->Play();
}

void AudioManager::Stop(std::string_view name) {
    Sound* sound = Find(name, "Stop");
    if (sound != nullptr && sound->source != nullptr) sound->source->Stop();
}

}  // namespace game
