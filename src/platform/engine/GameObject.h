#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class World;

// Layers an object can be on. Ray casts skip `IgnoreRaycast` (coins, effects).
enum class Layer : int { Default = 0, IgnoreRaycast = 2, UserInterface = 5 };

// A node of a scene: name, tag, layer, a local transform, ordered children and the
// components attached to it. Objects are made by `World::CreateObject` or from a
// template by `World::Instantiate`, and owned by their parent (or the world).
class GameObject final {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    Layer layer = Layer::Default;

    // Transform relative to the parent. Positions are in world units for scene
    // objects and in reference pixels for objects under a canvas.
    Vec2 localPosition{};
    float localRotation = 0.0f;  // degrees, counter-clockwise
    Vec2 localScale{1.0f, 1.0f};

    World& world() const { return *world_; }

    // --- hierarchy ---------------------------------------------------------------
    GameObject* parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    GameObject& Child(std::size_t index) const { return *children_[index]; }
    // Moves this object under `newParent` (nullptr: to the scene root) as its last
    // child, keeping the local transform.
    void SetParent(GameObject* newParent);
    // A direct child with this name, or nullptr.
    GameObject* FindChild(std::string_view childName) const;
    // Depth-first search of the whole subtree (not this object), active or not.
    GameObject* FindDescendant(std::string_view childName) const;

    // --- switching on and off ----------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs enable steps (and creation steps, the first time) inside the call; a
    // switch-off runs disable steps and ends the sequences of every behaviour below.
    void SetActive(bool active);

    // --- transform in world space --------------------------------------------------
    Affine LocalMatrix() const { return Affine::Compose(localPosition, localRotation, localScale); }
    Affine WorldMatrix() const;
    // An object at the top level is where its local position says, without a matrix.
    Vec2 Position() const { return parent_ == nullptr ? localPosition : WorldMatrix().Apply({}); }
    void SetPosition(Vec2 worldPosition);
    // A relative move in world units; overlapping moves add up and undo exactly. An
    // object at the top level (every enemy, every frame) moves without a call.
    void Translate(Vec2 worldDelta) {
        if (parent_ == nullptr) {
            localPosition += worldDelta;
            return;
        }
        TranslateUnderParent(worldDelta);
    }

    // --- components ----------------------------------------------------------------
    template <class T, class... Args>
    T& Add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& reference = *component;
        Attach(std::move(component));
        return reference;
    }
    template <class T>
    T* Get() const {
        for (const auto& component : components_) {
            if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
                // Nothing derives from a final kind, so a component is one exactly when
                // its own type is: a comparison of types, where a dynamic_cast would
                // walk the class hierarchy of every component it passes.
                const Component& held = *component;
                if (typeid(held) == typeid(T)) return static_cast<T*>(component.get());
            } else if constexpr (std::is_base_of_v<Behaviour, T>) {
                // Only a behaviour can be one: sprites, colliders and the rest are passed
                // by without a dynamic_cast.
                if (Behaviour* behaviour = component->AsBehaviour()) {
                    if (auto* typed = dynamic_cast<T*>(behaviour)) return typed;
                }
            } else if (auto* typed = dynamic_cast<T*>(component.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    // This object or the first in its subtree (depth-first) that has a T.
    template <class T>
    T* GetInChildren(bool includeSwitchedOff = true) const {
        if (auto* own = Get<T>()) return own;
        for (const auto& child : children_) {
            if (!includeSwitchedOff && !child->activeSelf_) continue;
            if (auto* found = child->template GetInChildren<T>(includeSwitchedOff)) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool pendingDestroy() const { return pendingDestroy_; }

private:
    void TranslateUnderParent(Vec2 worldDelta);
    friend class World;

    void Attach(std::unique_ptr<Component> component);

    World* world_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the world adopts the object
    bool pendingDestroy_ = false;
    bool kept_ = false;              // survives scene loads
    bool awaitingCreation_ = false;  // built, its creation steps not yet run
};

}  // namespace engine
