/*
 * Walks the canvases' objects bottom to top and answers from that walk what a tap hits, where a
 * highlight moves and which control goes back. A widget's place is its object's world matrix moved
 * by the anchors on it and above it; CanvasView turns that into window pixels, with y flipped.
 * Later widgets lie over earlier ones, so the last match wins. NextFocus and WayBack rest on
 * ReachableAtItsCentre, which sends a pretend tap through FindTapTarget, so pad, keys and finger
 * agree on what can be pressed.
 */
#include "platform/engine/Ui.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/Anchor.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/StableSort.h"
#include "platform/engine/World.h"

namespace engine {

void Canvas::Attached() {
    gameObject().localScale = {kUnitsPerPixel, kUnitsPerPixel};
    gameObject().layer = Layer::UserInterface;
}

// The field's height spans ten world units whatever its width: a field of 1080 × 1920 at the
// window's origin gives 192 pixels per unit and a centre of (540, 960).
CanvasView CanvasViewFor(const World& world) {
    const Viewport& field = world.window().field;
    return {static_cast<float>(field.height) / 10.0f,
            {static_cast<float>(field.x) + static_cast<float>(field.width) * 0.5f,
             static_cast<float>(field.y) + static_cast<float>(field.height) * 0.5f}};
}

namespace {
// The first anchor found on the object decides; without one the shift is zero.
Vec2 AnchorShiftOf(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (const Anchor* anchor = std::as_const(*component).AsAnchor()) return anchor->Shift(object.world());
    }
    return {};
}

// The translation stands left of the matrix, so the shift is in canvas-world units and the
// object's own scale does not change it.
Affine Shifted(Vec2 shift, const Affine& matrix) {
    if (shift.x == 0.0f && shift.y == 0.0f) return matrix;
    return Affine{1.0f, 0.0f, 0.0f, 1.0f, shift.x, shift.y} * matrix;
}

// Hands the summed shift down, so a child moves with its parents' anchors as well as its own. An
// inactive object hides its whole subtree, while a widget's own enabled switch is left to the
// visitor. An object's widgets come before its children's, which therefore lie on top.
void VisitWidgetsIn(GameObject& object, WidgetVisitor visit, Vec2 shift) {
    if (!object.activeInHierarchy()) return;
    const Vec2 own = AnchorShiftOf(object);
    shift = {shift.x + own.x, shift.y + own.y};
    const Affine matrix = Shifted(shift, object.WorldMatrix());
    for (const auto& component : object.components()) {
        if (Widget* widget = component->AsWidget()) visit(*widget, matrix);
    }
    for (std::size_t index = 0; index < object.ChildCount(); ++index) {
        VisitWidgetsIn(object.Child(index), visit, shift);
    }
}

// Tests an upright box, edges included: a 200 × 100 widget at a scale of 0.005 reaches 0.5 units
// sideways and 0.25 up and down from its centre.
bool Contains(const Widget& widget, const Affine& matrix, Vec2 point) {
    const Vec2 center = matrix.Apply({});
    const Vec2 scale = matrix.AxisScale();
    const Vec2 half{widget.size.x * scale.x * 0.5f, widget.size.y * scale.y * 0.5f};
    return point.x >= center.x - half.x && point.x <= center.x + half.x && point.y >= center.y - half.y &&
           point.y <= center.y + half.y;
}

bool IsWithin(const GameObject* object, const GameObject* ancestor) {
    for (; object != nullptr; object = object->parent()) {
        if (object == ancestor) return true;
    }
    return false;
}
}  // namespace

void VisitWidgets(const World& world, WidgetVisitor visit) {
    static thread_local std::vector<std::pair<int, GameObject*>> canvases;
    canvases.clear();
    world.ForEachRoot([](GameObject& root) {
        if (!root.activeInHierarchy()) return;
        if (auto* canvas = root.Get<Canvas>()) canvases.emplace_back(canvas->sortOrder, &root);
    });
    // Canvases of equal sortOrder keep the order of the roots, which puts those on kept objects
    // below the scene's.
    StableSort(canvases.begin(), canvases.end(),
               [](const auto& left, const auto& right) { return left.first < right.first; });
    for (const auto& entry : canvases) VisitWidgetsIn(*entry.second, visit, {});
}

// Adds up the same shifts as VisitWidgets, from the object upwards. The two must agree, or a
// control's centre would miss the box that taps are tested against.
Affine WidgetMatrix(const GameObject& object) {
    Vec2 shift{};
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
        const Vec2 own = AnchorShiftOf(*at);
        shift = {shift.x + own.x, shift.y + own.y};
    }
    return Shifted(shift, object.WorldMatrix());
}

namespace {
// The control a tap at this canvas-world point reaches (nullptr for none), and the
// object of the topmost widget that decided it.
Selectable* TapTargetAt(const World& world, Vec2 point, const GameObject** top) {
    Selectable* target = nullptr;
    VisitWidgets(world, [&](Widget& widget, const Affine& matrix) {
        // A disabled control still takes part and hides what is under it; a disabled image lets
        // the tap through.
        if (!widget.enabled() && dynamic_cast<Selectable*>(&widget) == nullptr) return;
        if (!Contains(widget, matrix, point)) return;
        if (auto* control = dynamic_cast<Selectable*>(&widget)) {
            target = control;
            if (top != nullptr) *top = &widget.gameObject();
        } else if (auto* image = dynamic_cast<Image*>(&widget)) {
            // A button's own picture does not hide the button.
            if (image->blocksTaps && (target == nullptr || !IsWithin(&image->gameObject(), &target->gameObject()))) {
                // A covering picture takes away the control found so far, but a control drawn
                // later can still win.
                target = nullptr;
                if (top != nullptr) *top = &image->gameObject();
            }
        }
    });
    return target;
}
}  // namespace

