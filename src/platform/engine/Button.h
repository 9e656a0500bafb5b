#pragma once

#include <functional>
#include <string>

#include "platform/engine/Widget.h"

namespace engine {

// Runs its operation when pressed. The label is the first text among its children.
class Button final : public Selectable {
public:
    Button() = default;
    explicit Button(std::function<void()> operation) : onClick(std::move(operation)) {}

    std::function<void()> onClick;

    void Activate() override {
        if (onClick) onClick();
    }
};

}  // namespace engine
