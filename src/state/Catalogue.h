#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

class GameManager;

// What a character's long-term task counts.
enum class TaskCounter {
    None,                   // the starting character has no task
    GamesPlayed,            // `gamesPlayed`
    BananaBought,           // done by the store when weapon 14 is bought with gold
    SquidsKilled,           // `totalsquidkilled`
    SkeletonsKilled,        // `totalskeletonkilled`
    ShieldSkeletonsKilled,  // `totalshieldkilled`
    GhoulsKilled,           // `totalghoulkilled`
    HighScore,              // `highScore`
};

struct CatalogueCharacter {
    int number;
    const char* name;
    const char* ownedKey;  // nullptr for the starting character: always owned
    const char* taskKey;   // nullptr for the starting character
    TaskCounter counter;
    int taskTarget;  // the counter value that completes the task
    // The task line while incomplete: `taskLineStart`, then (when `taskLineEnd` is
    // set) the count still missing, `taskTarget` minus the counter, then `taskLineEnd`.
    const char* taskLineStart;
    const char* taskLineEnd;
    const char* taskCompleteLine;
    int price;          // while the task is incomplete
    int taskDonePrice;  // half price once the task is complete
};

struct CatalogueWeapon {
    int number;
    const char* name;
    const char* ownedKey;  // nullptr for the starting weapon: always owned
    int price;
};

// The third rack's one item: gold for a watched rewarded video.
struct CatalogueGoldOffer {
    int position;
    const char* name;
    const char* line;
    const char* buttonLabel;
    int gold;
};

// The fixed list of what the store offers. Catalogue numbers are rack positions,
// counted from 0 at the left; number 0 of each list is the starting item, always
// owned and never priced. Every per-item list in the game is ordered by them.
class Catalogue final {
public:
    static constexpr int kCharacterCount = 8;
    static constexpr int kWeaponCount = 19;
    static constexpr int kStartingItem = 0;
    static constexpr int kBananaWeapon = 14;  // buying it completes the monkey's task
    static constexpr int kMonkeyCharacter = 2;

    // clang-format off
    static constexpr std::array<CatalogueCharacter, kCharacterCount> characters{{
        {0, "Captain Gorvick", nullptr, nullptr, TaskCounter::None, 0,
            "", nullptr, "", 0, 0},
        {1, "Ruby", "character1_Owned", "rubyTaskComplete", TaskCounter::GamesPlayed, 50,
            "Task: Play ", " more games", "Task Complete", 500, 250},
        {2, "Monkey", "character2_Owned", "monkeyTaskComplete", TaskCounter::BananaBought, 1,
            "Task: Find The Banana ", nullptr, "Task Complete ", 500, 250},
        {3, "Rogue", "character3_Owned", "rogueTaskComplete", TaskCounter::SquidsKilled, 50,
            "Task: Kill ", " More Squids", "Task Complete", 1000, 500},
        {4, "Mimic", "character4_Owned", "mimicTaskComplete", TaskCounter::SkeletonsKilled, 500,
            "Task: Kill ", " More Skeletons", "Task Complete", 1000, 500},
        {5, "Mermaid", "character5_Owned", "mermaidTaskComplete", TaskCounter::ShieldSkeletonsKilled, 250,
            "Task: Kill ", " More Shield Skeletons", "Task Complete", 2000, 1000},
        {6, "Deadbones", "character6_Owned", "deadbonesTaskComplete", TaskCounter::GhoulsKilled, 100,
            "Task: Kill ", " More Ghouls", "Task Complete", 2000, 1000},
        {7, "Poseidon", "character7_Owned", "poseidonTaskComplete", TaskCounter::HighScore, 100,
            "Task: Score 100 Or More In A Single Game", nullptr, "Task Complete", 2000, 1000},
    }};

    static constexpr std::array<CatalogueWeapon, kWeaponCount> weapons{{
        {0, "Basic Sword", nullptr, 0},
        {1, "Cutlass", "weapon1_Owned", 100},
        {2, "Axe", "weapon2_Owned", 100},
        {3, "Hammer", "weapon3_Owned", 100},
        {4, "Flail", "weapon4_Owned", 100},
        {5, "Stick", "weapon5_Owned", 100},
        {6, "Whip", "weapon6_Owned", 500},
        {7, "Telescope", "weapon7_Owned", 500},
        {8, "Rum Bottle", "weapon8_Owned", 500},
        {9, "Bone", "weapon9_Owned", 500},
        {10, "Anchor", "weapon10_Owned", 500},
        {11, "Skull Mace", "weapon11_Owned", 500},
        {12, "Ruby Cutlass", "weapon12_Owned", 1000},
        {13, "Sack Of Gold", "weapon13_Owned", 1000},
        {14, "Banana", "weapon14_Owned", 1000},
        {15, "Fish", "weapon15_Owned", 1000},
        {16, "Poison Blade", "weapon16_Owned", 1000},
        {17, "Trident", "weapon17_Owned", 1000},
        {18, "Ghostly Blade", "weapon18_Owned", 1000},
    }};
    // clang-format on

    static constexpr CatalogueGoldOffer watchForGold{0, "Watch For Gold", "Watch an Ad for 50 Gold", "Watch", 50};

    // Texts shared by the racks.
    static constexpr char kLockedName[] = "???";
    static constexpr char kLockedDescription[] = "- 50% Off -";
    static constexpr char kEquippedLabel[] = "Active";
    static constexpr char kEquipLabel[] = "Equip";

    static constexpr bool IsCharacter(int number) { return number >= 0 && number < kCharacterCount; }
    static constexpr bool IsWeapon(int number) { return number >= 0 && number < kWeaponCount; }

    // The counter a task counts, read from the game state (0 for no counter and for
    // the banana, which nothing counts).
    static int TaskCount(TaskCounter counter, const GameManager& state);
    // Whether the game state has reached the task's target. Never true for the
    // starting character or the banana task, which the store completes itself.
    static bool TaskConditionHolds(const CatalogueCharacter& character, const GameManager& state);
    // The same for every character at once, one bit each in catalogue order (bit 0 for
    // character 0): what the game manager asks every frame.
    static std::uint32_t TasksHolding(const GameManager& state);
    // The line shown under a locked character: its task with the count still missing,
    // or the completed line once `taskComplete`.
    static std::string TaskLine(const CatalogueCharacter& character, const GameManager& state, bool taskComplete);
    // Full price while the task is incomplete, half price once it is complete.
    static constexpr int PriceOf(const CatalogueCharacter& character, bool taskComplete) {
        return taskComplete ? character.taskDonePrice : character.price;
    }
};

}  // namespace game
