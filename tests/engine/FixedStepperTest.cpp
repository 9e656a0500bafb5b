/*
 * Feeds rows of real frame times to one fixed stepper per row and compares the steps due after
 * each frame, so time left over from one frame counts towards the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Time.h"
#include "support/NamedRows.h"

namespace {

using testsupport::PrintTo;

struct StepRow {
    const char* name;
    std::vector<double> frames;  // real seconds of each frame
    std::vector<int> steps;      // fixed steps each frame runs
};

class FixedStepperRows : public ::testing::TestWithParam<StepRow> {};

TEST_P(FixedStepperRows, RunsTheStepsThatTheRealTimeCovers) {
    engine::FixedStepper stepper;
    std::vector<int> steps;
    // The 6 caps the steps of one frame: a stall of 1.0 s gives 6 and the normal frame after it 1,
    // so the excess is dropped.
    for (const double seconds : GetParam().frames) steps.push_back(stepper.StepsDue(seconds, 6));
    EXPECT_EQ(steps, GetParam().steps);
}

constexpr double kStep = engine::FixedStepper::kStep;

INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStepperRows,
    ::testing::Values(
        StepRow{"one_step_a_frame", {kStep, kStep, kStep, kStep}, {1, 1, 1, 1}},
        StepRow{"a_fast_display_steps_every_other_frame", {kStep / 2, kStep / 2, kStep / 2, kStep / 2}, {0, 1, 0, 1}},
        StepRow{"a_slow_frame_catches_up", {kStep, 3 * kStep, kStep}, {1, 3, 1}},
        StepRow{"a_stall_slows_the_game_instead", {1.0, kStep}, {6, 1}},
        StepRow{"jitter_keeps_one_step_a_frame", {0.0166, 0.0168, 0.0166, 0.0167}, {1, 1, 1, 1}},
        StepRow{"frames_a_little_early_step_and_pay_it_back",
                {0.8 * kStep, 0.8 * kStep, 0.8 * kStep, 0.8 * kStep, 0.8 * kStep},
                {1, 0, 1, 1, 1}},
        StepRow{"a_frame_well_early_waits_for_the_next", {kStep, 0.7 * kStep, 1.3 * kStep}, {1, 0, 2}},
        StepRow{"a_frame_a_little_late_does_not_step_twice", {kStep, 1.7 * kStep, 0.3 * kStep}, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
