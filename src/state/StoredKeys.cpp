#include "state/StoredKeys.h"

#include "store/Catalogue.h"

namespace game::StoredKeys {

std::string CharacterOwnedKey(int number) { return "character" + std::to_string(number) + "_Owned"; }

std::string WeaponOwnedKey(int number) { return "weapon" + std::to_string(number) + "_Owned"; }

std::vector<std::string> EveryKey() {
    std::vector<std::string> keys{
        kGold,                kActiveCharacterNumber, kActiveWeaponNumber,  kHighScore,           kEpicHighScore,
        kTutorialMarkersOn,   kTutorialComplete,      kGamesPlayed,         kTotalSkeletonKilled, kTotalShieldKilled,
        kTotalSquidKilled,    kTotalGhoulKilled,      kConsentAsked,        kPersonalAds,         kRubyTaskComplete,
        kMonkeyTaskComplete,  kRogueTaskComplete,     kMimicTaskComplete,   kMermaidTaskComplete, kDeadbonesTaskComplete,
        kPoseidonTaskComplete, kScore,
    };
    for (int number = 1; number < Catalogue::kCharacterCount; ++number) keys.push_back(CharacterOwnedKey(number));
    for (int number = 1; number < Catalogue::kWeaponCount; ++number) keys.push_back(WeaponOwnedKey(number));
    return keys;
}

}  // namespace game::StoredKeys
