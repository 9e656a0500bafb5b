#include "content/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace content {

namespace {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// --- building blocks ---------------------------------------------------------------

// One period of a sine, looked up with linear interpolation: the synthesiser makes
// a few million samples at start-up and a table keeps that well under a millisecond
// per second of sound.
class SineTable final {
public:
    SineTable() {
        for (int index = 0; index <= kSize; ++index)
            table_[index] = static_cast<float>(std::sin(2.0 * kPi * index / kSize));
    }
    // `phase` in cycles; only its fractional part matters.
    float operator()(double phase) const { return AtCycle(phase - std::floor(phase)); }
    // `cycle` already in [0, 1).
    float AtCycle(double cycle) const {
        const double position = cycle * kSize;
        const int index = static_cast<int>(position);
        const float fraction = static_cast<float>(position - index);
        return table_[index] + (table_[index + 1] - table_[index]) * fraction;
    }

private:
    static constexpr int kSize = 4096;
    std::array<float, kSize + 1> table_{};
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// A fixed-seed noise source, so every build of a clip is the same.
class Noise final {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// A one-pole low-pass filter; `Cutoff` may change from sample to sample.
class LowPass final {
public:
    explicit LowPass(double cutoffHz) { Cutoff(cutoffHz); }
    void Cutoff(double cutoffHz) {
        coefficient_ = static_cast<float>(1.0 - std::exp(-2.0 * kPi * cutoffHz / kSampleRate));
    }
    float operator()(float input) {
        state_ += coefficient_ * (input - state_);
        return state_;
    }

private:
    float coefficient_ = 1.0f;
    float state_ = 0.0f;
};

double MidiFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Per-sample factor of an exponential decay with time constant `seconds`.
float DecayFactor(double seconds) { return static_cast<float>(std::exp(-1.0 / (seconds * kSampleRate))); }

int Samples(double seconds) { return static_cast<int>(seconds * kSampleRate + 0.5); }

float Triangle(double phase) { return static_cast<float>(4.0 * std::abs(phase - std::floor(phase) - 0.5) - 1.0); }
float Pulse(double phase, double duty) { return phase - std::floor(phase) < duty ? 1.0f : -1.0f; }

// A phase in cycles that stays in [0, 1) as it advances, so the inner loops need
// no floor.
struct Phase {
    double cycle = 0.0;
    double Advance(double cycles) {
        cycle += cycles;
        while (cycle >= 1.0) cycle -= 1.0;
        return cycle;
    }
};
float SawAt(double cycle) { return static_cast<float>(2.0 * cycle - 1.0); }
float TriangleAt(double cycle) { return static_cast<float>(4.0 * std::abs(cycle - 0.5) - 1.0); }

constexpr double kVibratoStep = 5.5 / kSampleRate;

// Scales the clip so its loudest sample sits at `peak`.
void Normalise(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (const float sample : samples) loudest = std::max(loudest, std::abs(sample));
    if (loudest <= 0.0f) return;
    const float gain = peak / loudest;
    for (float& sample : samples) sample *= gain;
}

// Short linear fades at both ends, so a one-shot never starts or stops with a click.
void FadeEnds(std::vector<float>& samples, double seconds) {
    const int fade = std::min(Samples(seconds), static_cast<int>(samples.size()) / 2);
    const int count = static_cast<int>(samples.size());
    for (int index = 0; index < fade; ++index) {
        const float gain = static_cast<float>(index) / static_cast<float>(fade);
        samples[static_cast<std::size_t>(index)] *= gain;
        samples[static_cast<std::size_t>(count - 1 - index)] *= gain;
    }
}

// --- the music ---------------------------------------------------------------------

// A note of a tune: MIDI number (0 is a rest) and length in eighth notes.
struct Note {
    int midi;
    int eighths;
};

enum class Timbre {
    Squeezebox,  // two detuned saws, softened: the tune
    Pluck,       // a triangle that dies away: the bass
    Strum,       // a short, muffled pulse: the off-beat chords
};

struct Voice {
    Timbre timbre;
    float gain;
    const Note* notes;
    std::size_t noteCount;
};

// Adds one voice to a loop. Tails that run past the end wrap to the start, so the
// loop joins without a seam.
void AddVoice(std::vector<float>& loop, const Voice& voice, double eighthSeconds) {
    const int loopLength = static_cast<int>(loop.size());
    const SineTable& sine = Sine();
    int start = 0;
    for (std::size_t noteIndex = 0; noteIndex < voice.noteCount; ++noteIndex) {
        const Note& note = voice.notes[noteIndex];
        const int length = Samples(note.eighths * eighthSeconds);
        if (note.midi > 0) {
            const double frequency = MidiFrequency(note.midi);
            const double step = frequency / kSampleRate;
            const int attack = Samples(voice.timbre == Timbre::Squeezebox ? 0.02 : 0.004);
            const int held = std::max(attack + 1, length - Samples(0.02));
            const int release = Samples(voice.timbre == Timbre::Squeezebox ? 0.06 : 0.03);
            const float decay = DecayFactor(voice.timbre == Timbre::Squeezebox ? 1.2
                                            : voice.timbre == Timbre::Pluck    ? 0.35
                                                                               : 0.09);
            LowPass tone(voice.timbre == Timbre::Squeezebox ? 2400.0 : 1400.0);
            float envelope = 1.0f;
            float releaseFrom = 0.0f;
            // Phases in cycles, kept in [0, 1): one per reed, and the vibrato's.
            Phase main;
            Phase reed;
            Phase vibrato;
            double vibratoStep = step;
            int at = start % loopLength;
            for (int index = 0; index < held + release; ++index) {
                float level;
                if (index < attack) {
                    level = static_cast<float>(index) / static_cast<float>(attack);
                } else if (index < held) {
                    envelope *= decay;
                    level = envelope;
                    releaseFrom = level;
                } else {
                    level = releaseFrom * (1.0f - static_cast<float>(index - held) / static_cast<float>(release));
                }
                float wave = 0.0f;
                switch (voice.timbre) {
                    case Timbre::Squeezebox:
                        // A touch of vibrato on one reed, the second reed slightly sharp.
                        // The vibrato is slow: its depth is refreshed every 32 samples.
                        if ((index & 31) == 0) {
                            vibratoStep = step * (1.0 + 0.003 * sine.AtCycle(vibrato.Advance(32.0 * kVibratoStep)));
                        }
                        main.Advance(vibratoStep);
                        reed.Advance(step * 1.004);
                        wave = tone(0.5f * SawAt(main.cycle) + 0.5f * SawAt(reed.cycle));
                        break;
                    case Timbre::Pluck:
                        main.Advance(step);
                        reed.Advance(step * 2.0);
                        wave = 0.8f * TriangleAt(main.cycle) + 0.2f * sine.AtCycle(reed.cycle);
                        break;
                    case Timbre::Strum:
                        main.Advance(step);
                        wave = tone(main.cycle < 0.3 ? 1.0f : -1.0f);
                        break;
                }
                loop[static_cast<std::size_t>(at)] += voice.gain * level * wave;
                if (++at == loopLength) at = 0;
            }
        }
        start += length;
    }
}

// A soft stomp on the deck: a sine that falls in pitch, every `everyEighths`.
void AddStomps(std::vector<float>& loop, int totalEighths, int everyEighths, double eighthSeconds, float gain) {
    const SineTable& sine = Sine();
    const int length = Samples(0.16);
    const float decay = DecayFactor(0.045);
    for (int eighth = 0; eighth < totalEighths; eighth += everyEighths) {
        const int start = Samples(eighth * eighthSeconds);
        double phase = 0.0;
        float envelope = 1.0f;
        for (int index = 0; index < length; ++index) {
            const double frequency = 55.0 + 95.0 * std::exp(-index / (0.03 * kSampleRate));
            phase += frequency / kSampleRate;
            envelope *= decay;
            const float attack = std::min(1.0f, static_cast<float>(index) / 40.0f);
            const auto at = static_cast<std::size_t>((start + index) % static_cast<int>(loop.size()));
            loop[at] += gain * attack * envelope * sine(phase);
        }
    }
}

int TotalEighths(const Note* notes, std::size_t count) {
    int total = 0;
    for (std::size_t index = 0; index < count; ++index) total += notes[index].eighths;
    return total;
}

// The menu: a slow sea song in D minor, three beats to the bar, a squeezebox over an
// oom-pah-pah of bass and chords. Eight bars.
constexpr Note kMenuTune[] = {
    {62, 2}, {65, 2}, {69, 2},  // D  F  A
    {67, 3}, {65, 1}, {64, 2},  // G. F  E
    {65, 2}, {62, 2}, {57, 2},  // F  D  A
    {60, 4}, {64, 2},           // C-- E
    {62, 2}, {65, 2}, {69, 2},  // D  F  A
    {70, 3}, {69, 1}, {67, 2},  // Bb. A G
    {69, 2}, {65, 2}, {64, 2},  // A  F  E
    {62, 5}, {0, 1},            // D----
};
constexpr Note kMenuBass[] = {
    {38, 2}, {0, 4}, {36, 2}, {0, 4}, {38, 2}, {0, 4}, {36, 2}, {0, 4},
    {38, 2}, {0, 4}, {43, 2}, {0, 4}, {45, 2}, {0, 4}, {38, 2}, {0, 4},
};
// The chord tones on beats two and three of each bar: Dm C Dm C Dm Gm A Dm.
constexpr Note kMenuChords[] = {
    {0, 2}, {57, 2}, {57, 2}, {0, 2}, {55, 2}, {55, 2}, {0, 2}, {57, 2}, {57, 2}, {0, 2}, {55, 2}, {55, 2},
    {0, 2}, {57, 2}, {57, 2}, {0, 2}, {58, 2}, {58, 2}, {0, 2}, {61, 2}, {61, 2}, {0, 2}, {57, 2}, {57, 2},
};
constexpr Note kMenuChordThirds[] = {
    {0, 2}, {53, 2}, {53, 2}, {0, 2}, {52, 2}, {52, 2}, {0, 2}, {53, 2}, {53, 2}, {0, 2}, {52, 2}, {52, 2},
    {0, 2}, {53, 2}, {53, 2}, {0, 2}, {55, 2}, {55, 2}, {0, 2}, {57, 2}, {57, 2}, {0, 2}, {53, 2}, {53, 2},
};
constexpr double kMenuEighthSeconds = 0.22;

// The fight: a quick jig in A minor, two stomps to the bar. Eight bars of six eighths.
constexpr Note kGameTune[] = {
    {69, 2}, {72, 1}, {76, 2}, {72, 1},           // A  C  E  C
    {74, 2}, {71, 1}, {67, 2}, {71, 1},           // D  B  G  B
    {69, 2}, {72, 1}, {76, 1}, {74, 1}, {72, 1},  // A  C  E D C
    {71, 3}, {64, 3},                             // B. E.
    {69, 2}, {72, 1}, {76, 2}, {81, 1},           // A  C  E  A
    {79, 2}, {76, 1}, {74, 2}, {71, 1},           // G  E  D  B
    {72, 1}, {71, 1}, {69, 1}, {67, 2}, {71, 1},  // C B A G  B
    {69, 5}, {0, 1},                              // A----
};
constexpr Note kGameBass[] = {
    {45, 3}, {52, 3}, {43, 3}, {50, 3}, {45, 3}, {52, 3}, {40, 3}, {47, 3},
    {45, 3}, {52, 3}, {43, 3}, {47, 3}, {48, 3}, {43, 3}, {45, 3}, {45, 3},
};
// Off-beat chord tones: Am G Am E Am G C Am.
constexpr Note kGameChords[] = {
    {0, 1}, {64, 1}, {64, 1}, {0, 1}, {64, 1}, {64, 1}, {0, 1}, {62, 1}, {62, 1}, {0, 1}, {62, 1}, {62, 1},
    {0, 1}, {64, 1}, {64, 1}, {0, 1}, {64, 1}, {64, 1}, {0, 1}, {64, 1}, {64, 1}, {0, 1}, {68, 1}, {68, 1},
    {0, 1}, {64, 1}, {64, 1}, {0, 1}, {64, 1}, {64, 1}, {0, 1}, {62, 1}, {62, 1}, {0, 1}, {62, 1}, {62, 1},
    {0, 1}, {64, 1}, {64, 1}, {0, 1}, {67, 1}, {67, 1}, {0, 1}, {64, 1}, {64, 1}, {0, 1}, {64, 1}, {64, 1},
};
constexpr double kGameEighthSeconds = 0.14;

template <std::size_t N>
Voice VoiceOf(Timbre timbre, float gain, const Note (&notes)[N]) {
    return {timbre, gain, notes, N};
}

std::vector<float> MenuMusic() {
    const int eighths = TotalEighths(kMenuTune, std::size(kMenuTune));
    std::vector<float> loop(static_cast<std::size_t>(Samples(eighths * kMenuEighthSeconds)), 0.0f);
    AddVoice(loop, VoiceOf(Timbre::Squeezebox, 0.45f, kMenuTune), kMenuEighthSeconds);
    AddVoice(loop, VoiceOf(Timbre::Pluck, 0.5f, kMenuBass), kMenuEighthSeconds);
    AddVoice(loop, VoiceOf(Timbre::Strum, 0.12f, kMenuChords), kMenuEighthSeconds);
    AddVoice(loop, VoiceOf(Timbre::Strum, 0.12f, kMenuChordThirds), kMenuEighthSeconds);
    Normalise(loop, 0.8f);
    return loop;
}

std::vector<float> GameMusic() {
    const int eighths = TotalEighths(kGameTune, std::size(kGameTune));
    std::vector<float> loop(static_cast<std::size_t>(Samples(eighths * kGameEighthSeconds)), 0.0f);
    AddVoice(loop, VoiceOf(Timbre::Squeezebox, 0.45f, kGameTune), kGameEighthSeconds);
    AddVoice(loop, VoiceOf(Timbre::Pluck, 0.55f, kGameBass), kGameEighthSeconds);
    AddVoice(loop, VoiceOf(Timbre::Strum, 0.14f, kGameChords), kGameEighthSeconds);
    AddStomps(loop, eighths, 3, kGameEighthSeconds, 0.5f);
    Normalise(loop, 0.8f);
    return loop;
}

// --- the one-shots -----------------------------------------------------------------

// A blade striking home: a low thud under a short burst of filtered noise.
std::vector<float> AttackHit() {
    std::vector<float> samples(static_cast<std::size_t>(Samples(0.22)));
    const SineTable& sine = Sine();
    Noise noise(0x5EA5A1Du);
    LowPass crunch(3200.0);
    const float thudDecay = DecayFactor(0.06);
    const float noiseDecay = DecayFactor(0.035);
    float thud = 1.0f;
    float burst = 1.0f;
    double phase = 0.0;
    for (std::size_t index = 0; index < samples.size(); ++index) {
        const double frequency = 60.0 + 140.0 * std::exp(-static_cast<double>(index) / (0.04 * kSampleRate));
        phase += frequency / kSampleRate;
        thud *= thudDecay;
        burst *= noiseDecay;
        samples[index] = 0.8f * thud * sine(phase) + 0.6f * burst * crunch(noise.Next());
    }
    FadeEnds(samples, 0.002);
    Normalise(samples, 0.9f);
    return samples;
}

// Steel on steel: a few inharmonic partials ringing down, with a bright tick on top.
std::vector<float> ParryHit() {
    std::vector<float> samples(static_cast<std::size_t>(Samples(0.5)));
    const SineTable& sine = Sine();
    Noise noise(0xC1A96u);
    struct Partial {
        double ratio;
        float level;
        double decaySeconds;
    };
    constexpr Partial kPartials[] = {{1.0, 1.0f, 0.22}, {2.76, 0.6f, 0.14}, {5.40, 0.4f, 0.08}, {8.93, 0.25f, 0.05}};
    constexpr double kBase = 950.0;
    for (const Partial& partial : kPartials) {
        const double step = kBase * partial.ratio / kSampleRate;
        const float decay = DecayFactor(partial.decaySeconds);
        float envelope = partial.level;
        for (std::size_t index = 0; index < samples.size(); ++index) {
            samples[index] += envelope * sine(step * static_cast<double>(index));
            envelope *= decay;
        }
    }
    const int tick = Samples(0.006);
    for (int index = 0; index < tick; ++index) {
        samples[static_cast<std::size_t>(index)] += 0.7f * (1.0f - static_cast<float>(index) / tick) * noise.Next();
    }
    FadeEnds(samples, 0.002);
    Normalise(samples, 0.85f);
    return samples;
}

// A swing through empty air: noise whose brightness rises and falls.
std::vector<float> Miss() {
    std::vector<float> samples(static_cast<std::size_t>(Samples(0.3)));
    Noise noise(0xA1Au);
    LowPass air(400.0);
    const double count = static_cast<double>(samples.size());
    for (std::size_t index = 0; index < samples.size(); ++index) {
        const double t = static_cast<double>(index) / count;
        const double swell = std::sin(kPi * t);
        if (index % 32 == 0) air.Cutoff(300.0 + 2200.0 * swell * swell);
        samples[index] = static_cast<float>(swell) * air(noise.Next());
    }
    FadeEnds(samples, 0.004);
    Normalise(samples, 0.6f);
    return samples;
}

// The last point of health: three falling notes, the last one sinking away.
std::vector<float> Death() {
    struct Step {
        int fromMidi;
        int toMidi;
        double seconds;
    };
    constexpr Step kSteps[] = {{64, 64, 0.22}, {60, 60, 0.22}, {57, 50, 0.9}};
    std::vector<float> samples;
    const SineTable& sine = Sine();
    LowPass tone(1800.0);
    double phase = 0.0;
    for (const Step& step : kSteps) {
        const int length = Samples(step.seconds);
        const double from = MidiFrequency(step.fromMidi);
        const double to = MidiFrequency(step.toMidi);
        const float decay = DecayFactor(step.seconds * 0.6);
        float envelope = 1.0f;
        for (int index = 0; index < length; ++index) {
            const double t = static_cast<double>(index) / length;
            phase += (from + (to - from) * t) / kSampleRate;
            const float attack = std::min(1.0f, static_cast<float>(index) / 200.0f);
            envelope *= decay;
            const float wave = 0.6f * Triangle(phase) + 0.25f * Pulse(phase, 0.5) + 0.15f * sine(phase * 0.5);
            samples.push_back(attack * envelope * tone(wave));
        }
    }
    FadeEnds(samples, 0.01);
    Normalise(samples, 0.85f);
    return samples;
}

// A gold piece: two bright bell notes, the second ringing on.
std::vector<float> Coin() {
    std::vector<float> samples(static_cast<std::size_t>(Samples(0.4)));
    const SineTable& sine = Sine();
    const int second = Samples(0.07);
    const double low = MidiFrequency(83) / kSampleRate;   // B
    const double high = MidiFrequency(88) / kSampleRate;  // E, a fourth above
    const float decay = DecayFactor(0.12);
    float envelope = 1.0f;
    for (int index = 0; index < static_cast<int>(samples.size()); ++index) {
        const bool upper = index >= second;
        const int local = upper ? index - second : index;
        if (local == 0) envelope = 1.0f;
        envelope *= decay;
        const double step = upper ? high : low;
        const double phase = step * local;
        samples[static_cast<std::size_t>(index)] =
            envelope * (sine(phase) + 0.3f * sine(phase * 2.0) + 0.12f * sine(phase * 3.01));
    }
    FadeEnds(samples, 0.002);
    Normalise(samples, 0.75f);
    return samples;
}

// A wooden button: a short tick and a tiny blip.
std::vector<float> Click() {
    std::vector<float> samples(static_cast<std::size_t>(Samples(0.05)));
    const SineTable& sine = Sine();
    Noise noise(0xC11Cu);
    const float decay = DecayFactor(0.01);
    float envelope = 1.0f;
    const int tick = Samples(0.002);
    for (int index = 0; index < static_cast<int>(samples.size()); ++index) {
        envelope *= decay;
        float sample = envelope * sine(1800.0 * index / kSampleRate);
        if (index < tick) sample += 0.5f * noise.Next();
        samples[static_cast<std::size_t>(index)] = sample;
    }
    FadeEnds(samples, 0.001);
    Normalise(samples, 0.6f);
    return samples;
}

// Each sound: its name, its length (known without making it) and its synthesiser.
struct Recipe {
    const char* name;
    int length;
    std::vector<float> (*make)();
    engine::AudioClip SoundClips::*clip;
};

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {"AttackHit", Samples(0.22), &AttackHit, &SoundClips::attackHit},
        {"ParryHit", Samples(0.5), &ParryHit, &SoundClips::parryHit},
        {"Miss", Samples(0.3), &Miss, &SoundClips::miss},
        {"Death", Samples(0.22) + Samples(0.22) + Samples(0.9), &Death, &SoundClips::death},
        {"Coin", Samples(0.4), &Coin, &SoundClips::coin},
        {"Click", Samples(0.05), &Click, &SoundClips::click},
        {"MenuMusic", Samples(TotalEighths(kMenuTune, std::size(kMenuTune)) * kMenuEighthSeconds), &MenuMusic,
         &SoundClips::menuMusic},
        {"GameMusic", Samples(TotalEighths(kGameTune, std::size(kGameTune)) * kGameEighthSeconds), &GameMusic,
         &SoundClips::gameMusic},
    };
    return recipes;
}

SoundClips UnmadeSoundClips() {
    SoundClips clips;
    for (const Recipe& recipe : Recipes()) {
        engine::AudioClip& clip = clips.*recipe.clip;
        clip.name = recipe.name;
        clip.sampleRate = kSampleRate;
        clip.length = static_cast<std::size_t>(recipe.length);
        clip.synthesise = recipe.make;
    }
    return clips;
}

}  // namespace

