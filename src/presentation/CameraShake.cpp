#include "presentation/CameraShake.h"

#include <array>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/OwnAxisMove.h"
#include "state/GameManager.h"

namespace game {

namespace {

// A band of scores and the four amplitudes its shake bounces through; the later
// steps are the first × 3/8, 1/4 and 1/8. Low scores shake less.
struct ShakeBand {
    int lowestScore;
    int highestScore;
    std::array<float, 4> steps;

    bool Holds(int score) const { return score >= lowestScore && score <= highestScore; }
};

constexpr int kNoLimit = std::numeric_limits<int>::max();

// Tested from the highest band down, each against the score as it stands then.
constexpr std::array<ShakeBand, 5> kBands{{
    {40, kNoLimit, {0.1f, 0.0375f, 0.025f, 0.0125f}},
    {30, 39, {0.08f, 0.03f, 0.02f, 0.01f}},
    {20, 29, {0.06666667f, 0.025f, 0.016666668f, 0.008333334f}},
    {10, 19, {0.057142857f, 0.021428572f, 0.014285714f, 0.007142857f}},
    {0, 9, {0.05f, 0.01875f, 0.0125f, 0.00625f}},
}};

constexpr double kStepSeconds = 0.05;
constexpr engine::Vec2 kOwnVertical{0.0f, 1.0f};

int CurrentScore() { return GameManager::Instance != nullptr ? GameManager::Instance->score : 0; }

// With reduced motion the shake keeps its steps and their timing but moves nothing,
// so that a run goes exactly as it would with the view shaking.
float Amplitude() {
    return GameManager::Instance != nullptr && GameManager::Instance->settings.reduceMotion ? 0.0f : 1.0f;
}

}  // namespace

engine::Sequence CameraShake::CamShake() {
    engine::GameObject& camera = gameObject();
    for (const ShakeBand& band : kBands) {
        if (!band.Holds(CurrentScore())) continue;
        const float amplitude = Amplitude();
        for (const float bandStep : band.steps) {
            const float step = bandStep * amplitude;
            MoveAlongOwnAxis(camera, kOwnVertical, step);
            co_await engine::WaitRealSeconds(kStepSeconds);
            MoveAlongOwnAxis(camera, kOwnVertical, -step);
            co_await engine::WaitRealSeconds(kStepSeconds);
        }
    }
}

}  // namespace game
