#pragma once

#include <vector>

namespace backend {

// Turns a clip's samples into the samples the output plays, at the output's rate
// and at a pitch: pitch 2 plays twice as fast (an octave up, half as long), as a
// tape would. Linear interpolation between neighbouring samples is plenty for the
// game's synthesised sounds.
class ClipResampler final {
public:
    // `pitch` ≤ 0 is taken as 1. The last input sample is the last one played.
    static void Resample(const std::vector<float>& input, int inputRate, int outputRate, float pitch,
                         std::vector<float>& output);
};

}  // namespace backend
