/*
 * Pins down the catalogue of characters, weapons and shop texts: numbering, stored keys, prices,
 * task lines, task thresholds and valid ranges. The tests need neither a world nor a store; where
 * progress matters, a default GameManager serves as a plain set of counters. Several tests walk a
 * local table of cases and name the current row through SCOPED_TRACE. They index the catalogue by
 * number, so they lean on the rule, checked by the first test, that number and position agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "state/Catalogue.h"
#include "state/GameManager.h"
#include "state/StoredKeys.h"

namespace {

using game::Catalogue;
using game::GameManager;

// Entry 0 of both tables has a null owned key, so code that uses the key has to allow for that.
TEST(Catalogue, NumbersAreRackPositionsAndOwnedKeysFollowThem) {
    for (int number = 0; number < Catalogue::kCharacterCount; ++number) {
        const auto& character = Catalogue::characters[static_cast<std::size_t>(number)];
        SCOPED_TRACE(character.name);
        EXPECT_EQ(character.number, number);
        if (number == 0) {
            EXPECT_EQ(character.ownedKey, nullptr) << "the starting character is always owned";
            EXPECT_EQ(character.taskKey, nullptr);
        } else {
            ASSERT_NE(character.ownedKey, nullptr);
            EXPECT_EQ(character.ownedKey, game::StoredKeys::CharacterOwnedKey(number));
        }
    }
    for (int number = 0; number < Catalogue::kWeaponCount; ++number) {
        const auto& weapon = Catalogue::weapons[static_cast<std::size_t>(number)];
        SCOPED_TRACE(weapon.name);
        EXPECT_EQ(weapon.number, number);
        if (number == 0) {
            EXPECT_EQ(weapon.ownedKey, nullptr);
        } else {
            ASSERT_NE(weapon.ownedKey, nullptr);
            EXPECT_EQ(weapon.ownedKey, game::StoredKeys::WeaponOwnedKey(number));
        }
    }
    // The named constants have to follow their entries: if a row moves, its constant must change
    // too. In the tables of the tests below, the Banana is weapon 14 and the Monkey is character
    // 2.
    EXPECT_STREQ(Catalogue::weapons[Catalogue::kBananaWeapon].name, "Banana");
    EXPECT_STREQ(Catalogue::characters[Catalogue::kMonkeyCharacter].taskKey, "monkeyTaskComplete");
}

TEST(Catalogue, CharacterTasksKeysAndPrices) {
    struct Case {
        int number;
        const char* name;
        const char* taskKey;
        int fullPrice;
        int halfPrice;
    };
    // Character 0 has no row because it has no task key to compare; only its name is checked.
    const Case cases[] = {
        {1, "Ruby", "rubyTaskComplete", 500, 250},           {2, "Monkey", "monkeyTaskComplete", 500, 250},
        {3, "Rogue", "rogueTaskComplete", 1000, 500},        {4, "Mimic", "mimicTaskComplete", 1000, 500},
        {5, "Mermaid", "mermaidTaskComplete", 2000, 1000},   {6, "Deadbones", "deadbonesTaskComplete", 2000, 1000},
        {7, "Poseidon", "poseidonTaskComplete", 2000, 1000},
    };
    EXPECT_STREQ(Catalogue::characters[0].name, "Captain Gorvick");
    for (const Case& row : cases) {
        const auto& character = Catalogue::characters[static_cast<std::size_t>(row.number)];
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(character.name, row.name);
        EXPECT_STREQ(character.taskKey, row.taskKey);
        EXPECT_EQ(Catalogue::PriceOf(character, false), row.fullPrice);
        // Passing true halves the price, for example from 500 to 250 for entry 1.
        EXPECT_EQ(Catalogue::PriceOf(character, true), row.halfPrice);
    }
}

TEST(Catalogue, TaskLinesCountWhatIsStillMissing) {
    struct Case {
        const char* name;
        int number;
        // Lambdas without captures convert to this plain function pointer; each sets at most one
        // counter.
        void (*setUp)(GameManager&);
        // Decides between the two texts: the monkey's done row leaves the counters untouched and
        // still expects the completed line.
        bool complete;
        const char* line;
    };
    // The number shown is the threshold minus the counter: 50 - 12 leaves 38 games and 250 - 249
    // leaves 1, with the wording still plural. Poseidon's line stays the same at a high score of
    // 60. The trailing spaces in the monkey's lines are part of the expected text.
    const Case cases[] = {
        {"captain has no task", 0, [](GameManager&) {}, false, ""},
        {"ruby with 12 games played", 1, [](GameManager& state) { state.gamesPlayed = 12; }, false,
         "Task: Play 38 more games"},
        {"ruby done", 1, [](GameManager& state) { state.gamesPlayed = 50; }, true, "Task Complete"},
        {"monkey", 2, [](GameManager&) {}, false, "Task: Find The Banana "},
        {"monkey done keeps its trailing space", 2, [](GameManager&) {}, true, "Task Complete "},
        {"rogue with 10 squids", 3, [](GameManager& state) { state.totalsquidkilled = 10; }, false,
         "Task: Kill 40 More Squids"},
        {"mimic from nothing", 4, [](GameManager&) {}, false, "Task: Kill 500 More Skeletons"},
        {"mermaid one short", 5, [](GameManager& state) { state.totalshieldkilled = 249; }, false,
         "Task: Kill 1 More Shield Skeletons"},
        {"deadbones with 30 ghouls", 6, [](GameManager& state) { state.totalghoulkilled = 30; }, false,
         "Task: Kill 70 More Ghouls"},
        {"poseidon shows no count", 7, [](GameManager& state) { state.highScore = 60; }, false,
         "Task: Score 100 Or More In A Single Game"},
        {"poseidon done", 7, [](GameManager& state) { state.highScore = 100; }, true, "Task Complete"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh state for each row keeps counters from carrying over.
        GameManager state;
        row.setUp(state);
        const auto& character = Catalogue::characters[static_cast<std::size_t>(row.number)];
        EXPECT_EQ(Catalogue::TaskLine(character, state, row.complete), row.line);
    }
}

TEST(Catalogue, TaskConditionsHoldFromTheirThresholds) {
    struct Case {
        int number;
        // A pointer to member lets one loop set a different counter for each row.
        int GameManager::*counter;
        int threshold;
    };
    const Case cases[] = {
        {1, &GameManager::gamesPlayed, 50},          {3, &GameManager::totalsquidkilled, 50},
        {4, &GameManager::totalskeletonkilled, 500}, {5, &GameManager::totalshieldkilled, 250},
        {6, &GameManager::totalghoulkilled, 100},    {7, &GameManager::highScore, 100},
    };
    for (const Case& row : cases) {
        const auto& character = Catalogue::characters[static_cast<std::size_t>(row.number)];
        SCOPED_TRACE(character.name);
        GameManager state;
        // Tests both sides of the edge: for entry 1, 49 games fail and 50 pass. The other counters
        // keep their initial values, so this one alone has to satisfy the condition.
        state.*row.counter = row.threshold - 1;
        EXPECT_FALSE(Catalogue::TaskConditionHolds(character, state));
        state.*row.counter = row.threshold;
        EXPECT_TRUE(Catalogue::TaskConditionHolds(character, state));
    }
    // The captain has no task and the monkey's is completed by the store alone.
    GameManager everything;
    // Both counters are far past the thresholds of 50 and 100 used above, yet must not complete a
    // task that does not depend on them.
    everything.gamesPlayed = everything.highScore = 100000;
    EXPECT_FALSE(Catalogue::TaskConditionHolds(Catalogue::characters[0], everything));
    EXPECT_FALSE(Catalogue::TaskConditionHolds(Catalogue::characters[2], everything));
}

TEST(Catalogue, WeaponNamesAndPriceTiers) {
    struct Case {
        int number;
        const char* name;
        int price;
    };
    // The rows include both sides of the price steps, 5 and 6 as well as 11 and 12. Weapons
    // without a row, such as 7, still have their price checked by the second loop.
    const Case cases[] = {
        {0, "Basic Sword", 0},  {1, "Cutlass", 100},        {5, "Stick", 100},           {6, "Whip", 500},
        {8, "Rum Bottle", 500}, {11, "Skull Mace", 500},    {12, "Ruby Cutlass", 1000},  {13, "Sack Of Gold", 1000},
        {14, "Banana", 1000},   {16, "Poison Blade", 1000}, {18, "Ghostly Blade", 1000},
    };
    for (const Case& row : cases) {
        const auto& weapon = Catalogue::weapons[static_cast<std::size_t>(row.number)];
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(weapon.name, row.name);
        EXPECT_EQ(weapon.price, row.price);
    }
    for (const auto& weapon : Catalogue::weapons) {
        SCOPED_TRACE(weapon.name);
        // The conditions are tried in order, so 5 costs 100, 6 and 11 cost 500, and 12 upwards
        // costs 1000.
        const int expected = weapon.number == 0 ? 0 : weapon.number <= 5 ? 100 : weapon.number <= 11 ? 500 : 1000;
        EXPECT_EQ(weapon.price, expected);
    }
}

TEST(Catalogue, TheThirdRackAndSharedTexts) {
    EXPECT_EQ(Catalogue::watchForGold.position, 0);
    EXPECT_STREQ(Catalogue::watchForGold.name, "Watch For Gold");
    EXPECT_STREQ(Catalogue::watchForGold.line, "Watch an Ad for 50 Gold");
    EXPECT_STREQ(Catalogue::watchForGold.buttonLabel, "Watch");
    // The same amount is written out in the line's text, so the two have to change together.
    EXPECT_EQ(Catalogue::watchForGold.gold, 50);
    EXPECT_STREQ(Catalogue::kLockedName, "???");
    EXPECT_STREQ(Catalogue::kLockedDescription, "- 50% Off -");
    EXPECT_STREQ(Catalogue::kEquippedLabel, "Active");
    EXPECT_STREQ(Catalogue::kEquipLabel, "Equip");
    // Character 7 and weapon 18 are the last valid numbers; adding an entry to either table moves
    // these limits.
    EXPECT_TRUE(Catalogue::IsCharacter(7));
    EXPECT_FALSE(Catalogue::IsCharacter(8));
    EXPECT_FALSE(Catalogue::IsWeapon(-1));
    EXPECT_TRUE(Catalogue::IsWeapon(18));
    EXPECT_FALSE(Catalogue::IsWeapon(19));
}

}  // namespace
