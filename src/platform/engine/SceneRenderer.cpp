/*
 * Turns a world into a flat, back-to-front list of drawings, boxes and texts in window pixels,
 * then sends the renderer only what it needs. Draw runs the steps in a fixed order: Collect fills
 * the list, two passes settle the text sizes, FindChanges compares the list with the one last
 * drawn, and Emit paints the whole window or only the changed areas. The current and drawn lists
 * swap places after a painted frame, so each side's text indexes must travel with its own strings.
 * Triangles gather in one shared batch, which has to be flushed before a text, a new area or the
 * end of the frame.
 */
#include "platform/engine/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ShapeRecipe.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/StableSort.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace engine {

namespace {

// The comparison is exact, with no tolerance: the smallest difference in any of the six numbers
// counts as a change and leads to a repaint.
bool SameMatrix(const Affine& left, const Affine& right) {
    return left.a == right.a && left.b == right.b && left.c == right.c && left.d == right.d && left.tx == right.tx &&
           left.ty == right.ty;
}

void PushTriangle(std::vector<Vertex>& out, Vec2 a, Vec2 b, Vec2 c, Color color) {
    out.push_back({a, color});
    out.push_back({b, color});
    out.push_back({c, color});
}

// A frame whose changes cover more than this share of the window is painted whole.
constexpr float kMostPartialShare = 0.6f;
// Pixels around an item's outline that rounding in the rasteriser may still touch.
constexpr float kEdgePixels = 2.0f;
// The highlight's gold and the dark brown that edges it.
constexpr Color kFocusRingGold = Color::Bytes(255, 204, 40);
constexpr Color kFocusRingEdge = Color::Bytes(48, 26, 8);

// All four corners are transformed, because a rotation, a mirror or the downward y axis can make
// any of them the leftmost or topmost. Rounding goes outwards: with an identity matrix, x from
// 10.3 to 20.2 and a padding of 2, left is floor(8.3) = 8 and right is ceil(22.2) = 23, so the
// width is 15.
PixelRect BoundsOf(const Affine& matrix, Vec2 low, Vec2 high, Vec2 padding) {
    const Vec2 corners[] = {matrix.Apply(low), matrix.Apply({high.x, low.y}), matrix.Apply(high),
                            matrix.Apply({low.x, high.y})};
    Vec2 least = corners[0];
    Vec2 most = corners[0];
    for (const Vec2 corner : corners) {
        least = {std::min(least.x, corner.x), std::min(least.y, corner.y)};
        most = {std::max(most.x, corner.x), std::max(most.y, corner.y)};
    }
    const int left = static_cast<int>(std::floor(least.x - padding.x));
    const int top = static_cast<int>(std::floor(least.y - padding.y));
    const int right = static_cast<int>(std::ceil(most.x + padding.x));
    const int bottom = static_cast<int>(std::ceil(most.y + padding.y));
    return {left, top, right - left, bottom - top};
}

// The smallest rectangle around both, including whatever gap lies between them; AddArea weighs
// that gap before it joins two areas.
PixelRect Union(const PixelRect& first, const PixelRect& second) {
    const int left = std::min(first.x, second.x);
    const int top = std::min(first.y, second.y);
    const int right = std::max(first.x + first.width, second.x + second.width);
    const int bottom = std::max(first.y + first.height, second.y + second.height);
    return {left, top, right - left, bottom - top};
}

// The right and bottom ends are exclusive, so rectangles that merely share an edge do not overlap:
// x 0 with width 10 and x 10 are neighbours.
bool Overlap(const PixelRect& first, const PixelRect& second) {
    return first.x < second.x + second.width && second.x < first.x + first.width &&
           first.y < second.y + second.height && second.y < first.y + first.height;
}

// One side is widened before the multiplication, so the product is computed in long long and not
// in int.
long long Area(const PixelRect& rect) { return static_cast<long long>(rect.width) * rect.height; }

// A rectangle wholly off the screen comes back with a width or height of 0, not a negative one,
// and AddArea drops it on that sign.
PixelRect ClipTo(const PixelRect& rect, ScreenSize screen) {
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, screen.width);
    const int bottom = std::min(rect.y + rect.height, screen.height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// The camera's view fills the field; the window around it shows the same world
// going on at the same scale.
Affine WorldToWindow(const World& world, const Camera* camera) {
    const Viewport& field = world.window().field;
    const float halfHeight = camera != nullptr ? camera->halfHeight : 5.0f;
    // The field's height shows twice the camera's half height: 600 pixels and a half height of 5
    // give 60 pixels per unit. Without a camera the view is 5 units up and down around the world's
    // origin.
    const float pixelsPerUnit = static_cast<float>(field.height) / (2.0f * halfHeight);
    const Vec2 eye = camera != nullptr ? camera->gameObject().Position() : Vec2{};
    // World y points up and window y down, hence the negative scale and the opposite sign of the
    // eye's y in the last term. The offsets put the eye at the field's centre: with field x 100,
    // width 800, 60 pixels per unit and eye.x 2, the offset is 100 + 400 - 120 = 380, and the eye
    // lands on 380 + 120 = 500.
    return {pixelsPerUnit,
            0.0f,
            0.0f,
            -pixelsPerUnit,
            static_cast<float>(field.x) + static_cast<float>(field.width) * 0.5f - eye.x * pixelsPerUnit,
            static_cast<float>(field.y) + static_cast<float>(field.height) * 0.5f + eye.y * pixelsPerUnit};
}

// Rectangles that do not meet give a size of 0 and never a negative one, which AddDrawing relies
// on to drop the item.
PixelRect Intersection(const PixelRect& first, const PixelRect& second) {
    const int left = std::max(first.x, second.x);
    const int top = std::max(first.y, second.y);
    const int right = std::min(first.x + first.width, second.x + second.width);
    const int bottom = std::min(first.y + first.height, second.y + second.height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// Shared edges count as inside, so a drawing that exactly fills the field needs no cutting.
bool Inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The colour is blended along with the position, so a gradient runs on unbroken up to the cut.
Vertex Between(const Vertex& from, const Vertex& to, float t) {
    return {{from.position.x + (to.position.x - from.position.x) * t,
             from.position.y + (to.position.y - from.position.y) * t},
            {from.color.r + (to.color.r - from.color.r) * t, from.color.g + (to.color.g - from.color.g) * t,
             from.color.b + (to.color.b - from.color.b) * t, from.color.a + (to.color.a - from.color.a) * t}};
}

// Cuts the polygon in `points` to one side of an edge: `side(vertex)` is how far a
// vertex is inside it (negative outside). The result replaces `points`.
template <class Side>
void CutPolygon(std::vector<Vertex>& points, std::vector<Vertex>& scratch, Side side) {
    scratch.clear();
    for (std::size_t index = 0; index < points.size(); ++index) {
        const Vertex& current = points[index];
        const Vertex& next = points[(index + 1) % points.size()];
        const float here = side(current);
        const float there = side(next);
        // A vertex exactly on the edge counts as inside and is kept.
        if (here >= 0.0f) scratch.push_back(current);
        // Where an edge of the polygon crosses the line, a new vertex is put at the crossing: 3
        // inside and 1 outside gives 3 / (3 - -1) = 0.75 of the way. The divisor cannot be 0,
        // since one distance is at least 0 and the other is below it.
        if ((here >= 0.0f) != (there >= 0.0f)) scratch.push_back(Between(current, next, here / (here - there)));
    }
    // Swapped rather than copied, so both buffers keep their memory. It has to wait until the loop
    // is over, as the loop still reads from the old points.
    points.swap(scratch);
}

// The part of a triangle inside `rect`, as triangles appended to `out`.
void ClipTriangle(const Vertex* corners, const PixelRect& rect, std::vector<Vertex> (&work)[2],
                  std::vector<Vertex>& out) {
    std::vector<Vertex>& points = work[0];
    // The corners must already be in window pixels, like the rectangle they are cut to.
    points.assign(corners, corners + 3);
    const float left = static_cast<float>(rect.x);
    const float top = static_cast<float>(rect.y);
    const float right = static_cast<float>(rect.x + rect.width);
    const float bottom = static_cast<float>(rect.y + rect.height);
    CutPolygon(points, work[1], [left](const Vertex& v) { return v.position.x - left; });
    // Fewer than three points means nothing of the triangle is left, and the remaining cuts are
    // skipped.
    if (points.size() >= 3) CutPolygon(points, work[1], [right](const Vertex& v) { return right - v.position.x; });
    if (points.size() >= 3) CutPolygon(points, work[1], [top](const Vertex& v) { return v.position.y - top; });
    if (points.size() >= 3) CutPolygon(points, work[1], [bottom](const Vertex& v) { return bottom - v.position.y; });
    // A triangle cut by straight lines stays convex, so a fan from its first point covers it: four
    // points give triangles 0 1 2 and 0 2 3. With fewer than three points the loop adds nothing.
    for (std::size_t index = 1; index + 1 < points.size(); ++index) {
        out.push_back(points[0]);
        out.push_back(points[index]);
        out.push_back(points[index + 1]);
    }
}

void CollectSprites(GameObject& object, std::vector<const Sprite*>& out) {
    // Returning here leaves out the whole branch, children included. Objects of the user interface
    // layer are left to the widget walk in Collect, which draws them after the sprites.
    if (!object.activeInHierarchy() || object.layer == Layer::UserInterface) return;
    for (const auto& component : object.components()) {
        const Sprite* sprite = std::as_const(*component).AsSprite();
        if (sprite != nullptr && sprite->Shown() && sprite->recipe != nullptr) out.push_back(sprite);
    }
    for (std::size_t index = 0; index < object.ChildCount(); ++index) CollectSprites(object.Child(index), out);
}

// Makes the triangles of every drawing under `object`, switched off or not: a pool's
// enemies and a panel not yet opened are made with the scene, not in the frame that
// first shows them.
void MakeTriangles(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (const Sprite* sprite = std::as_const(*component).AsSprite(); sprite != nullptr && sprite->recipe) {
            // Called only to have the triangles made now; AddDrawing and EmitItem ask for them
            // again when they need them.
            sprite->recipe->Triangles();
        } else if (Widget* widget = component->AsWidget(); widget != nullptr && widget->kind() == WidgetKind::Image) {
            if (const ShapeRecipe* recipe = static_cast<const Image*>(widget)->recipe) recipe->Triangles();
        }
    }
    for (std::size_t index = 0; index < object.ChildCount(); ++index) MakeTriangles(object.Child(index));
}

}  // namespace

// Decides whether an item would look the same as one already drawn, comparing just the fields its
// kind uses. The text index is left out because it says nothing about the characters; Same
// compares the strings themselves.
bool SceneRenderer::Item::SameAs(const Item& other) const {
    if (kind != other.kind || !(color == other.color)) return false;
    switch (kind) {
        case Kind::Drawing:
            // The revision catches a recipe whose shape changed behind the same pointer. The
            // bounds matter only for a drawing cut at the field's edge, since they also depend on
            // where the field lies. The recipe pointer is compared but not followed.
            return recipe == other.recipe && revision == other.revision && SameMatrix(matrix, other.matrix) &&
                   inField == other.inField && (!inField || bounds == other.bounds);
        case Kind::Box: return center == other.center && half == other.half && SameMatrix(matrix, other.matrix);
        // The size row needs no comparison, because ShareRowSizes has already worked its effect
        // into the pixel size.
        case Kind::Text:
            return center == other.center && half == other.half && pixelSize == other.pixelSize &&
                   align == other.align && outline == other.outline;
    }
    return false;
}

void SceneRenderer::AddDrawing(const ShapeRecipe& recipe, const Affine& matrix, Color tint, bool inField) {
    // A fully transparent drawing makes no item, so fading out completely shows up in FindChanges
    // as an item that went away.
    if (tint.a <= 0.0f) return;
    Item item;
    item.kind = Item::Kind::Drawing;
    item.recipe = &recipe;
    const ShapeRecipe::Tessellation& triangles = recipe.Triangles();
    item.revision = recipe.revision();
    item.matrix = matrix;
    // A drawing stands on whole pixels: one that drifts a third of a pixel a frame
    // looks the same, and is drawn again only when it reaches the next pixel.
    item.matrix.tx = std::round(matrix.tx);
    item.matrix.ty = std::round(matrix.ty);
    item.color = tint;
    // Taken from the matrix before rounding. Rounding moves the drawing by at most half a pixel
    // each way, which the padding of 2 pixels covers.
    item.bounds = BoundsOf(matrix, triangles.low, triangles.high, {kEdgePixels, kEdgePixels});
    // The scenery reaches far past the window's edges: what lies wholly outside it
    // is not drawn at all.
    if (!Overlap(item.bounds, Window())) return;
    // The flag is set only for a drawing that crosses the field's edge. One wholly inside keeps it
    // false, so EmitItem skips the cutting tests for it.
    if (inField && !Inside(item.bounds, field_)) {
        // Beyond the field's edge nothing of the play is drawn.
        item.bounds = Intersection(item.bounds, field_);
        if (item.bounds.width <= 0 || item.bounds.height <= 0) return;
        item.inField = true;
    }
    // The place in the list is the painting order: later items cover earlier ones.
    items_.push_back(item);
}

void SceneRenderer::AddBox(Vec2 center, Vec2 half, const Affine& matrix, Color color) {
    if (color.a <= 0.0f) return;
    Item item;
    item.kind = Item::Kind::Box;
    item.matrix = matrix;
    item.color = color;
    item.center = center;
    item.half = half;
    // The centre and half size stay in local units and only the bounds are in window pixels; the
    // corners are transformed when the box is emitted.
    item.bounds = BoundsOf(matrix, center - half, center + half, {kEdgePixels, kEdgePixels});
    if (!Overlap(item.bounds, Window())) return;
    items_.push_back(item);
}

void SceneRenderer::AddFocusRing(Vec2 half, const Affine& matrix) {
    // A gold ring just outside the control, edged in dark brown on both sides, so that
    // it stands out on the parchment as well as on the sea.
    constexpr float kGap = 4.0f;
    constexpr float kEdge = 4.0f;
    constexpr float kGold = 10.0f;
    const Vec2 inner{half.x + kGap, half.y + kGap};
    // The dark ring goes down first, 4 + 10 + 4 = 18 wide, and the gold one is painted over its
    // middle. For a half width of 50 the dark runs from 54 to 72 and the gold from 58 to 68,
    // leaving 4 of dark on either side. These are the control's local units, so the ring scales
    // with it.
    AddRing(inner, 2.0f * kEdge + kGold, matrix, kFocusRingEdge);
    AddRing({inner.x + kEdge, inner.y + kEdge}, kGold, matrix, kFocusRingGold);
}

void SceneRenderer::AddRing(Vec2 inner, float thick, const Affine& matrix, Color color) {
    const float side = thick * 0.5f;
    const Vec2 outer{inner.x + thick, inner.y + thick};
    // The top and bottom bars take the full outer width and the side bars only the inner height,
    // so the four meet at the corners without overlapping. An inner half size of 50 by 20 with
    // thickness 10 gives bars of half size 60 by 5 at y 25 and -25, and of 5 by 20 at x -55 and
    // 55.
    AddBox({0.0f, inner.y + side}, {outer.x, side}, matrix, color);
    AddBox({0.0f, -inner.y - side}, {outer.x, side}, matrix, color);
    AddBox({-inner.x - side, 0.0f}, {side, inner.y}, matrix, color);
    AddBox({inner.x + side, 0.0f}, {side, inner.y}, matrix, color);
}

void SceneRenderer::Collect(const World& world) {
    items_.clear();
    // Only the count goes back to 0; the strings stay in place to be overwritten.
    textCount_ = 0;
    const WindowLayout& window = world.window();
    // The screen and the field must be set before the first item is added, because AddDrawing and
    // AddBox test bounds against them.
    screen_ = {window.width, window.height};
    field_ = {window.field.x, window.field.y, window.field.width, window.field.height};
    const Camera* camera = world.MainCamera();
    clear_ = camera != nullptr ? camera->background : Color::Black();

    sprites_.clear();
    world.ForEachRoot([this](GameObject& root) { CollectSprites(root, sprites_); });
    // Sprites of equal order have to keep the order of the hierarchy walk. If they changed places
    // between frames, FindChanges would take them for changes.
    StableSort(sprites_.begin(), sprites_.end(),
               [](const Sprite* left, const Sprite* right) { return left->order < right->order; });
    const Affine toWindow = WorldToWindow(world, camera);
    for (const Sprite* sprite : sprites_) {
        Affine matrix = toWindow * sprite->gameObject().WorldMatrix();
        // Multiplied on the right, the mirror acts first, in the sprite's own units, so the sprite
        // flips about its own origin and stays where it stands.
        if (sprite->flipX) matrix = matrix * Affine{-1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        // Sprites that are not scenery are confined to the field; scenery may fill the window
        // around it.
        AddDrawing(*sprite->recipe, matrix, sprite->tint, !sprite->scenery);
    }

    const Selectable* focused = world.Focused();
    const CanvasView view = CanvasViewFor(world);
    const Affine canvasToWindow{view.pixelsPerUnit, 0.0f, 0.0f, -view.pixelsPerUnit, view.windowCenter.x,
                                view.windowCenter.y};
    // A return inside this function ends the work on one widget only, not the walk.
    VisitWidgets(world, [&](Widget& widget, const Affine& matrix) {
        const Affine local = canvasToWindow * matrix;
        const Vec2 half = widget.size * 0.5f;
        switch (widget.kind()) {
            case WidgetKind::Image: {
                const auto* image = static_cast<const Image*>(&widget);
                if (!image->enabled()) return;
                if (image->recipe != nullptr) {
                    AddDrawing(*image->recipe, local, image->color);
                } else {
                    // The bar is filled from its left end: a half width of 50 at 0.25 gives a
                    // centre of -37.5 and a half width of 12.5, so it runs from -50 to -25. An
                    // image with a recipe is drawn whole, whatever its fill amount.
                    const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
                    AddBox({-half.x + half.x * fill, 0.0f}, {half.x * fill, half.y}, local, image->color);
                }
                return;
            }
            case WidgetKind::Toggle: {
                const auto* toggle = static_cast<const Toggle*>(&widget);
                const Color dim = toggle->interactable ? Color::White() : Color{0.6f, 0.6f, 0.6f, 0.8f};
                AddBox({}, half, local, toggle->color * dim);
                // The knob is a square that ends flush with the inner track. With a half size of
                // 40 by 20 the knob's half size is 16 and its centre 20 when lit, so it spans 4 to
                // 36, and the track's half width is 40 - 4 = 36.
                const Vec2 knobHalf{half.y * 0.8f, half.y * 0.8f};
                const bool lit = toggle->ShownLit();
                const Vec2 knobCenter{lit ? half.x - half.y : -half.x + half.y, 0.0f};
                AddBox({}, {half.x - half.y * 0.2f, half.y * 0.8f}, local,
                       (lit ? toggle->onColor : toggle->offColor) * dim);
                AddBox(knobCenter, knobHalf, local, Color::White() * dim);
                // The ring is added after the toggle's own boxes, so it lies over them but under
                // widgets visited later.
                if (toggle == focused) AddFocusRing(half, local);
                return;
            }
            case WidgetKind::Control: {
                const auto* control = static_cast<const Selectable*>(&widget);
                // A control that is disabled is still drawn, only dimmer, unlike an image or a
                // slider, which disappears.
                const Color dim =
                    control->interactable && control->enabled() ? Color::White() : Color{0.55f, 0.55f, 0.55f, 0.75f};
                if (control->recipe != nullptr) {
                    AddDrawing(*control->recipe, local, dim);
                } else {
                    AddBox({}, half, local, control->color * dim);
                }
                if (control == focused) AddFocusRing(half, local);
                return;
            }
            case WidgetKind::Slider: {
                const auto* slider = static_cast<const Slider*>(&widget);
                if (!slider->enabled()) return;
                AddBox({}, half, local, slider->background);
                const float fraction = slider->Fraction();
                // The fill is inset by 6 units on each side and grows from the left: a half width
                // of 100 leaves 94, and a fraction of 0.5 gives a centre of -47 and a half width
                // of 47, from -94 to 0.
                const Vec2 inner{half.x - 6.0f, half.y - 6.0f};
                AddBox({-inner.x + inner.x * fraction, 0.0f}, {inner.x * fraction, inner.y}, local, slider->fill);
                return;
            }
            case WidgetKind::Text: {
                const auto* text = static_cast<const Text*>(&widget);
                if (!text->enabled() || text->text.empty()) return;
                // A text run carries a centre, a box and a size but no matrix, so only the
                // position and the scale of the widget's matrix reach it.
                const Vec2 scale = local.AxisScale();
                Item item;
                item.kind = Item::Kind::Text;
                item.center = local.Apply({});
                // For a text this field holds the full width and height of the box, which is why
                // the bounds below halve it.
                item.half = {widget.size.x * scale.x, widget.size.y * scale.y};
                item.pixelSize = text->fontSize * scale.y * world.textScale();
                item.color = text->color;
                item.align = text->align;
                item.outline = text->outline;
                item.sizeRow = text->sizeRow;
                // An index, not a pointer: the list of strings may grow and move while it is
                // filled, and it is swapped with the drawn one after the frame.
                item.text = static_cast<std::uint32_t>(textCount_);
                // A text stays in its box, but its rim and a line's full height reach
                // past the box's edges by a part of the font's size.
                const Vec2 margin{item.pixelSize + kEdgePixels, item.pixelSize * 0.5f + kEdgePixels};
                item.bounds = BoundsOf({}, item.center - item.half * 0.5f, item.center + item.half * 0.5f, margin);
                // The strings keep their memory from frame to frame: steady frames allocate nothing.
                if (textCount_ == texts_.size()) texts_.emplace_back();
                texts_[textCount_++].assign(text->text);
                items_.push_back(item);
                return;
            }
        }
    });
}

// Has to run before ShareRowSizes, which overwrites the sizes of a row with fitted ones. The sizes
// in the list already include the text scale, so dividing by it gives back the text's own size.
void SceneRenderer::KeepLargerTextLarger(float textScale, Renderer& renderer) {
    if (textScale <= 1.0f) return;
    for (Item& item : items_) {
        if (item.kind != Item::Kind::Text) continue;
        TextDraw draw{texts_[item.text], item.center, item.half, item.pixelSize, item.color, item.align, item.outline};
        const float larger = renderer.FittedPixelSize(draw);
        draw.pixelSize = item.pixelSize / textScale;
        // With a scale of 1.5, a text of size 20 is listed at 30. If 30 is fitted down to 16 but
        // 20 only to 18, the item goes back to 20.
        if (larger < renderer.FittedPixelSize(draw)) item.pixelSize = draw.pixelSize;
    }
}

// Has to run before FindChanges, because one longer text can shrink its neighbours, and these must
// then count as changed too.
void SceneRenderer::ShareRowSizes(Renderer& renderer) {
    // Rows are few and short: each text of a row is met once as its row's first.
    for (std::size_t first = 0; first < items_.size(); ++first) {
        const Item& head = items_[first];
        if (head.kind != Item::Kind::Text || head.sizeRow == 0) continue;
        // A row is handled at its first text, which gathers and updates the later ones; those find
        // an earlier member here and are skipped. Row 0 stands for a text that shares its size
        // with no other.
        bool seen = false;
        for (std::size_t index = 0; index < first && !seen; ++index) {
            seen = items_[index].kind == Item::Kind::Text && items_[index].sizeRow == head.sizeRow;
        }
        if (seen) continue;
        float shared = head.pixelSize;
        for (std::size_t index = first; index < items_.size(); ++index) {
            const Item& item = items_[index];
            if (item.kind != Item::Kind::Text || item.sizeRow != head.sizeRow) continue;
            // The smallest fitted size wins: texts that fit at 24, 20 and 22 are all set to 20.
            shared = std::min(shared, renderer.FittedPixelSize({texts_[item.text], item.center, item.half,
                                                                item.pixelSize, item.color, item.align, item.outline}));
        }
        for (std::size_t index = first; index < items_.size(); ++index) {
            Item& item = items_[index];
            if (item.kind == Item::Kind::Text && item.sizeRow == head.sizeRow) item.pixelSize = shared;
        }
    }
}

// The arguments cannot be exchanged: the first item's index belongs to the current strings and the
// second's to the strings of the last frame drawn.
bool SceneRenderer::Same(const Item& item, const Item& drawn) const {
    return item.SameAs(drawn) && (item.kind != Item::Kind::Text || texts_[item.text] == drawnTexts_[drawn.text]);
}

void SceneRenderer::AddArea(PixelRect area) {
    area = ClipTo(area, screen_);
    if (area.width <= 0 || area.height <= 0) return;
    // Areas that touch, or nearly fill the box around both, are painted as one.
    for (std::size_t index = 0; index < areas_.size(); ++index) {
        // Two areas are joined when the box around both is at most 4/3 of their summed size. Two
        // 10 by 10 squares 5 apart make a box of 250, and 750 <= 800 joins them; 10 apart it is
        // 300, and 900 > 800 keeps them separate.
        const PixelRect joined = Union(areas_[index], area);
        if (Overlap(areas_[index], area) || Area(joined) * 3 <= (Area(areas_[index]) + Area(area)) * 4) {
            areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(index));
            // The larger area may now meet ones already passed over, so the search starts afresh.
            // It ends because each round has one area fewer. The return is needed, as the list
            // changed under the loop.
            AddArea(joined);
            return;
        }
    }
    // What is kept overlaps no other area, so Draw can add up their sizes without counting a pixel
    // twice.
    areas_.push_back(area);
}

void SceneRenderer::FindChanges() {
    areas_.clear();
    if (items_.size() == drawnItems_.size()) {
        for (std::size_t index = 0; index < items_.size(); ++index) {
            if (Same(items_[index], drawnItems_[index])) continue;
            // Both places need painting: the new one to show the item, the old one to remove it
            // and bring back what was beneath.
            AddArea(items_[index].bounds);
            AddArea(drawnItems_[index].bounds);
        }
        return;
    }
    // Something came or went: what stands between the unchanged start and the
    // unchanged end of the list changed, on both sides.
    std::size_t start = 0;
    while (start < items_.size() && start < drawnItems_.size() && Same(items_[start], drawnItems_[start])) ++start;
    // The end stops short of the items already matched at the start, so none is counted twice.
    // From A B C to A X B C, start is 1 and end is 2, and only X is painted; the old list's range
    // is empty.
    std::size_t end = 0;
    while (end < items_.size() - start && end < drawnItems_.size() - start &&
           Same(items_[items_.size() - 1 - end], drawnItems_[drawnItems_.size() - 1 - end])) {
        ++end;
    }
    for (std::size_t index = start; index < items_.size() - end; ++index) AddArea(items_[index].bounds);
    for (std::size_t index = start; index < drawnItems_.size() - end; ++index) AddArea(drawnItems_[index].bounds);
}

// Sends the gathered triangles as one batch. Clearing keeps the buffer's memory for the next
// batch.
void SceneRenderer::Flush(Renderer& renderer) {
    if (!vertices_.empty()) renderer.DrawTriangles(vertices_.data(), vertices_.size());
    vertices_.clear();
}

void SceneRenderer::EmitItem(const Item& item, Renderer& renderer, const PixelRect& area) {
    switch (item.kind) {
        case Item::Kind::Drawing: {
            const ShapeRecipe::Tessellation& triangles = item.recipe->Triangles();
            for (const ShapeRecipe::Piece& piece : triangles.pieces) {
                // Each piece is tested on its own, so a large drawing costs only the pieces near
                // the area. The piece's corners are in the drawing's units, so its own placement
                // is not applied here.
                const PixelRect bounds = BoundsOf(item.matrix, piece.low, piece.high, {kEdgePixels, kEdgePixels});
                if (!Overlap(bounds, area)) continue;
                // Of a drawing of the play at the field's edge, only the pieces that
                // cross the edge are cut, triangle by triangle.
                if (item.inField && !Overlap(bounds, field_)) continue;
                const bool cut = item.inField && !Inside(bounds, field_);
                // A piece placed by the identity matrix skips the multiplication, which would give
                // the same matrix.
                const bool inDrawingUnits = piece.place.a == 1.0f && piece.place.b == 0.0f && piece.place.c == 0.0f &&
                                            piece.place.d == 1.0f && piece.place.tx == 0.0f && piece.place.ty == 0.0f;
                const Affine matrix = inDrawingUnits ? item.matrix : item.matrix * piece.place;
                const Vertex* vertex = triangles.vertices.data() + piece.first;
                if (cut) {
                    for (const Vertex* end = vertex + piece.count; end - vertex >= 3; vertex += 3) {
                        // Corners are moved to window pixels before the cut, because the field's
                        // rectangle is in window pixels. The tint is applied here too, so the
                        // colours blended at the cut are final.
                        const Vertex corners[3] = {{matrix.Apply(vertex[0].position), vertex[0].color * item.color},
                                                   {matrix.Apply(vertex[1].position), vertex[1].color * item.color},
                                                   {matrix.Apply(vertex[2].position), vertex[2].color * item.color}};
                        ClipTriangle(corners, field_, clipping_, vertices_);
                    }
                    continue;
                }
                for (const Vertex* end = vertex + piece.count; vertex != end; ++vertex) {
                    vertices_.push_back({matrix.Apply(vertex->position), vertex->color * item.color});
                }
            }
            break;
        }
        case Item::Kind::Box: {
            const Vec2 low = item.center - item.half;
            const Vec2 high = item.center + item.half;
            const Vec2 a = item.matrix.Apply({low.x, low.y});
            const Vec2 b = item.matrix.Apply({high.x, low.y});
            const Vec2 c = item.matrix.Apply({high.x, high.y});
            const Vec2 d = item.matrix.Apply({low.x, high.y});
            // The two triangles share the diagonal from a to c, so together they cover the box
            // once.
            PushTriangle(vertices_, a, b, c, item.color);
            PushTriangle(vertices_, a, c, d, item.color);
            break;
        }
        case Item::Kind::Text:
            // The triangles gathered so far belong under this text and must reach the renderer
            // before it.
            Flush(renderer);
            renderer.DrawText(
                {texts_[item.text], item.center, item.half, item.pixelSize, item.color, item.align, item.outline});
            break;
    }
}

void SceneRenderer::Emit(Renderer& renderer, bool partial) {
    renderer.BeginFrame(clear_);
    if (!partial) {
        // Only the pieces of a drawing that reach into the window.
        const PixelRect window = Window();
        for (const Item& item : items_) EmitItem(item, renderer, window);
    } else {
        for (const PixelRect& area : areas_) {
            renderer.BeginArea(area);
            // Beginning an area wipes it to the clear colour, so the unchanged items that reach
            // into it are painted again too, in list order.
            for (const Item& item : items_) {
                if (Overlap(item.bounds, area)) EmitItem(item, renderer, area);
            }
            // Must come before the next area begins, or these triangles would land in that one.
            Flush(renderer);
        }
    }
    Flush(renderer);
    renderer.EndFrame();
}

// Room for a busy screen from the start (the store's grid, a crowded field, every
// text of the options), so that the first frame that busy grows no buffer.
SceneRenderer::SceneRenderer() {
    // Starting capacities, not limits: each of these buffers grows when a frame needs more.
    constexpr std::size_t kItems = 1024;
    constexpr std::size_t kTexts = 128;
    constexpr std::size_t kTextBytes = 64;
    items_.reserve(kItems);
    drawnItems_.reserve(kItems);
    for (auto* texts : {&texts_, &drawnTexts_}) {
        // The strings are really created, not just reserved, so that each can hold its own memory
        // ahead of time. The length of the list therefore says nothing about use; the text count
        // does.
        texts->resize(kTexts);
        for (std::string& text : *texts) text.reserve(kTextBytes);
    }
    areas_.reserve(128);
    vertices_.reserve(32768);
    for (auto& work : clipping_) work.reserve(64);
    sprites_.reserve(1024);
}

bool SceneRenderer::Draw(const World& world, Renderer& renderer, bool force) {
    // Goes through the whole hierarchy only when the world's count of built scenes differs from
    // the one remembered here.
    if (world.scenesBuilt() != scenesMadeIntoTriangles_) {
        scenesMadeIntoTriangles_ = world.scenesBuilt();
        world.ForEachRoot([](GameObject& root) { MakeTriangles(root); });
    }
    Collect(world);
    // Both passes change sizes in the list, so they must be finished before it is compared or
    // emitted.
    KeepLargerTextLarger(world.textScale(), renderer);
    ShareRowSizes(renderer);
    bool partial = false;
    // A new clear colour or window size affects every pixel, so the comparison is skipped and the
    // whole window is painted, as on the first or a forced frame.
    if (!force && drawnOnce_ && clear_ == drawnClear_ && screen_.width == drawnScreen_.width &&
        screen_.height == drawnScreen_.height) {
        FindChanges();
        // Changes that lie wholly outside the window leave no area either. The drawn list is left
        // alone, so the next frame is still compared with what the target shows.
        if (areas_.empty()) return false;
        long long changed = 0;
        for (const PixelRect& area : areas_) changed += Area(area);
        // In a window of 1000 by 500 the limit is about 300000 pixels: 280000 changed are painted
        // in parts, 320000 as a whole frame. A target that does not keep its frame is painted
        // whole after even the smallest change.
        partial = renderer.KeepsFrame() &&
                  static_cast<float>(changed) <
                      kMostPartialShare * static_cast<float>(Area({0, 0, screen_.width, screen_.height}));
    }
    Emit(renderer, partial);
    drawnScreen_ = screen_;
    // Items and strings must swap together, since the items refer to their strings by index.
    // Swapping also hands the old buffers back to Collect, which refills them without losing their
    // memory.
    items_.swap(drawnItems_);
    texts_.swap(drawnTexts_);
    std::swap(textCount_, drawnTextCount_);
    drawnClear_ = clear_;
    drawnOnce_ = true;
    return true;
}

}  // namespace engine
