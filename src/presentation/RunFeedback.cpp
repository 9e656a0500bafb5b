#include "presentation/RunFeedback.h"

#include <algorithm>

#include "combat/PlayerSide.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "presentation/CameraShake.h"
#include "state/GameManager.h"

namespace game {

namespace {
constexpr double kFlashSeconds = 0.08;
constexpr int kFlashes = 2;
// With reduced motion the heart just emptied swells this much for the flash's time
// instead, once: a calm cue in place of a flashing one.
constexpr float kHeartPulse = 1.3f;

bool ReducedMotion() { return GameManager::Instance != nullptr && GameManager::Instance->settings.reduceMotion; }

// Every sprite under the character follows the character's own: the death flash
// hides the body and its sword together.
void FollowBody(engine::GameObject& object, const engine::Sprite& body) {
    // Children without a sprite are descended into as well, so a sprite nested below a plain
    // object is still tied to the body.
    for (std::size_t index = 0; index < object.ChildCount(); ++index) {
        engine::GameObject& child = object.Child(index);
        if (auto* sprite = child.Get<engine::Sprite>()) sprite->visibleWith = &body;
        FollowBody(child, body);
    }
}
}  // namespace

void RunFeedback::OnFirstEnable() {
    character_ = world().FindWithTag("Player");
    if (character_ == nullptr) return;
    if (const auto* body = character_->Get<engine::Sprite>()) FollowBody(*character_, *body);
}

void RunFeedback::OnFrame() {
    if (controller == nullptr) return;
    const int health = controller->health;
    for (int index = 0; index < kHearts; ++index) {
        engine::Image* heart = hearts[static_cast<std::size_t>(index)];
        if (heart == nullptr) continue;
        heart->recipe = index < health ? fullHeart : emptyHeart;
        // Taking the larger value keeps health above fullHealth visible: with fullHealth 1 and
        // health 2, both hearts show as full.
        const bool shown = index < std::max(controller->fullHealth, health);
        if (heart->enabled() != shown) heart->SetEnabled(shown);
    }
    // The starting value of -1 means no health has been seen yet, so the first update is not taken
    // for a loss. Losing two points between updates starts one flash, not two.
    if (shownHealth_ >= 0 && health < shownHealth_) {
        StartSequence("Hurt", Hurt());
        if (cameraShake != nullptr) {
            if (auto* shake = cameraShake->Get<CameraShake>()) StartSequence("Shake", shake->CamShake());
        }
    }
    shownHealth_ = health;
}

engine::Sequence RunFeedback::Hurt() {
    // The same waits either way, so that the run's timed sequences are the same.
    const bool calm = ReducedMotion();
    engine::GameObject* lostHeart = nullptr;
    if (calm && controller != nullptr && controller->health >= 0 && controller->health < kHearts) {
        if (engine::Image* heart = hearts[static_cast<std::size_t>(controller->health)])
            lostHeart = &heart->gameObject();
    }
    const engine::Vec2 heartScale = lostHeart != nullptr ? lostHeart->localScale : engine::Vec2{};
    if (lostHeart != nullptr) lostHeart->localScale = heartScale * kHeartPulse;
    for (int flash = 0; flash < kFlashes; ++flash) {
        if (!calm) TintCharacter(1.0f);
        co_await engine::WaitRealSeconds(kFlashSeconds);
        if (!calm) TintCharacter(0.0f);
        co_await engine::WaitRealSeconds(kFlashSeconds);
    }
    if (lostHeart != nullptr) lostHeart->localScale = heartScale;
}

void RunFeedback::TintCharacter(float redness) {
    if (character_ == nullptr) return;
    // Redness 1 gives (1, 0.3, 0.3) and 0 gives white.
    const engine::Color tint{1.0f, 1.0f - 0.7f * redness, 1.0f - 0.7f * redness, 1.0f};
    if (auto* body = character_->Get<engine::Sprite>()) body->tint = tint;
}

}  // namespace game
