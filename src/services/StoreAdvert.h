#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The store's one call into the advert glue carried by `adScript` (its
// `showRewardVideo`, set by the main menu's content): show the store's
// rewarded video (its 50 gold arrive later, with the reward). Returns whether a
// video was loaded and shown, so the store can say when there was none.
bool ShowStoreRewardVideo(engine::GameObject* adScript);

}  // namespace game
