#pragma once

#include <type_traits>

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/Widget.h"

namespace engine {

class World;
class GameObject;

// Where the UI sits in the window: the canvas's world units to window pixels.
struct CanvasView {
    float pixelsPerUnit;
    Vec2 windowCenter;

    Vec2 ToWindow(Vec2 canvasWorld) const {
        return {windowCenter.x + canvasWorld.x * pixelsPerUnit, windowCenter.y - canvasWorld.y * pixelsPerUnit};
    }
    Vec2 FromWindow(Vec2 window) const {
        return {(window.x - windowCenter.x) / pixelsPerUnit, (windowCenter.y - window.y) / pixelsPerUnit};
    }
};
CanvasView CanvasViewFor(const World& world);

// The control a tap at this window point reaches: the topmost switched-on widget
// under the point, if it is a control a finger can press; nullptr when a panel or
// nothing is there.
Selectable* FindTapTarget(const World& world, Vec2 windowPixels);

// What a finger aiming at the middle of `control` would touch instead of it: the
// topmost widget's object there (a panel, another control), or nullptr when the
// control itself takes the tap or is on no canvas.
const GameObject* CoverOf(const World& world, const Selectable& control);

// What VisitWidgets calls for each widget: a borrowed reference to any callable (a
// lambda passed in the call lives until the call returns), so that a visit asks the
// heap for nothing however much the lambda holds (a std::function would).
class WidgetVisitor final {
public:
    template <typename Visit>
    requires(!std::is_same_v<std::remove_cvref_t<Visit>, WidgetVisitor>)
        WidgetVisitor(Visit&& visit)  // NOLINT(google-explicit-constructor): takes a lambda as it is written
        : visit_(static_cast<const void*>(&visit)), call_([](const void* held, Widget& widget, const Affine& matrix) {
              (*static_cast<std::remove_reference_t<Visit>*>(const_cast<void*>(held)))(widget, matrix);
          }) {}

    void operator()(Widget& widget, const Affine& matrix) const { call_(visit_, widget, matrix); }

private:
    const void* visit_;
    void (*call_)(const void*, Widget&, const Affine&);
};

// Calls `visit(widget, matrix)` for every switched-on widget of every switched-on
// canvas, bottom to top, with the widget's canvas-world matrix.
void VisitWidgets(const World& world, WidgetVisitor visit);

// The control a gamepad's highlight moves to from `from` in `direction`: the nearest
// pressable, uncovered control that way: of those in line with it the nearest,
// else the nearest along and across together.
// From nothing (or a control that is gone), the topmost one on show. `from` when
// there is none that way; nullptr when nothing can be pressed.
Selectable* NextFocus(const World& world, const Selectable* from, PadCommand direction);
// Whether a finger on the middle of `control` would press it: shown, pressable and
// not covered by anything drawn over it.
bool ReachableAtItsCentre(const World& world, const Selectable& control);

// The canvas-world matrix a widget on `object` is drawn and tapped with: its own,
// moved by the anchors on it and above it.
Affine WidgetMatrix(const GameObject& object);

// The way back from what is on show: of the controls marked `goesBack` that a finger
// could press (shown, pressable, not covered), the one drawn last; nullptr when the
// screen has no way back.
Selectable* WayBack(const World& world);

// The text of the first Text under a control (its label), or empty.
const Text* LabelOf(const GameObject& control);

}  // namespace engine
