/*
 * Equips the character whose button is tapped, writing the number to the shared game state and
 * then to its stored key, while the marker is placed separately, from the equipped number, when
 * the grid is first enabled.
 */
#include "store/CharacterSelection.h"

#include <string>

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "state/GameManager.h"
#include "state/StoredKeys.h"

namespace game {

void CharacterSelection::OnFirstEnable() {
    const int equipped = GameManager::Instance->active_Char_Num;
    selected_Char_Num = equipped;
    MoveSelectionIndicator(equipped);
}

void CharacterSelection::MoveSelectionIndicator(int n) {
    if (n < 0 || static_cast<std::size_t>(n) >= kSlots.size()) return;
    platform::Log::Line("Character Selected: " + std::to_string(n));
    // Slot 4, for example, is the middle of the grid at (0, 40).
    if (selectionIndicator != nullptr) selectionIndicator->localPosition = kSlots[static_cast<std::size_t>(n)];
}

void CharacterSelection::SelectChar_1(int charNum) {
    selected_Char_Num = charNum;
    GameManager::Instance->active_Char_Num = charNum;
    platform::Services::Store().Write(StoredKeys::kActiveCharacterNumber, charNum);
}

}  // namespace game
