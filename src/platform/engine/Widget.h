#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

// What a widget is, for the drawing that runs over every widget each frame.
enum class WidgetKind { Image, Text, Slider, Control, Toggle };

// A user-interface element: a box of `size` reference pixels centred on its object.
// UI objects live under a canvas, whose reference resolution is 1080 × 1920.
class Widget : public Component {
public:
    Vec2 size{200.0f, 100.0f};

    WidgetKind kind() const { return kind_; }
    Widget* AsWidget() final { return this; }

protected:
    explicit Widget(WidgetKind kind) : kind_(kind) {}

private:
    WidgetKind kind_;
};

// A widget a finger can press. `interactable` greys it out and refuses presses while
// keeping it shown; the component's enabled switch is a different thing (a disabled
// button is shown as it is but refuses presses too).
class Selectable : public Widget {
public:
    bool interactable = true;
    // The way back from the screen it is on (BACK, CLOSE, a question's "no"): what
    // the keys that go back press, as a finger would (see `WayBack`).
    bool goesBack = false;
    Color color = Color::White();                // background; transparent for none
    const struct ShapeRecipe* recipe = nullptr;  // drawn instead of a plain box when set

    // What a press does. Only called through `World::Press`.
    virtual void Activate() = 0;
    Selectable* AsSelectable() final { return this; }

protected:
    explicit Selectable(WidgetKind kind = WidgetKind::Control) : Widget(kind) {}
};

}  // namespace engine
