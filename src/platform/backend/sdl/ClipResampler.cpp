/*
 * Steps through the input at a fixed fractional stride and blends the two samples around each
 * position, leaving the output empty when there is no input or a rate is not positive.
 */
#include "platform/backend/sdl/ClipResampler.h"

#include <cmath>
#include <cstddef>

namespace backend {

void ClipResampler::Resample(const std::vector<float>& input, int inputRate, int outputRate, float pitch,
                             std::vector<float>& output) {
    output.clear();
    if (input.empty() || inputRate <= 0 || outputRate <= 0) return;
    // Written as a negation so that a NaN pitch becomes 1 too.
    if (!(pitch > 0.0f)) pitch = 1.0f;
    // How far into the input each output sample moves.
    const double step = static_cast<double>(inputRate) * pitch / outputRate;
    const std::size_t last = input.size() - 1;
    // Five samples at step 1.5 give floor(4 / 1.5) + 1 = 3 outputs, at 0, 1.5 and 3.
    const auto count = static_cast<std::size_t>(std::floor(static_cast<double>(last) / step)) + 1;
    output.resize(count);
    for (std::size_t index = 0; index < count; ++index) {
        const double position = static_cast<double>(index) * step;
        const auto before = static_cast<std::size_t>(position);
        // The last sample has no right-hand neighbour to blend with.
        if (before >= last) {
            output[index] = input[last];
            continue;
        }
        const auto fraction = static_cast<float>(position - static_cast<double>(before));
        output[index] = input[before] + (input[before + 1] - input[before]) * fraction;
    }
}

}  // namespace backend
