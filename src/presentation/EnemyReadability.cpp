#include "presentation/EnemyReadability.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"

namespace game {

namespace {
constexpr float kFarthest = 8.0f;  // world x beyond which every enemy shares the back row
constexpr float kDoneAlpha = 0.55f;

void CollectSprites(engine::GameObject& object, std::vector<engine::Sprite*>& out) {
    if (auto* sprite = object.Get<engine::Sprite>()) out.push_back(sprite);
    for (std::size_t index = 0; index < object.ChildCount(); ++index) CollectSprites(object.Child(index), out);
}

// The nearest whole number, halves away from zero, as std::lround gives it, without
// the library call every part of every enemy made each frame. Exact while the value
// is well inside an int, where the part after the point is exactly value - whole.
int RoundToNearest(float value) {
    constexpr float kExactBelow = 8388608.0f;  // 2^23
    if (!(std::fabs(value) < kExactBelow)) return static_cast<int>(std::lround(value));
    const int whole = static_cast<int>(value);
    const float rest = value - static_cast<float>(whole);
    return whole + (rest >= 0.5f ? 1 : 0) - (rest <= -0.5f ? 1 : 0);
}
}  // namespace

int EnemyReadability::OrderAt(float x, int templateOrder) const { return templateOrder + RowAt(x); }

int EnemyReadability::RowAt(float x) const {
    const float nearer = std::clamp(kFarthest - x, 0.0f, 2.0f * kFarthest);
    return RoundToNearest(nearer * static_cast<float>(orderPerUnit)) * 2;
}

void EnemyReadability::OnCreate() {
    engine::GameObject& self = gameObject();
    player_ = world().FindWithTag("Player");
    // The first child is the marker group; everything else is the body.
    std::vector<engine::Sprite*> sprites;
    if (auto* own = self.Get<engine::Sprite>()) sprites.push_back(own);
    for (std::size_t index = 0; index < self.ChildCount(); ++index) {
        if (index == 0) {
            markers_ = &self.Child(0);
            markersHome_ = markers_->localPosition;
            CollectSprites(*markers_, markerSprites_);
        } else {
            CollectSprites(self.Child(index), sprites);
        }
    }
    // The template order is saved because OnFrame overwrites the sprite's order; adding to the
    // current value would make it grow every frame.
    for (engine::Sprite* sprite : sprites) body_.push_back({sprite, sprite->order});
    if (!body_.empty()) {
        for (engine::Sprite* marker : markerSprites_) marker->visibleWith = body_.front().sprite;
    }
}

void EnemyReadability::OnEnable() {
    inView_ = gameObject().Position().x < ViewRight();
    SetDone(false);
}

inline float EnemyReadability::ViewRight() const {
    const engine::World& field = world();
    const engine::Camera* camera = field.MainCamera();
    if (camera == nullptr || field.screen().height <= 0) return kFarthest;
    return camera->gameObject().Position().x + camera->halfHeight * field.ScreenAspect();
}

void EnemyReadability::OnFrame() {
    const float x = gameObject().Position().x;
    // The row follows from x alone: an enemy standing still (winding up, struck, or
    // held up behind another) keeps it, and the parts' orders, which nothing else
    // writes, stay as they were set.
    if (const std::uint32_t bits = engine::BitsOf(x); !rowKept_ || bits != rowX_ || orderPerUnit != rowPerUnit_) {
        const int row = RowAt(x);
        for (const Part& part : body_) part.sprite->order = part.templateOrder + row;
        rowX_ = bits;
        rowPerUnit_ = orderPerUnit;
        rowKept_ = true;
    }

    const float viewRight = ViewRight();
    if (markers_ != nullptr && markers_->activeSelf()) {
        const float overhang = x + markersHome_.x + markerHalfWidth + edgeMargin - viewRight;
        markers_->localPosition.x = markersHome_.x - std::max(overhang, 0.0f);
    }
    if (!done_ && player_ != nullptr && x < player_->Position().x - donePast) SetDone(true);
    // Nothing hangs over the empty sea: the icons wait until the enemy's middle is
    // in view.
    const bool inView = x < viewRight;
    if (inView != inView_) {
        inView_ = inView;
        ShowMarkers();
    }
}

void EnemyReadability::ShowMarkers() {
    for (engine::Sprite* marker : markerSprites_) marker->SetVisible(!done_ && inView_);
}

void EnemyReadability::SetDone(bool done) {
    done_ = done;
    ShowMarkers();
    for (const Part& part : body_) part.sprite->tint.a = done ? kDoneAlpha : 1.0f;
}

}  // namespace game
