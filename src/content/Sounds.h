#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"
#include "presentation/AudioManager.h"

namespace content {

// The game's eight sounds, synthesised once from note tables and envelopes: the
// one-shots "AttackHit", "ParryHit", "Miss", "Death", "Coin", "Click" and the music
// loops "MenuMusic" and "GameMusic". The clips live for the whole process; every run
// makes the same samples.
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

// The clips the game plays, made on the first call with their names and lengths
// only: their samples are made by each clip's `synthesise`, when and where the
// audio device wants them (never, on a silent one).
const SoundClips& GameSoundClips();

// Makes a fresh set of the clips with every sample made: the same samples on every
// call, and what `synthesise` makes for each of `GameSoundClips`.
SoundClips SynthesiseSoundClips();

// The clip with this sound name, or nullptr.
const engine::AudioClip* SoundClip(std::string_view name);

// The sound table given to the main menu's AudioManager: the eight names with their
// clips, volumes, pitches and looping.
std::vector<game::Sound> MainMenuSoundTable();

}  // namespace content
