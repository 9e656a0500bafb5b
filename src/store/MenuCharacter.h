#pragma once

#include <array>

#include "platform/engine/Behaviour.h"
#include "state/Catalogue.h"

namespace engine {
class GameObject;
}

namespace game {

// The equipped character and weapon on the main menu: one figure of each switched
// on, the ones for the equipped numbers, following every change of them. The menu
// switches the whole display off while another screen is open; since its steps
// stand still then, a change made meanwhile shows in the first frame after it is
// back.
class MenuCharacter final : public engine::Behaviour {
public:
    // The menu figures by catalogue number: `char1` to `char8` are entries 0 to 7,
    // `weapon1` to `weapon19` entries 0 to 18. Set by the scene.
    std::array<engine::GameObject*, Catalogue::kCharacterCount> chars{};
    std::array<engine::GameObject*, Catalogue::kWeaponCount> weapons{};
    int charNum = 0;    // the character number now shown
    int weaponNum = 0;  // the weapon number now shown

    // Switch on the figure for `charNum` (`weaponNum`) and off the others; a number
    // outside the catalogue leaves the figures as they are.
    void SetCharacters();
    void SetWeapons();

protected:
    // First switch-on: show the equipped numbers.
    void OnFirstEnable() override;
    // Every frame: follow a change of the equipped character, then of the weapon.
    void OnFrame() override;
};

}  // namespace game
