/*
 * Builds the pieces that screens are made of. The makers for panels, texts, buttons and toggles
 * all go through MakeGroup for a child object, add one component to it, set its size and colours
 * and return a reference that the caller can adjust further. Captions of buttons and toggles are
 * children named "Label", and InRow depends on that name to find a button's text again.
 * FailOnMissingWiring stands apart: it ends the process when a scene was put together
 * incompletely.
 */
#include "content/UiKit.h"

#include <cstdlib>

#include "platform/Log.h"
#include "platform/engine/World.h"

namespace content {

engine::GameObject& MakeCanvas(engine::World& world, std::string name, int sortOrder) {
    engine::GameObject& canvas = world.CreateObject(std::move(name));
    canvas.Add<engine::Canvas>().sortOrder = sortOrder;
    return canvas;
}

engine::GameObject& MakeGroup(engine::GameObject& parent, std::string name, engine::Vec2 position) {
    engine::GameObject& group = parent.world().CreateObject(std::move(name), &parent);
    group.localPosition = position;
    return group;
}

engine::GameObject& MakePanel(engine::GameObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                              engine::Color color) {
    engine::GameObject& panel = MakeGroup(parent, std::move(name), position);
    auto& image = panel.Add<engine::Image>(color);
    image.size = size;
    return panel;
}

engine::Text& MakeText(engine::GameObject& parent, std::string name, std::string text, engine::Vec2 position,
                       engine::Vec2 size, float fontSize, engine::Color color) {
    engine::GameObject& object = MakeGroup(parent, std::move(name), position);
    auto& label = object.Add<engine::Text>(std::move(text), fontSize);
    label.size = size;
    // The same colour decides the rim below: white weighs 1.0 and gets one, while kInk weighs
    // about 0.16 and goes without.
    label.color = color;
    // A dark rim keeps light text readable over sea and sky; dark ink on a light
    // panel reads best without one.
    label.outline = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b > 0.5f;
    return label;
}

engine::Button& MakeButton(engine::GameObject& parent, std::string name, std::string label, engine::Vec2 position,
                           engine::Vec2 size, std::function<void()> onClick, engine::Color color) {
    engine::GameObject& object = MakeGroup(parent, std::move(name), position);
    auto& button = object.Add<engine::Button>(std::move(onClick));
    button.size = size;
    button.color = color;
    if (!label.empty()) {
        // The text scales with the button: a height of 140 gives a label 112 high at font size
        // 58.8, and 80 of the width goes to the insets.
        MakeText(object, "Label", std::move(label), {}, {size.x - 2.0f * layout::kLabelInset, size.y * 0.8f},
                 size.y * layout::kTextOnButton);
    }
    return button;
}

engine::Button& InRow(engine::Button& button, TextRow row) {
    // A button made with an empty caption has no such child and comes back unchanged.
    if (engine::GameObject* label = button.gameObject().FindChild("Label")) label->Get<engine::Text>()->sizeRow = row;
    return button;
}

engine::Toggle& MakeToggle(engine::GameObject& parent, std::string name, std::string label, engine::Vec2 position,
                           std::function<void(bool)> onChange, engine::Color labelColor) {
    engine::GameObject& object = MakeGroup(parent, std::move(name), position);
    auto& toggle = object.Add<engine::Toggle>();
    toggle.size = {160.0f, 80.0f};
    toggle.color = engine::Color::Bytes(40, 30, 20, 200);
    toggle.onValueChanged = std::move(onChange);
    if (!label.empty()) {
        // The label's right edge lies at -330 + 230 = -100 and the toggle's left edge at -80, so
        // right-aligned text ends 20 short of the toggle whatever its length.
        auto& text = MakeText(object, "Label", std::move(label), {-330.0f, 0.0f}, {460.0f, 80.0f}, 44.0f, labelColor);
        text.align = engine::TextAlign::Right;
    }
    return toggle;
}

// Names all the missing pieces in one line, so a scene lacking several shows them in a single run.
// The line is logged first because abort does not return.
void FailOnMissingWiring(const std::string& whose, const std::vector<const char*>& missing) {
    if (missing.empty()) return;
    std::string message = whose + " is missing:";
    for (const char* name : missing) message += std::string(" ") + name;
    platform::Log::Line(message);
    std::abort();
}

}  // namespace content
