/*
 * Guards the texts under which progress is saved. One test pins the exact spelling of the numbered
 * owned keys, since a changed spelling would no longer find values saved earlier. The other puts
 * the fixed and the numbered keys into one set to show that no two are equal.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "state/StoredKeys.h"

namespace {

namespace keys = game::StoredKeys;

// Covers the first and last number of each list, and 9 and 10 for weapons, where the number grows
// to two digits without any padding.
TEST(StoredKeys, OwnedKeysAreBuiltFromTheCatalogueNumber) {
    struct Case {
        std::string key;
        const char* expected;
    };
    const Case cases[] = {
        {keys::CharacterOwnedKey(1), "character1_Owned"}, {keys::CharacterOwnedKey(7), "character7_Owned"},
        {keys::WeaponOwnedKey(1), "weapon1_Owned"},       {keys::WeaponOwnedKey(9), "weapon9_Owned"},
        {keys::WeaponOwnedKey(10), "weapon10_Owned"},     {keys::WeaponOwnedKey(18), "weapon18_Owned"},
    };
    for (const Case& row : cases) EXPECT_EQ(row.key, row.expected);
}

TEST(StoredKeys, EveryKeyTextIsDistinct) {
    // Two quantities sharing a key would overwrite each other's saved value.
    std::set<std::string> seen;
    // Kept by hand: a new key constant is checked only once it is added here.
    const char* const fixed[] = {
        keys::kGold,
        keys::kActiveCharacterNumber,
        keys::kActiveWeaponNumber,
        keys::kHighScore,
        keys::kEpicHighScore,
        keys::kTutorialMarkersOn,
        keys::kTutorialComplete,
        keys::kGamesPlayed,
        keys::kTotalSkeletonKilled,
        keys::kTotalShieldKilled,
        keys::kTotalSquidKilled,
        keys::kTotalGhoulKilled,
        keys::kConsentAsked,
        keys::kPersonalAds,
        keys::kRubyTaskComplete,
        keys::kMonkeyTaskComplete,
        keys::kRogueTaskComplete,
        keys::kMimicTaskComplete,
        keys::kMermaidTaskComplete,
        keys::kDeadbonesTaskComplete,
        keys::kPoseidonTaskComplete,
        keys::kScore,
    };
    // The set holds std::string, so texts are compared and not addresses; insert reports false in
    // second when the text is already there.
    for (const char* key : fixed) EXPECT_TRUE(seen.insert(key).second) << key;
    // Numbering starts at 1, and both loops share the set with the fixed keys, so a clash between
    // the groups is caught too.
    for (int number = 1; number <= 7; ++number) EXPECT_TRUE(seen.insert(keys::CharacterOwnedKey(number)).second);
    for (int number = 1; number <= 18; ++number) EXPECT_TRUE(seen.insert(keys::WeaponOwnedKey(number)).second);
}

}  // namespace
