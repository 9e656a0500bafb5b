#include "presentation/RunFeedback.h"

#include <algorithm>

#include "combat/PlayerSide.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "presentation/CameraShake.h"

namespace game {

namespace {
constexpr double kFlashSeconds = 0.08;
constexpr int kFlashes = 2;

// Every sprite under the character follows the character's own: the death flash
// hides the body and its sword together.
void FollowBody(engine::GameObject& object, const engine::Sprite& body) {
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
        const bool shown = index < std::max(controller->fullHealth, health);
        if (heart->enabled() != shown) heart->SetEnabled(shown);
    }
    if (shownHealth_ >= 0 && health < shownHealth_) {
        StartSequence("Hurt", Hurt());
        if (cameraShake != nullptr) {
            if (auto* shake = cameraShake->Get<CameraShake>()) StartSequence("Shake", shake->CamShake());
        }
    }
    shownHealth_ = health;
}

engine::Sequence RunFeedback::Hurt() {
    for (int flash = 0; flash < kFlashes; ++flash) {
        TintCharacter(1.0f);
        co_await engine::WaitRealSeconds(kFlashSeconds);
        TintCharacter(0.0f);
        co_await engine::WaitRealSeconds(kFlashSeconds);
    }
}

void RunFeedback::TintCharacter(float redness) {
    if (character_ == nullptr) return;
    const engine::Color tint{1.0f, 1.0f - 0.7f * redness, 1.0f - 0.7f * redness, 1.0f};
    if (auto* body = character_->Get<engine::Sprite>()) body->tint = tint;
}

}  // namespace game
