/*
 * Gathers the names of the saved values in one list, from the fixed keys, the numbered item keys
 * and the daily voyage's slot keys, and tells whether a name is among them. The list is built on
 * the first call of All and shared from then on. A key left out of it is unknown to IsKnown, so a
 * new stored value needs an entry here.
 */
#include "state/StoredKeys.h"

#include "state/Catalogue.h"
#include "state/DailyVoyage.h"

namespace game::StoredKeys {

std::string CharacterOwnedKey(int number) { return "character" + std::to_string(number) + "_Owned"; }

std::string WeaponOwnedKey(int number) { return "weapon" + std::to_string(number) + "_Owned"; }

const std::vector<std::string>& All() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all = {kGold,
                                        kActiveCharacterNumber,
                                        kActiveWeaponNumber,
                                        kHighScore,
                                        kEpicHighScore,
                                        kTutorialMarkersOn,
                                        kTutorialComplete,
                                        kGamesPlayed,
                                        kTotalSkeletonKilled,
                                        kTotalShieldKilled,
                                        kTotalSquidKilled,
                                        kTotalGhoulKilled,
                                        kConsentAsked,
                                        kPersonalAds,
                                        kRubyTaskComplete,
                                        kRogueTaskComplete,
                                        kMimicTaskComplete,
                                        kMermaidTaskComplete,
                                        kDeadbonesTaskComplete,
                                        kPoseidonTaskComplete,
                                        kMonkeyTaskComplete};
        // Item 0, the one a bad equipped number falls back to, gets no owned key in the list; the
        // first is character1_Owned.
        for (int number = 1; number < Catalogue::kCharacterCount; ++number) all.push_back(CharacterOwnedKey(number));
        for (int number = 1; number < Catalogue::kWeaponCount; ++number) all.push_back(WeaponOwnedKey(number));
        all.push_back(kScore);
        for (const char* setting : {kMusicVolume, kEffectsVolume, kReduceMotion, kLargerText, kAttackKey, kParryKey,
                                    kPauseKey, kAttackButton, kParryButton, kPauseButton}) {
            all.push_back(setting);
        }
        // AllKeys returns a fresh vector, so its 120 strings (30 slots of 4 keys) can be moved
        // out.
        for (std::string& key : DailyVoyage::AllKeys()) all.push_back(std::move(key));
        return all;
    }();
    return keys;
}

// Compares whole names, case included: daily30_Best is known, daily31_Best is not.
bool IsKnown(std::string_view key) {
    for (const std::string& known : All()) {
        if (known == key) return true;
    }
    return false;
}

}  // namespace game::StoredKeys
