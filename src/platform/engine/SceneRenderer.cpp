#include "platform/engine/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ShapeRecipe.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace engine {

namespace {
constexpr int kEllipseSegments = 40;
constexpr float kPi = 3.14159265358979f;

void PushTriangle(std::vector<Vertex>& out, Vec2 a, Vec2 b, Vec2 c, Color color) {
    out.push_back({a, color});
    out.push_back({b, color});
    out.push_back({c, color});
}

float Cross(Vec2 origin, Vec2 a, Vec2 b) {
    return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

bool InTriangle(Vec2 point, Vec2 a, Vec2 b, Vec2 c) {
    const float first = Cross(a, b, point);
    const float second = Cross(b, c, point);
    const float third = Cross(c, a, point);
    return first >= 0.0f && second >= 0.0f && third >= 0.0f;
}

// Ear clipping of a simple polygon already mapped to the window.
void AppendPolygon(const std::vector<Vec2>& points, Color color, std::vector<Vertex>& out) {
    const std::size_t count = points.size();
    if (count < 3) return;
    static thread_local std::vector<std::size_t> remaining;
    remaining.resize(count);
    std::iota(remaining.begin(), remaining.end(), std::size_t{0});
    float area = 0.0f;
    for (std::size_t index = 0; index < count; ++index) {
        const Vec2 a = points[index];
        const Vec2 b = points[(index + 1) % count];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0.0f) std::reverse(remaining.begin(), remaining.end());
    std::size_t guard = count * count;
    while (remaining.size() > 3 && guard-- > 0) {
        bool clipped = false;
        const std::size_t size = remaining.size();
        for (std::size_t index = 0; index < size; ++index) {
            const Vec2 a = points[remaining[(index + size - 1) % size]];
            const Vec2 b = points[remaining[index]];
            const Vec2 c = points[remaining[(index + 1) % size]];
            if (Cross(a, b, c) <= 0.0f) continue;
            bool containsOther = false;
            for (std::size_t other = 0; other < size && !containsOther; ++other) {
                if (other == index || other == (index + 1) % size || other == (index + size - 1) % size) continue;
                containsOther = InTriangle(points[remaining[other]], a, b, c);
            }
            if (containsOther) continue;
            PushTriangle(out, a, b, c, color);
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    if (remaining.size() >= 3) {
        // Whatever is left (nearly straight or odd outlines) is drawn as a fan.
        for (std::size_t index = 1; index + 1 < remaining.size(); ++index) {
            PushTriangle(out, points[remaining[0]], points[remaining[index]], points[remaining[index + 1]], color);
        }
    }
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

void SceneRenderer::AppendBox(Vec2 center, Vec2 half, const Affine& toWindow, Color color, std::vector<Vertex>& out) {
    if (color.a <= 0.0f) return;
    const Vec2 a = toWindow.Apply({center.x - half.x, center.y - half.y});
    const Vec2 b = toWindow.Apply({center.x + half.x, center.y - half.y});
    const Vec2 c = toWindow.Apply({center.x + half.x, center.y + half.y});
    const Vec2 d = toWindow.Apply({center.x - half.x, center.y + half.y});
    PushTriangle(out, a, b, c, color);
    PushTriangle(out, a, c, d, color);
}

void SceneRenderer::Tessellate(const ShapeRecipe& recipe, const Affine& toWindow, Color tint, std::vector<Vertex>& out) {
    static thread_local std::vector<Vec2> mapped;
    for (const Shape& shape : recipe.shapes) {
        const Color color = shape.color * tint;
        if (color.a <= 0.0f) continue;
        const Affine local = toWindow * Affine::Compose(shape.center, shape.rotation, {1.0f, 1.0f});
        switch (shape.kind) {
            case Shape::Kind::Rectangle:
                AppendBox({}, shape.size * 0.5f, local, color, out);
                break;
            case Shape::Kind::Ellipse: {
                const Vec2 center = local.Apply({});
                Vec2 previous = local.Apply({shape.size.x * 0.5f, 0.0f});
                for (int segment = 1; segment <= kEllipseSegments; ++segment) {
                    const float angle = 2.0f * kPi * static_cast<float>(segment) / kEllipseSegments;
                    const Vec2 next =
                        local.Apply({std::cos(angle) * shape.size.x * 0.5f, std::sin(angle) * shape.size.y * 0.5f});
                    PushTriangle(out, center, previous, next, color);
                    previous = next;
                }
                break;
            }
            case Shape::Kind::Polygon:
                mapped.clear();
                for (const Vec2 point : shape.points) mapped.push_back(toWindow.Apply(point));
                AppendPolygon(mapped, color, out);
                break;
        }
    }
}

void SceneRenderer::Flush(Renderer& renderer) {
    if (!vertices_.empty()) renderer.DrawTriangles(vertices_.data(), vertices_.size());
    vertices_.clear();
}

void SceneRenderer::Draw(const World& world, Renderer& renderer) {
    const Camera* camera = world.MainCamera();
    renderer.BeginFrame(camera != nullptr ? camera->background : Color::Black());

    sprites_.clear();
    world.ForEachRoot([this](GameObject& root) { CollectSprites(root, sprites_); });
    std::stable_sort(sprites_.begin(), sprites_.end(),
                     [](const Sprite* left, const Sprite* right) { return left->order < right->order; });
    const Affine toWindow = WorldToWindow(world, camera);
    for (const Sprite* sprite : sprites_) {
        Affine matrix = toWindow * sprite->gameObject().WorldMatrix();
        if (sprite->flipX) matrix = matrix * Affine{-1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        Tessellate(*sprite->recipe, matrix, sprite->tint, vertices_);
    }
    Flush(renderer);

    const CanvasView view = CanvasViewFor(world);
    const Affine canvasToWindow{view.pixelsPerUnit, 0.0f, 0.0f, -view.pixelsPerUnit, view.windowCenter.x,
                                view.windowCenter.y};
    VisitWidgets(world, [&](Widget& widget, const Affine& matrix) {
        const Affine local = canvasToWindow * matrix;
        const Vec2 half = widget.size * 0.5f;
        if (auto* image = dynamic_cast<Image*>(&widget)) {
            if (!image->enabled()) return;
            if (image->recipe != nullptr) {
                Tessellate(*image->recipe, local, image->color, vertices_);
            } else {
                const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
                AppendBox({-half.x + half.x * fill, 0.0f}, {half.x * fill, half.y}, local, image->color, vertices_);
            }
        } else if (auto* toggle = dynamic_cast<Toggle*>(&widget)) {
            const Color dim = toggle->interactable ? Color::White() : Color{0.6f, 0.6f, 0.6f, 0.8f};
            AppendBox({}, half, local, toggle->color * dim, vertices_);
            const Vec2 knobHalf{half.y * 0.8f, half.y * 0.8f};
            const Vec2 knobCenter{toggle->isOn() ? half.x - half.y : -half.x + half.y, 0.0f};
            AppendBox({}, {half.x - half.y * 0.2f, half.y * 0.8f}, local,
                      (toggle->isOn() ? toggle->onColor : toggle->offColor) * dim, vertices_);
            AppendBox(knobCenter, knobHalf, local, Color::White() * dim, vertices_);
        } else if (auto* control = dynamic_cast<Selectable*>(&widget)) {
            const Color dim = control->interactable && control->enabled() ? Color::White()
                                                                           : Color{0.55f, 0.55f, 0.55f, 0.75f};
            if (control->recipe != nullptr) {
                Tessellate(*control->recipe, local, dim, vertices_);
            } else {
                AppendBox({}, half, local, control->color * dim, vertices_);
            }
        } else if (auto* slider = dynamic_cast<Slider*>(&widget)) {
            if (!slider->enabled()) return;
            AppendBox({}, half, local, slider->background, vertices_);
            const float fraction = slider->Fraction();
            const Vec2 inner{half.x - 6.0f, half.y - 6.0f};
            AppendBox({-inner.x + inner.x * fraction, 0.0f}, {inner.x * fraction, inner.y}, local, slider->fill,
                      vertices_);
        } else if (auto* text = dynamic_cast<Text*>(&widget)) {
            if (!text->enabled() || text->text.empty()) return;
            Flush(renderer);
            const Vec2 scale = local.AxisScale();
            renderer.DrawText({text->text, local.Apply({}), {widget.size.x * scale.x, widget.size.y * scale.y},
                               text->fontSize * scale.y, text->color, text->align, text->outline});
        }
    });
    Flush(renderer);
    renderer.EndFrame();
}

}  // namespace engine
