#pragma once

#include <climits>

namespace game {

// A stored counter or balance after adding `amount`, held at the largest (or
// smallest) 32-bit value instead of wrapping round: a player at the top keeps
// everything rather than losing it all to an overflow.
constexpr int SaturatingAdd(int value, int amount) {
    if (amount > 0 && value > INT_MAX - amount) return INT_MAX;
    if (amount < 0 && value < INT_MIN - amount) return INT_MIN;
    return value + amount;
}

}  // namespace game