SoundClips SynthesiseSoundClips() {
    SoundClips clips = UnmadeSoundClips();
    for (const Recipe& recipe : Recipes()) {
        engine::AudioClip& clip = clips.*recipe.clip;
        clip.samples = clip.synthesise();
    }
    return clips;
}

const SoundClips& GameSoundClips() {
    static const SoundClips clips = UnmadeSoundClips();
    return clips;
}

const engine::AudioClip* SoundClip(std::string_view name) {
    const SoundClips& clips = GameSoundClips();
    for (const engine::AudioClip* clip : {&clips.attackHit, &clips.parryHit, &clips.miss, &clips.death, &clips.coin,
                                          &clips.click, &clips.menuMusic, &clips.gameMusic}) {
        if (clip->name == name) return clip;
    }
    return nullptr;
}

std::vector<game::Sound> MainMenuSoundTable() {
    struct Entry {
        const char* name;
        float volume;
        bool loop;
    };
    constexpr Entry kEntries[] = {
        {"AttackHit", 0.8f, false}, {"ParryHit", 0.8f, false}, {"Miss", 0.6f, false},      {"Death", 0.9f, false},
        {"Coin", 0.7f, false},      {"Click", 0.6f, false},    {"MenuMusic", 0.45f, true}, {"GameMusic", 0.45f, true},
    };
    std::vector<game::Sound> table;
    table.reserve(std::size(kEntries));
    for (const Entry& entry : kEntries) {
        // The two tunes are the looping entries.
        table.push_back({entry.name, SoundClip(entry.name), entry.volume, 1.0f, entry.loop, nullptr, entry.loop});
    }
    return table;
}

}  // namespace content
