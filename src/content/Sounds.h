#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"
#include "presentation/AudioManager.h"

namespace game {

// The game's eight sounds, synthesised once from note tables and envelopes: the
// one-shots "AttackHit", "ParryHit", "Miss", "Death", "Coin", "Click" and the music
// loops "MenuMusic" and "GameMusic". The clips live for the whole process; the same
// seed-free recipes give the same samples every run.
struct SoundClips {
    engine::AudioClip attackHit;
    engine::AudioClip parryHit;
    engine::AudioClip miss;
    engine::AudioClip death;
    engine::AudioClip coin;
    engine::AudioClip click;
    engine::AudioClip menuMusic;
    engine::AudioClip gameMusic;
};

// Builds every clip on the first call (main calls it at start-up) and returns them.
const SoundClips& GameSoundClips();

// The clip with this sound name, or nullptr.
const engine::AudioClip* SoundClip(std::string_view name);

// The sound table given to the main menu's AudioManager: the eight names with their
// clips, volumes, pitches and looping.
std::vector<Sound> MainMenuSoundTable();

}  // namespace game
