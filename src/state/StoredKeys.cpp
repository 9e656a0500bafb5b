#include "state/StoredKeys.h"

namespace game::StoredKeys {

std::string CharacterOwnedKey(int number) { return "character" + std::to_string(number) + "_Owned"; }

std::string WeaponOwnedKey(int number) { return "weapon" + std::to_string(number) + "_Owned"; }

}  // namespace game::StoredKeys
