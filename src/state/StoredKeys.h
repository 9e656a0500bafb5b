#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// Every key of the saved progress record. Each holds a 32-bit signed integer; flags
// are 1 or 0. A key that was never written reads as 0 unless a default is named here.
// The game manager copies most of them into its fields at creation and every writer
// rewrites its key straight after the change.
namespace StoredKeys {

inline constexpr char kGold[] = "gold";
inline constexpr char kActiveCharacterNumber[] = "active_character_number";
inline constexpr char kActiveWeaponNumber[] = "active_weapon_number";
inline constexpr char kHighScore[] = "highscore";
inline constexpr char kEpicHighScore[] = "epichighscore";
inline constexpr char kTutorialMarkersOn[] = "TutorialMarkers_ON";  // default 1
inline constexpr int kTutorialMarkersOnDefault = 1;
inline constexpr char kTutorialComplete[] = "tutorialComplete";  // default 0
inline constexpr char kGamesPlayed[] = "gamesplayed";
inline constexpr char kTotalSkeletonKilled[] = "totalskeletonkilled";
inline constexpr char kTotalShieldKilled[] = "totalshieldkilled";
inline constexpr char kTotalSquidKilled[] = "totalsquidkilled";
inline constexpr char kTotalGhoulKilled[] = "totalghoulkilled";
inline constexpr char kConsentAsked[] = "consentAsked";
inline constexpr char kPersonalAds[] = "personalAds";

// Task flags, one per character 1 to 7.
inline constexpr char kRubyTaskComplete[] = "rubyTaskComplete";
inline constexpr char kMonkeyTaskComplete[] = "monkeyTaskComplete";
inline constexpr char kRogueTaskComplete[] = "rogueTaskComplete";
inline constexpr char kMimicTaskComplete[] = "mimicTaskComplete";
inline constexpr char kMermaidTaskComplete[] = "mermaidTaskComplete";
inline constexpr char kDeadbonesTaskComplete[] = "deadbonesTaskComplete";
inline constexpr char kPoseidonTaskComplete[] = "poseidonTaskComplete";

// The player's settings (PlayerSettings): volumes in percent (default 100), flags,
// and the key (engine::KeyCode) of each action on the keyboard and the gamepad
// (defaults X, Z, Escape; the pad's A, B, Start).
inline constexpr char kMusicVolume[] = "musicVolume";
inline constexpr char kEffectsVolume[] = "effectsVolume";
inline constexpr char kReduceMotion[] = "reduceMotion";
inline constexpr char kLargerText[] = "largerText";
inline constexpr char kAttackKey[] = "attackKey";
inline constexpr char kParryKey[] = "parryKey";
inline constexpr char kPauseKey[] = "pauseKey";
inline constexpr char kAttackButton[] = "attackButton";
inline constexpr char kParryButton[] = "parryButton";
inline constexpr char kPauseButton[] = "pauseButton";

// Score of the last run that ended under the backup controller; nothing reads it.
inline constexpr char kScore[] = "score";

// Owned flags: "character" N "_Owned" for characters 1 to 7 and "weapon" N "_Owned"
// for weapons 1 to 18, N in decimal. Items numbered 0 are always owned and have no key.
std::string CharacterOwnedKey(int number);
std::string WeaponOwnedKey(int number);

// The daily voyages' history, slots 1 to 30 of four keys each: "daily" N "_Day",
// "_Score", "_Kills" and "_Best" (state/DailyVoyage.h says what they hold).

// Every key above, owned flags and the daily history included, in the record's order.
const std::vector<std::string>& All();
bool IsKnown(std::string_view key);

}  // namespace StoredKeys

}  // namespace game