Selectable* FindTapTarget(const World& world, Vec2 windowPixels) {
    return TapTargetAt(world, CanvasViewFor(world).FromWindow(windowPixels), nullptr);
}

const GameObject* CoverOf(const World& world, const Selectable& control) {
    std::optional<Vec2> middle;
    VisitWidgets(world, [&](Widget& widget, const Affine& matrix) {
        if (&widget == &control) middle = matrix.Apply({});
    });
    if (!middle) return nullptr;
    const GameObject* top = nullptr;
    // The comparison runs first and fills `top`, which the last branch then reads.
    return TapTargetAt(world, *middle, &top) == &control ? nullptr : top;
}

namespace {
Vec2 CentreOnWindow(const World& world, const Selectable& control) {
    const CanvasView view = CanvasViewFor(world);
    return view.ToWindow(WidgetMatrix(control.gameObject()).Apply({}));
}
}  // namespace

bool ReachableAtItsCentre(const World& world, const Selectable& control) {
    if (!control.IsActiveAndEnabled() || !control.interactable) return false;
    return FindTapTarget(world, CentreOnWindow(world, control)) == &control;
}

Selectable* NextFocus(const World& world, const Selectable* from, PadCommand direction) {
    static thread_local std::vector<Selectable*> candidates;
    candidates.clear();
    VisitWidgets(world, [&](Widget& widget, const Affine&) {
        auto* control = dynamic_cast<Selectable*>(&widget);
        if (control != nullptr && ReachableAtItsCentre(world, *control)) candidates.push_back(control);
    });
    if (candidates.empty()) return nullptr;
    // `from` is compared by address alone until it is found here, so a control that is gone is not
    // read.
    const bool fromShown = from != nullptr && std::find(candidates.begin(), candidates.end(), from) != candidates.end();
    if (!fromShown) {
        // Window y grows downwards: the topmost, then the leftmost.
        return *std::min_element(candidates.begin(), candidates.end(), [&](Selectable* left, Selectable* right) {
            const Vec2 a = CentreOnWindow(world, *left);
            const Vec2 b = CentreOnWindow(world, *right);
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
    }
    if (direction == PadCommand::Press) return const_cast<Selectable*>(from);
    const Vec2 way = direction == PadCommand::Up     ? Vec2{0.0f, -1.0f}
                     : direction == PadCommand::Down ? Vec2{0.0f, 1.0f}
                     : direction == PadCommand::Left ? Vec2{-1.0f, 0.0f}
                                                     : Vec2{1.0f, 0.0f};
    // Those in line with it (their boxes overlap across the way) come first, the
    // nearest along the way; failing those, the nearest along and across together.
    const Vec2 origin = CentreOnWindow(world, *from);
    // Going sideways, boxes are in line when their heights overlap; going up or down, when their
    // widths do.
    const float fromHalfAcross = (way.x != 0.0f ? from->size.y : from->size.x) * 0.5f;
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    bool bestInLine = false;
    for (Selectable* candidate : candidates) {
        if (candidate == from) continue;
        const Vec2 at = CentreOnWindow(world, *candidate);
        const Vec2 delta{at.x - origin.x, at.y - origin.y};
        const float along = delta.x * way.x + delta.y * way.y;
        // A control no more than one pixel ahead counts as beside or behind.
        if (along <= 1.0f) continue;
        const float across = std::fabs(delta.x * way.y - delta.y * way.x);
        // Sizes are reference pixels; the window's are in proportion, so compare in those.
        const float scale = CanvasViewFor(world).pixelsPerUnit * Canvas::kUnitsPerPixel;
        const float halfAcross = (way.x != 0.0f ? candidate->size.y : candidate->size.x) * 0.5f;
        const bool inLine = across < (fromHalfAcross + halfAcross) * scale;
        const float score = inLine ? along : along + across;
        // Being in line beats a better score. Going down from (540, 900) with boxes 200 wide at
        // scale 1, a control at (540, 1300) is in line and scores 400; one at (800, 1000) is 260
        // off, past the limit of 200, and scores 360, yet the first wins. On equal scores the one
        // drawn earlier stays.
        if (best == nullptr || (inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
            best = candidate;
            bestScore = score;
            bestInLine = inLine;
        }
    }
    return best != nullptr ? best : const_cast<Selectable*>(from);
}

Selectable* WayBack(const World& world) {
    Selectable* back = nullptr;
    VisitWidgets(world, [&](Widget& widget, const Affine&) {
        Selectable* control = widget.AsSelectable();
        if (control != nullptr && control->goesBack && ReachableAtItsCentre(world, *control)) back = control;
    });
    return back;
}

// Searches depth first, the object's own Text before its children's, and counts switched-off ones
// too; nullptr when there is none.
const Text* LabelOf(const GameObject& control) {
    if (const Text* own = control.Get<Text>()) return own;
    for (std::size_t index = 0; index < control.ChildCount(); ++index) {
        if (const Text* found = LabelOf(control.Child(index))) return found;
    }
    return nullptr;
}

}  // namespace engine
