#include "presentation/Clouds.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/OwnAxisMove.h"
#include "platform/engine/World.h"

namespace game {

void Clouds::OnFrame() {
    engine::GameObject& cloud = gameObject();
    MoveAlongOwnAxis(cloud, {1.0f, 0.0f}, -moveSpeed * world().DeltaTime());
    // Whatever height the cloud drifted at, it comes back at the wrap height.
    if (cloud.localPosition.x <= endPos) cloud.localPosition = kWrapPosition;
}

}  // namespace game
