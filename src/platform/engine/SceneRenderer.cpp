#include "platform/engine/SceneRenderer.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ShapeRecipe.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace engine {

namespace {

bool SameMatrix(const Affine& left, const Affine& right) {
    return left.a == right.a && left.b == right.b && left.c == right.c && left.d == right.d && left.tx == right.tx &&
           left.ty == right.ty;
}

void PushTriangle(std::vector<Vertex>& out, Vec2 a, Vec2 b, Vec2 c, Color color) {
    out.push_back({a, color});
    out.push_back({b, color});
    out.push_back({c, color});
}

Affine WorldToWindow(const World& world, const Camera* camera) {
    const ScreenSize screen = world.screen();
    const float halfHeight = camera != nullptr ? camera->halfHeight : 5.0f;
    const float pixelsPerUnit = static_cast<float>(screen.height) / (2.0f * halfHeight);
    const Vec2 eye = camera != nullptr ? camera->gameObject().Position() : Vec2{};
    return {pixelsPerUnit, 0.0f, 0.0f, -pixelsPerUnit, static_cast<float>(screen.width) * 0.5f - eye.x * pixelsPerUnit,
            static_cast<float>(screen.height) * 0.5f + eye.y * pixelsPerUnit};
}

void CollectSprites(GameObject& object, std::vector<const Sprite*>& out) {
    if (!object.activeInHierarchy() || object.layer == Layer::UserInterface) return;
    for (const auto& component : object.components()) {
        const auto* sprite = dynamic_cast<const Sprite*>(component.get());
        if (sprite != nullptr && sprite->Shown() && sprite->recipe != nullptr) out.push_back(sprite);
    }
    for (std::size_t index = 0; index < object.ChildCount(); ++index) CollectSprites(object.Child(index), out);
}

}  // namespace

bool SceneRenderer::Item::SameAs(const Item& other) const {
    if (kind != other.kind || !(color == other.color)) return false;
    switch (kind) {
        case Kind::Drawing:
            return recipe == other.recipe && revision == other.revision && SameMatrix(matrix, other.matrix);
        case Kind::Box:
            return center == other.center && half == other.half && SameMatrix(matrix, other.matrix);
        case Kind::Text:
            return center == other.center && half == other.half && pixelSize == other.pixelSize &&
                   align == other.align && outline == other.outline;
    }
    return false;
}

void SceneRenderer::AddDrawing(const ShapeRecipe& recipe, const Affine& matrix, Color tint) {
    if (tint.a <= 0.0f) return;
    Item item;
    item.kind = Item::Kind::Drawing;
    item.recipe = &recipe;
    item.revision = (recipe.Triangles(), recipe.revision());
    item.matrix = matrix;
    item.color = tint;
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
    items_.push_back(item);
}

