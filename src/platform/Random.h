#pragma once

#include <cstdint>

namespace platform {

// A seedable stream of random integers, the same sequence for the same seed on every
// compiler and platform (xoshiro256**, its state filled from its seed by splitmix64).
// Not for anything that needs to be unpredictable; for the game's rules and effects.
class Random final {
public:
    explicit Random(std::uint64_t seed);

    // A uniform draw from [minInclusive, maxExclusive), without modulo bias. An empty
    // or reversed range gives minInclusive, so a caller's degenerate range never hangs
    // or crashes a frame.
    int Range(int minInclusive, int maxExclusive);

    // The next raw 64 bits of the stream.
    std::uint64_t Next();

    // Where the stream stands, folded into 64 bits: two streams that drew differently
    // (from different seeds or a different number of draws) tell apart here.
    std::uint64_t Fingerprint() const;

private:
    std::uint64_t state_[4] = {};
};

}  // namespace platform
