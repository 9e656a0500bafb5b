/*
 * Polls the game state each frame and compares it with the numbers last shown, so figures are
 * switched only on a frame where an equipped number differs.
 */
#include "store/MenuCharacter.h"

#include "platform/engine/GameObject.h"
#include "state/GameManager.h"

namespace game {

namespace {
template <std::size_t Count>
void ShowOnly(const std::array<engine::GameObject*, Count>& figures, int number) {
    // Leaving before the loop keeps the present figure visible. Going on would switch every figure
    // off, because no index would match the number.
    if (number < 0 || static_cast<std::size_t>(number) >= Count) return;
    for (std::size_t index = 0; index < Count; ++index) {
        if (figures[index] != nullptr) figures[index]->SetActive(index == static_cast<std::size_t>(number));
    }
}
}  // namespace

void MenuCharacter::OnFirstEnable() {
    const GameManager& state = *GameManager::Instance;
    charNum = state.active_Char_Num;
    weaponNum = state.active_Weap_Num;
    SetCharacters();
    SetWeapons();
}

void MenuCharacter::OnFrame() {
    const GameManager& state = *GameManager::Instance;
    if (state.active_Char_Num != charNum) {
        charNum = state.active_Char_Num;
        SetCharacters();
    }
    if (state.active_Weap_Num != weaponNum) {
        weaponNum = state.active_Weap_Num;
        SetWeapons();
    }
}

void MenuCharacter::SetCharacters() { ShowOnly(chars, charNum); }
void MenuCharacter::SetWeapons() { ShowOnly(weapons, weaponNum); }

}  // namespace game