void SceneRenderer::Collect(const World& world) {
    items_.clear();
    textCount_ = 0;
    const Camera* camera = world.MainCamera();
    clear_ = camera != nullptr ? camera->background : Color::Black();

    sprites_.clear();
    world.ForEachRoot([this](GameObject& root) { CollectSprites(root, sprites_); });
    std::stable_sort(sprites_.begin(), sprites_.end(),
                     [](const Sprite* left, const Sprite* right) { return left->order < right->order; });
    const Affine toWindow = WorldToWindow(world, camera);
    for (const Sprite* sprite : sprites_) {
        Affine matrix = toWindow * sprite->gameObject().WorldMatrix();
        if (sprite->flipX) matrix = matrix * Affine{-1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        AddDrawing(*sprite->recipe, matrix, sprite->tint);
    }

    const Selectable* focused = world.Focused();
    const CanvasView view = CanvasViewFor(world);
    const Affine canvasToWindow{view.pixelsPerUnit, 0.0f, 0.0f, -view.pixelsPerUnit, view.windowCenter.x,
                                view.windowCenter.y};
    VisitWidgets(world, [&](Widget& widget, const Affine& matrix) {
        const Affine local = canvasToWindow * matrix;
        const Vec2 half = widget.size * 0.5f;
        if (auto* image = dynamic_cast<Image*>(&widget)) {
            if (!image->enabled()) return;
            if (image->recipe != nullptr) {
                AddDrawing(*image->recipe, local, image->color);
            } else {
                const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
                AddBox({-half.x + half.x * fill, 0.0f}, {half.x * fill, half.y}, local, image->color);
            }
        } else if (auto* toggle = dynamic_cast<Toggle*>(&widget)) {
            const Color dim = toggle->interactable ? Color::White() : Color{0.6f, 0.6f, 0.6f, 0.8f};
            AddBox({}, half, local, toggle->color * dim);
            const Vec2 knobHalf{half.y * 0.8f, half.y * 0.8f};
            const Vec2 knobCenter{toggle->isOn() ? half.x - half.y : -half.x + half.y, 0.0f};
            AddBox({}, {half.x - half.y * 0.2f, half.y * 0.8f}, local,
                   (toggle->isOn() ? toggle->onColor : toggle->offColor) * dim);
            AddBox(knobCenter, knobHalf, local, Color::White() * dim);
        } else if (auto* control = dynamic_cast<Selectable*>(&widget)) {
            const Color dim = control->interactable && control->enabled() ? Color::White()
                                                                           : Color{0.55f, 0.55f, 0.55f, 0.75f};
            if (control->recipe != nullptr) {
                AddDrawing(*control->recipe, local, dim);
            } else {
                AddBox({}, half, local, control->color * dim);
            }
            if (control == focused) {
                // The gamepad's highlight: a gold ring just outside the control.
                constexpr float kGap = 10.0f;
                constexpr float kThick = 8.0f;
                const Color ring = Color::Bytes(255, 214, 90);
                const Vec2 outer{half.x + kGap + kThick, half.y + kGap + kThick};
                AddBox({0.0f, outer.y - kThick * 0.5f}, {outer.x, kThick * 0.5f}, local, ring);
                AddBox({0.0f, -outer.y + kThick * 0.5f}, {outer.x, kThick * 0.5f}, local, ring);
                AddBox({-outer.x + kThick * 0.5f, 0.0f}, {kThick * 0.5f, outer.y}, local, ring);
                AddBox({outer.x - kThick * 0.5f, 0.0f}, {kThick * 0.5f, outer.y}, local, ring);
            }
        } else if (auto* slider = dynamic_cast<Slider*>(&widget)) {
            if (!slider->enabled()) return;
            AddBox({}, half, local, slider->background);
            const float fraction = slider->Fraction();
            const Vec2 inner{half.x - 6.0f, half.y - 6.0f};
            AddBox({-inner.x + inner.x * fraction, 0.0f}, {inner.x * fraction, inner.y}, local, slider->fill);
        } else if (auto* text = dynamic_cast<Text*>(&widget)) {
            if (!text->enabled() || text->text.empty()) return;
            const Vec2 scale = local.AxisScale();
            Item item;
            item.kind = Item::Kind::Text;
            item.center = local.Apply({});
            item.half = {widget.size.x * scale.x, widget.size.y * scale.y};
            item.pixelSize = text->fontSize * scale.y;
            item.color = text->color;
            item.align = text->align;
            item.outline = text->outline;
            item.text = static_cast<std::uint32_t>(textCount_);
            // The strings keep their memory from frame to frame: steady frames allocate nothing.
            if (textCount_ == texts_.size()) texts_.emplace_back();
            texts_[textCount_++].assign(text->text);
            items_.push_back(item);
        }
    });
}

bool SceneRenderer::SameAsDrawn() const {
    if (!drawnOnce_ || !(clear_ == drawnClear_) || items_.size() != drawnItems_.size()) return false;
    for (std::size_t index = 0; index < items_.size(); ++index) {
        const Item& item = items_[index];
        const Item& drawn = drawnItems_[index];
        if (!item.SameAs(drawn)) return false;
        if (item.kind == Item::Kind::Text && texts_[item.text] != drawnTexts_[drawn.text]) return false;
    }
    return true;
}

void SceneRenderer::Flush(Renderer& renderer) {
    if (!vertices_.empty()) renderer.DrawTriangles(vertices_.data(), vertices_.size());
    vertices_.clear();
}

void SceneRenderer::Emit(Renderer& renderer) {
    renderer.BeginFrame(clear_);
    for (const Item& item : items_) {
        switch (item.kind) {
            case Item::Kind::Drawing:
            {
                const ShapeRecipe::Tessellation& triangles = item.recipe->Triangles();
                for (const ShapeRecipe::Piece& piece : triangles.pieces) {
                    const bool inDrawingUnits = piece.place.a == 1.0f && piece.place.b == 0.0f &&
                                                piece.place.c == 0.0f && piece.place.d == 1.0f &&
                                                piece.place.tx == 0.0f && piece.place.ty == 0.0f;
                    const Affine matrix = inDrawingUnits ? item.matrix : item.matrix * piece.place;
                    const Vertex* vertex = triangles.vertices.data() + piece.first;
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
                PushTriangle(vertices_, a, b, c, item.color);
                PushTriangle(vertices_, a, c, d, item.color);
                break;
            }
            case Item::Kind::Text:
                Flush(renderer);
                renderer.DrawText({texts_[item.text], item.center, item.half, item.pixelSize, item.color, item.align,
                                   item.outline});
                break;
        }
    }
    Flush(renderer);
    renderer.EndFrame();
}

bool SceneRenderer::Draw(const World& world, Renderer& renderer, bool force) {
    Collect(world);
    if (!force && SameAsDrawn()) return false;
    Emit(renderer);
    items_.swap(drawnItems_);
    texts_.swap(drawnTexts_);
    std::swap(textCount_, drawnTextCount_);
    drawnClear_ = clear_;
    drawnOnce_ = true;
    return true;
}

}  // namespace engine
