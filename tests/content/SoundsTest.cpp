/*
 * Checks the game's synthesised sound clips by their samples, with no audio device. Measure boils
 * a clip down to its peak, its loudness and whether its numbers are finite, and the first test
 * holds these against a table of expected lengths while matching the sound table row by row. The
 * other tests look at the places where a listener would hear a fault: the seam of a loop and the
 * two ends of a one-shot. The last one compares freshly synthesised clips with the set the game
 * keeps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Sounds.h"

namespace {

struct Shape {
    float peak = 0.0f;
    double rms = 0.0;
    bool finite = true;
};

// Samples of 0.6 and -0.8 give a peak of 0.8 and an rms of about 0.71, the root of (0.36 + 0.64) /
// 2.
Shape Measure(const engine::AudioClip& clip) {
    Shape shape;
    double sum = 0.0;
    const std::vector<float> samples = clip.MakeSamples();
    for (const float sample : samples) {
        // Needs a flag of its own: std::max keeps the old peak when it is compared with a NaN, so
        // the peak alone would not show one.
        if (!std::isfinite(sample)) shape.finite = false;
        shape.peak = std::max(shape.peak, std::abs(sample));
        sum += static_cast<double>(sample) * sample;
    }
    // An empty clip counts as silent, which avoids dividing zero by zero.
    shape.rms = samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
    return shape;
}

TEST(SoundClips, EveryNameHasAnAudibleClipOfASensibleLength) {
    struct Case {
        const char* name;
        double shortest;
        double longest;
        bool loops;
    };
    // Listed in the order of the sound table, because the loop uses one index for both.
    const Case cases[] = {
        {"AttackHit", 0.1, 0.5, false}, {"ParryHit", 0.2, 0.8, false},  {"Miss", 0.1, 0.5, false},
        {"Death", 0.6, 2.0, false},     {"Coin", 0.2, 0.8, false},      {"Click", 0.02, 0.1, false},
        {"MenuMusic", 4.0, 15.0, true}, {"GameMusic", 4.0, 15.0, true},
    };
    const auto table = content::MainMenuSoundTable();
    // Stops the test on a mismatch, so that table[index] below stays in range.
    ASSERT_EQ(table.size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& row = cases[index];
        SCOPED_TRACE(row.name);
        const engine::AudioClip* clip = content::SoundClip(row.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, row.name);
        EXPECT_GE(clip->Seconds(), row.shortest);
        EXPECT_LE(clip->Seconds(), row.longest);
        const Shape shape = Measure(*clip);
        EXPECT_TRUE(shape.finite);
        EXPECT_LE(shape.peak, 1.0f) << "would clip";
        EXPECT_GE(shape.peak, 0.3f) << "too quiet to hear";
        EXPECT_GE(shape.rms, 0.02) << "mostly silence";

        const game::Sound& entry = table[index];
        EXPECT_EQ(entry.name, row.name);
        // The table points at the same clip object that the lookup by name returns.
        EXPECT_EQ(entry.clip, clip);
        EXPECT_EQ(entry.loop, row.loops);
        EXPECT_GT(entry.volume, 0.0f);
        EXPECT_LE(entry.volume, 1.0f);
        EXPECT_EQ(entry.pitch, 1.0f);
        EXPECT_EQ(entry.source, nullptr);
    }
    // A name without a clip gives null, so callers can tell it from a silent clip.
    EXPECT_EQ(content::SoundClip("Cannon"), nullptr);
}

TEST(SoundClips, MusicLoopsJoinWithoutAClick) {
    for (const char* name : {"MenuMusic", "GameMusic"}) {
        SCOPED_TRACE(name);
        const std::vector<float> samples = content::SoundClip(name)->MakeSamples();
        ASSERT_GT(samples.size(), 2u);
        // Across the seam the wave moves no more than it does between neighbouring
        // samples anywhere inside the loop.
        float largestStep = 0.0f;
        for (std::size_t index = 1; index < samples.size(); ++index) {
            // Samples 0, 0.3, 0.5, 0.2 have a largest step of 0.3. Their seam, from 0.2 back to 0,
            // moves 0.2 and passes.
            largestStep = std::max(largestStep, std::abs(samples[index] - samples[index - 1]));
        }
        EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep);
    }
}

TEST(SoundClips, OneShotsStartAndEndQuietly) {
    for (const char* name : {"AttackHit", "ParryHit", "Miss", "Death", "Coin", "Click"}) {
        SCOPED_TRACE(name);
        const std::vector<float> samples = content::SoundClip(name)->MakeSamples();
        ASSERT_FALSE(samples.empty());
        // A one-shot begins from silence and ends in it, so a large first or last sample would be
        // a jump, heard as a click.
        EXPECT_LE(std::abs(samples.front()), 0.01f);
        EXPECT_LE(std::abs(samples.back()), 0.01f);
    }
}

TEST(SoundClips, TheSameSamplesEveryTimeAndAsLongAsTheClipSaidBeforeTheyWereMade) {
    const content::SoundClips again = content::SynthesiseSoundClips();
    const content::SoundClips& kept = content::GameSoundClips();
    // Pointers to members pick the same clip out of both sets, so each is compared with its own
    // counterpart.
    for (const auto member :
         {&content::SoundClips::attackHit, &content::SoundClips::parryHit, &content::SoundClips::miss,
          &content::SoundClips::death, &content::SoundClips::coin, &content::SoundClips::click,
          &content::SoundClips::menuMusic, &content::SoundClips::gameMusic}) {
        const engine::AudioClip& made = again.*member;
        const engine::AudioClip& unmade = kept.*member;
        SCOPED_TRACE(unmade.name);
        EXPECT_TRUE(unmade.samples.empty()) << "the game's clips are made only by a device that plays them";
        EXPECT_EQ(unmade.Length(), made.samples.size()) << "a silent run times the clip by its length";
        // The floats must match exactly, so the synthesis may not depend on the time, on unseeded
        // random numbers or on what was made before.
        EXPECT_EQ(unmade.MakeSamples(), made.samples);
    }
}

}  // namespace
