#pragma once

#include <functional>

#include "platform/engine/Widget.h"

namespace engine {

// An on/off switch; a press flips it and reports the new value.
class Toggle final : public Selectable {
public:
    Toggle() : Selectable(WidgetKind::Toggle) {}

    std::function<void(bool)> onValueChanged;
    Color onColor = Color::Bytes(120, 200, 90);
    Color offColor = Color::Bytes(90, 90, 90);
    // Drawn the other way round, lit while off: a switch whose "on" turns something
    // off (the mute switch, shown as the sound it leaves on).
    bool drawnReversed = false;

    // Whether it is drawn lit, its knob to the right.
    bool ShownLit() const { return isOn_ != drawnReversed; }

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) {
        if (on == isOn_) return;
        isOn_ = on;
        if (onValueChanged) onValueChanged(on);
    }
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    void Activate() override { SetIsOn(!isOn_); }

private:
    bool isOn_ = true;
};

}  // namespace engine
