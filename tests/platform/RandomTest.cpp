/*
 * Pins down the random generator: equal seeds give equal streams, the raw stream matches recorded
 * numbers, and Range draws evenly from a half-open range, whatever its width or sign. Every
 * generator here has a fixed seed, so the statistical checks give the same result on each run
 * instead of failing now and then.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/Random.h"
#include "support/NamedRows.h"

namespace {

using testsupport::PrintTo;

using platform::Random;

std::vector<int> Draws(std::uint64_t seed, int count, int minInclusive, int maxExclusive) {
    Random random(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) draws.push_back(random.Range(minInclusive, maxExclusive));
    return draws;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    EXPECT_EQ(Draws(42, 1000, 0, 1000), Draws(42, 1000, 0, 1000));
    EXPECT_NE(Draws(42, 1000, 0, 1000), Draws(43, 1000, 0, 1000));
}

TEST(RandomTest, StreamIsFixedAcrossBuilds) {
    // Recorded runs replay only if every compiler draws the same numbers.
    Random random(1);
    const std::vector<std::uint64_t> expected = {
        0xB3F2AF6D0FC710C5ull,
        0x853B559647364CEAull,
        0x92F89756082A4514ull,
    };
    for (std::uint64_t value : expected) EXPECT_EQ(random.Next(), value);
}

struct Bounds {
    const char* name;
    int minInclusive;
    int maxExclusive;
};

class RandomBoundsTest : public ::testing::TestWithParam<Bounds> {};

TEST_P(RandomBoundsTest, DrawsStayInTheHalfOpenRange) {
    const Bounds& bounds = GetParam();
    Random random(7);
    std::map<int, int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int value = random.Range(bounds.minInclusive, bounds.maxExclusive);
        ASSERT_GE(value, bounds.minInclusive);
        ASSERT_LT(value, bounds.maxExclusive);
        ++seen[value];
    }
    // Widened before subtracting, since INT_MAX - INT_MIN is 4294967295 and overflows an int.
    const long long span = static_cast<long long>(bounds.maxExclusive) - bounds.minInclusive;
    if (span <= 20) {
        // The draws are already known to lie in the range, so as many distinct values as the span
        // means none is missing: -3 to 4 must give 7.
        EXPECT_EQ(static_cast<long long>(seen.size()), span) << "every value of a small range turns up";
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomBoundsTest,
                         ::testing::Values(Bounds{"ZeroToOne", 0, 1}, Bounds{"ZeroToTwo", 0, 2},
                                           Bounds{"Negative", -5, -2}, Bounds{"AcrossZero", -3, 4},
                                           Bounds{"Whole", INT_MIN, INT_MAX}, Bounds{"Lowest", INT_MIN, INT_MIN + 1},
                                           Bounds{"Highest", INT_MAX - 1, INT_MAX}, Bounds{"Large", 0, 2000000000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RandomTest, EmptyOrReversedRangeGivesItsMinimum) {
    Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    // A reversed range counts as empty: the first argument comes back, not the smaller one.
    EXPECT_EQ(random.Range(10, 3), 10);
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, SmallRangeIsRoughlyUniform) {
    Random random(2024);
    constexpr int kSides = 6;
    constexpr int kDraws = 60000;
    int counts[kSides] = {};
    for (int i = 0; i < kDraws; ++i) ++counts[random.Range(0, kSides)];
    for (int side = 0; side < kSides; ++side) {
        // Each side is due 60000 / 6 = 10000 draws and may be off by a twentieth, 500, which is
        // more than five standard deviations (about 91 each).
        EXPECT_NEAR(counts[side], kDraws / kSides, kDraws / kSides / 20) << "value " << side;
    }
}

TEST(RandomTest, WideRangeHasNoModuloBias) {
    // A span of three quarters of 2^32: taking 32 bits modulo the span would put half
    // of all draws in its first third.
    Random random(99);
    constexpr int kDraws = 100000;
    // The range runs from -2^31 to 2^30, a span of 3 * 2^30, so its first third ends at -2^30.
    const long long firstThirdEnd = static_cast<long long>(INT_MIN) + (1ll << 30);
    int inFirstThird = 0;
    for (int i = 0; i < kDraws; ++i) inFirstThird += random.Range(INT_MIN, 1 << 30) < firstThirdEnd;
    // An even draw gives about 0.333 and the modulo shortcut about 0.5, so a tolerance of 0.01
    // tells them apart.
    EXPECT_NEAR(inFirstThird / static_cast<double>(kDraws), 1.0 / 3.0, 0.01);
}

}  // namespace
