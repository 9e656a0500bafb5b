#pragma once

// A small field for the combat tests: the game state, the sound table (on a device
// that records what it plays), the camera, the player controller and a character
// with its hand and weapon, nothing else. Tests add the enemies, pools and coins
// they need.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/MobileServices.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "player/PlayerController.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraShake.h"
#include "state/GameManager.h"

namespace field {

constexpr double kStep = 1.0 / 60.0;

// Plays nothing, but writes down every clip it is asked to play or stop, in order.
class RecordingAudio final : public engine::AudioDevice {
public:
    std::vector<std::string> journal;  // "play Death", "stop Coin", ...

    int OpenChannel() override {
        const int channel = silent_.OpenChannel();
        if (static_cast<std::size_t>(channel) >= clips_.size()) clips_.resize(static_cast<std::size_t>(channel) + 1);
        clips_[static_cast<std::size_t>(channel)] = nullptr;
        return channel;
    }
    void CloseChannel(int channel) override { silent_.CloseChannel(channel); }
    void Play(int channel, const engine::AudioClip& clip, float volume, float pitch, bool loop) override {
        clips_[static_cast<std::size_t>(channel)] = &clip;
        journal.push_back("play " + clip.name);
        silent_.Play(channel, clip, volume, pitch, loop);
    }
    void Stop(int channel) override {
        const engine::AudioClip* clip = clips_[static_cast<std::size_t>(channel)];
        journal.push_back("stop " + (clip != nullptr ? clip->name : std::string("?")));
        silent_.Stop(channel);
    }
    bool IsPlaying(int channel) const override { return silent_.IsPlaying(channel); }
    void SetChannelVolume(int channel, float volume) override { silent_.SetChannelVolume(channel, volume); }
    void SetMasterVolume(float volume) override { silent_.SetMasterVolume(volume); }
    float MasterVolume() const override { return silent_.MasterVolume(); }
    void Advance(double seconds) override { silent_.Advance(seconds); }

    int Plays(const std::string& name) const {
        int count = 0;
        for (const std::string& entry : journal) count += entry == "play " + name ? 1 : 0;
        return count;
    }

private:
    engine::SilentAudioDevice silent_;
    std::vector<const engine::AudioClip*> clips_;
};

// A seed whose game stream gives `value` as its first draw from [0, range).
inline unsigned long long SeedWhoseFirstDrawIs(int value, int range) {
    for (unsigned long long seed = 1;; ++seed) {
        platform::Random random(seed);
        if (random.Range(0, range) == value) return seed;
    }
}

struct Field {
    static constexpr engine::Vec2 kCharacterAt{-2.0f, -1.0f};

    platform::ScopedServices services;
    RecordingAudio audio;  // outlives the world, whose teardown still stops sounds
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    engine::World world;

    game::GameManager* state = nullptr;
    game::PlayerController* controller = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* character = nullptr;
    engine::GameObject* attackButton = nullptr;
    engine::GameObject* blockButton = nullptr;
    engine::GameObject* missText = nullptr;

    explicit Field(unsigned long long seed = 1) : services(seed) {
        world.SetAudioDevice(&audio);
        // Nothing asks for consent here.
        services.store().Write("consentAsked", 1);

        state = &world.CreateObject("GameManager").Add<game::GameManager>();
        // The manager sets up its channels at creation, so it is created switched off
        // and given its table first.
        auto& soundsObject = world.CreateObject("AudioManager");
        soundsObject.SetActive(false);
        soundsObject.Add<game::AudioManager>().sounds = SoundTable();
        soundsObject.SetActive(true);

        camera = &world.CreateObject("Main Camera");
        camera->Add<game::CameraShake>();
        attackButton = &world.CreateObject("AttackButton");
        blockButton = &world.CreateObject("BlockButton");
        missText = &world.CreateObject("MissText");
        missText->SetActive(false);

        character = &world.CreateObject("Character");
        character->tag = "Player";
        character->localPosition = kCharacterAt;
        character->Add<engine::Sprite>();
        character->Add<engine::Animator>();
        world.CreateObject("Hand", character).Add<engine::Animator>();
        world.CreateObject("Weapon", character).Add<engine::Animator>();

        auto& controllerObject = world.CreateObject("PlayerController");
        controller = &controllerObject.Add<game::PlayerController>();
        controller->missText = missText;
    }

    // The eight sounds, with silent clips named after them (the recording device
    // writes those names down).
    std::vector<game::Sound> SoundTable() {
        std::vector<game::Sound> table;
        for (const char* name : {"AttackHit", "ParryHit", "Miss", "Death", "Coin", "Click", "MenuMusic", "GameMusic"}) {
            auto clip = std::make_unique<engine::AudioClip>();
            clip->name = name;
            clip->samples.assign(4410, 0.0f);
            game::Sound sound;
            sound.name = name;
            sound.clip = clip.get();
            table.push_back(sound);
            clips.push_back(std::move(clip));
        }
        return table;
    }

    void Step(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) world.Step(kStep);
    }
    // Frames whose real time adds up to `seconds`.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    void PressInFrame(engine::Key key) {
        world.input().QueueKeyDown(key);
        Step();
    }

    engine::Animator& CharacterAnim() const { return *character->Get<engine::Animator>(); }
    engine::Animator& HandAnim() const { return *character->Child(0).Get<engine::Animator>(); }
    engine::Animator& WeaponAnim() const { return *character->Child(1).Get<engine::Animator>(); }
    platform::KeyValueStore& store() { return services.store(); }
};

}  // namespace field
