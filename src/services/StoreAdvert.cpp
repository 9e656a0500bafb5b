#include "services/StoreAdvert.h"

#include "platform/adverts/RewardedVideo.h"
#include "platform/engine/GameObject.h"
#include "services/AdScript.h"

namespace game {

bool ShowStoreRewardVideo(engine::GameObject* adScript) {
    AdScript* adverts = adScript != nullptr ? adScript->Get<AdScript>() : nullptr;
    // Before its first frame the glue has no service yet, so no video either.
    if (adverts == nullptr || adverts->rewardVideoAd == nullptr) return false;
    const bool loaded = adverts->rewardVideoAd->IsLoaded();
    adverts->Display_Reward_Video();
    return loaded;
}

}  // namespace game
