#pragma once

namespace engine {

class Anchor;
class Behaviour;
class GameObject;
class Selectable;
class Sprite;
class Widget;
class World;

// Anything attached to a game object: behaviours, sprites, colliders, UI controls.
// A component has its own enabled switch, which is not the same thing as its object
// being switched on: a disabled button is still shown, a disabled collider is not hit.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    // The object's world, kept beside the object: every behaviour asks for it several
    // times a frame.
    World& world() const { return *world_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object and every parent switched on.
    bool IsActiveAndEnabled() const;

    // What the engine asks of every component as objects are switched on and off,
    // made and deleted, and of every shown one each frame it draws: these kinds
    // without a dynamic_cast, which costs more than the rest of those steps together.
    virtual Behaviour* AsBehaviour() { return nullptr; }
    virtual Selectable* AsSelectable() { return nullptr; }
    virtual Widget* AsWidget() { return nullptr; }
    virtual const Sprite* AsSprite() const { return nullptr; }
    virtual const Anchor* AsAnchor() const { return nullptr; }

protected:
    Component() = default;

    // Engine hooks, for components that keep registries (colliders, audio) or that
    // have steps (behaviours). Run inside `GameObject::Add` and when the object is
    // finally deleted, and whenever the enabled switch changes.
    virtual void Attached() {}
    virtual void Detached() {}
    virtual void EnabledChanged() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* object_ = nullptr;
    World* world_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
