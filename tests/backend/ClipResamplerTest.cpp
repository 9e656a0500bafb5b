/*
 * Checks the conversion of a clip to the output rate and pitch, first sample by sample on short
 * clips and then by length on a whole second of sound. The expected values follow from reading the
 * input in steps of input rate / output rate * pitch, and blending neighbours where a step falls
 * between two samples.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/sdl/ClipResampler.h"

namespace {

TEST(ClipResampler, PlaysTheClipAtTheOutputRateAndPitch) {
    struct Case {
        const char* name;
        std::vector<float> input;
        int inputRate;
        int outputRate;
        float pitch;
        std::vector<float> expected;
    };
    const std::vector<float> ramp{0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    // At half pitch the step is 0.5, so {0, 1, -1} is read at 0, 0.5, 1, 1.5 and 2, which gives 0,
    // 0.5, 1, 0, -1. At double pitch the ramp is read at 0, 2 and 4. Half the rate with double the
    // pitch is a step of 1 again, so the clip comes out unchanged.
    const Case cases[] = {
        {"same rate, same pitch: unchanged", ramp, 44100, 44100, 1.0f, ramp},
        {"an octave up skips every other sample", ramp, 44100, 44100, 2.0f, {0.0f, 0.5f, 1.0f}},
        {"an octave down interpolates between samples",
         {0.0f, 1.0f, -1.0f},
         44100,
         44100,
         0.5f,
         {0.0f, 0.5f, 1.0f, 0.0f, -1.0f}},
        {"a slower clip is stretched to the output rate",
         {0.0f, 1.0f, -1.0f},
         22050,
         44100,
         1.0f,
         {0.0f, 0.5f, 1.0f, 0.0f, -1.0f}},
        {"rate and pitch combine", ramp, 22050, 44100, 2.0f, ramp},
        {"a faster clip is thinned to the output rate", ramp, 48000, 24000, 1.0f, {0.0f, 0.5f, 1.0f}},
        {"a pitch of zero plays as recorded", ramp, 44100, 44100, 0.0f, ramp},
        {"a negative pitch plays as recorded", ramp, 44100, 44100, -3.0f, ramp},
        {"one sample stays one sample", {0.5f}, 44100, 44100, 0.5f, {0.5f}},
        {"an empty clip stays empty", {}, 44100, 44100, 1.0f, {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<float> output{9.0f};  // stale content must not survive
        backend::ClipResampler::Resample(testCase.input, testCase.inputRate, testCase.outputRate, testCase.pitch,
                                         output);
        // Stops at a wrong length, since the loop below indexes both vectors by the size of the
        // output.
        ASSERT_EQ(output.size(), testCase.expected.size());
        for (std::size_t index = 0; index < output.size(); ++index) {
            EXPECT_NEAR(output[index], testCase.expected[index], 1e-6f) << "sample " << index;
        }
    }
}

TEST(ClipResampler, KeepsTheClipsDurationOverPitch) {
    // A second of sound at pitch p lasts 1/p seconds at the output rate.
    const std::vector<float> second(44100, 0.25f);
    for (const float pitch : {0.5f, 0.8f, 1.0f, 1.25f, 3.0f}) {
        std::vector<float> output;
        backend::ClipResampler::Resample(second, 44100, 48000, pitch, output);
        // Pitch 0.5 should give 48000 / 0.5 = 96000 samples. The margin of 2 is needed because
        // reading ends on the last input sample: in the cases above, three samples at half pitch
        // give five and not six.
        EXPECT_NEAR(static_cast<double>(output.size()), 48000.0 / pitch, 2.0) << "pitch " << pitch;
    }
}

}  // namespace
