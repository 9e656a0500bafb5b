#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Behaviour.h"

namespace game {

// One entry of the sound table, set up by the scene's content.
struct Sound {
    std::string name;  // compared exactly, case-sensitively
    const engine::AudioClip* clip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    // The entry's own channel, added by the manager at creation.
    engine::AudioSource* source = nullptr;
    // Heard at the player's music volume; every other entry at the effects volume.
    bool music = false;
};

// Plays and stops sounds by name. Created with the main menu and kept across scene
// loads, so music started in one scene plays on into the next until stopped. Each
// entry gets its own channel: playing a sound again restarts it, it never overlaps
// itself. The names the game uses: "AttackHit", "ParryHit", "Miss", "Death", "Coin",
// "Click", "MenuMusic", "GameMusic".
class AudioManager final : public engine::Behaviour {
public:
    // The sound table. When two entries share a name, the first one is used.
    std::vector<Sound> sounds;

    // The surviving manager; set once by the first one created.
    static AudioManager* instance;

    // Starts the named sound from the beginning (restarting it if it plays). A name
    // that is not in the table writes a line to the development log and does nothing.
    void Play(std::string_view name);
    // Stops the named sound; stopping a silent channel changes nothing.
    void Stop(std::string_view name);
    // The player's music and effects volumes have changed: every channel, playing or
    // not, takes its entry's volume times its share at once. Play takes them too.
    void ApplyVolumes();

protected:
    // Creation: keeps the first manager across loads (a later one destroys itself at
    // the end of the frame), then adds and configures one channel per table entry.
    void OnCreate() override;
    void OnDestroy() override;

private:
    Sound* Find(std::string_view name, const char* operation);
    static float Share(const Sound& sound);
};

}  // namespace game
