#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Input.h"

namespace game {

// The menu's line under the title that says how to fight: the keys, by what this
// keyboard calls them, or the on-screen buttons on a touch screen where no keyboard
// has been used (a phone has no X or Z to press). On a Text's object; reads nothing
// of the play and changes nothing in it.
class ControlsTagline final : public engine::Behaviour {
public:
    static constexpr const char* kTouchLine = "TAP ATTACK  -  TAP PARRY";
    // "X ATTACKS  -  Z PARRIES", by the keys' names.
    static std::string KeysLine(const engine::KeyNames& names);

    // The player chose other keys: the line names them.
    void KeysChanged();

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    // Writes the line when the way of playing changed since it was last written (or
    // always, when `again`); nothing is made in a frame where nothing changed.
    void Show(bool again);

    bool shown_ = false;
    bool shownTouch_ = false;
};

}  // namespace game
