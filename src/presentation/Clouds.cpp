#include "presentation/Clouds.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/OwnAxisMove.h"
#include "platform/engine/World.h"

namespace game {

Clouds::Turn Clouds::TurnOf(const engine::GameObject& cloud) {
    using engine::BitsOf;
    const engine::GameObject* group = cloud.parent();
    return {{BitsOf(cloud.localRotation), BitsOf(cloud.localScale.x), BitsOf(cloud.localScale.y),
             group != nullptr ? BitsOf(group->localRotation) : 0u, group != nullptr ? BitsOf(group->localScale.x) : 0u,
             group != nullptr ? BitsOf(group->localScale.y) : 0u},
            group};
}

void Clouds::OnFrame() {
    engine::GameObject& cloud = gameObject();
    const float distance = -moveSpeed * world().DeltaTime();
    const engine::GameObject* group = cloud.parent();
    if (group == nullptr || group->parent() != nullptr) {
        MoveAlongOwnAxis(cloud, {1.0f, 0.0f}, distance);
    } else {
        // The same steps as a move along the cloud's own axis, with the direction and
        // the group's inverse kept (a matrix's turning part does not depend on where
        // it stands).
        const Turn turn = TurnOf(cloud);
        if (!turnKept_ || turn != keptTurn_) {
            worldAxis_ = cloud.WorldMatrix().ApplyToVector({1.0f, 0.0f}).Normalized();
            fromWorld_ = group->WorldMatrix().Inverse();
            keptTurn_ = turn;
            turnKept_ = true;
        }
        cloud.localPosition += fromWorld_.ApplyToVector(worldAxis_ * distance);
    }
    // Whatever height the cloud drifted at, it comes back at the wrap height.
    if (cloud.localPosition.x <= endPos) cloud.localPosition = kWrapPosition;
}

}  // namespace game
