#pragma once

#include <array>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace engine {
class GameObject;
}

namespace game {

// A three-by-three grid of character buttons with a marker on the chosen one.
// Choosing a button equips that character at once; the menu figure and the next
// run follow the equipped number. The marker is placed when the grid is first
// switched on and stays there until a new grid is made.
class CharacterSelection final : public engine::Behaviour {
public:
    // The marker's places for numbers 0 to 8, row by row from the top left, in the
    // grid's reference pixels.
    static constexpr std::array<engine::Vec2, 9> kSlots{{
        {-270.0f, 345.0f},
        {0.0f, 345.0f},
        {270.0f, 345.0f},
        {-270.0f, 40.0f},
        {0.0f, 40.0f},
        {270.0f, 40.0f},
        {-270.0f, -265.0f},
        {0.0f, -265.0f},
        {270.0f, -265.0f},
    }};

    engine::GameObject* selectionIndicator = nullptr;  // set by the scene

    // A grid button: equips character `charNum` and stores it. The marker stays.
    void SelectChar_1(int charNum);
    // Puts the marker on slot `n` (0 to 8) and logs the choice; other values do
    // nothing.
    void MoveSelectionIndicator(int n);

    int selectedCharacter() const { return selected_Char_Num; }

protected:
    // First switch-on: the marker goes to the equipped character.
    void OnFirstEnable() override;

private:
    int selected_Char_Num = 0;
};

}  // namespace game
