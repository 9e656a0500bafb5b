#include "services/StoreAdvert.h"

namespace game {

// No advert service is wired into the game yet; until it is, no video is ever
// loaded, so there is nothing to show.
bool ShowStoreRewardVideo(engine::GameObject* /*adScript*/) { return false; }

}  // namespace game
