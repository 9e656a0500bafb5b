/*
 * Manages an object's components, its place in the hierarchy and its active state. Attach and
 * SetParent move ownership through unique pointers, while SetActive and SetParent leave the
 * switching of a whole subtree to the world. Changes to components, parent or active switch raise
 * `objectChanges_`.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string objectName) : name(std::move(objectName)), world_(&world) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
    ++world_->objectChanges_;
    // Both pointers are set before the Attached hook, since hooks reach the world through them.
    component->object_ = this;
    component->world_ = world_;
    Component& attached = *component;
    components_.push_back(std::move(component));
    attached.Attached();
    if (Behaviour* behaviour = attached.AsBehaviour()) world_->BehaviourAttached(*behaviour);
}

Affine GameObject::WorldMatrix() const {
    const Affine local = LocalMatrix();
    return parent_ != nullptr ? parent_->WorldMatrix() * local : local;
}

void GameObject::SetPosition(Vec2 worldPosition) {
    if (parent_ == nullptr) {
        localPosition = worldPosition;
        return;
    }
    // The parent's matrix is undone: with an unturned, unscaled parent at (10, 0), world (12, 3)
    // becomes local (2, 3).
    localPosition = parent_->WorldMatrix().Inverse().Apply(worldPosition);
}

void GameObject::TranslateUnderParent(Vec2 worldDelta) {
    // Needs a parent, as `parent_` is used without a check.
    localPosition += parent_->WorldMatrix().Inverse().ApplyToVector(worldDelta);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (const auto& child : children_) {
        if (child->name == childName) return child.get();
    }
    return nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view childName) const {
    for (const auto& child : children_) {
        if (child->name == childName) return child.get();
        // Searches depth first, so a match deep under the first child wins over a direct second
        // child.
        if (GameObject* found = child->FindDescendant(childName)) return found;
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) return;
    auto& from = world_->SiblingsOf(*this);
    auto found = std::find_if(from.begin(), from.end(),
                              [this](const std::unique_ptr<GameObject>& entry) { return entry.get() == this; });
    // Ownership is taken out before the erase, which would otherwise delete this object.
    std::unique_ptr<GameObject> self = std::move(*found);
    from.erase(found);
    // A move under another parent may switch the object on or off, and changes where
    // it is found: what was found before it may no longer hold.
    ++world_->objectChanges_;
    const bool wasActive = activeInHierarchy_;
    parent_ = newParent;
    // Asked again now that `parent_` has changed, to get the new list; the object joins at its
    // end.
    auto& to = world_->SiblingsOf(*this);
    to.push_back(std::move(self));
    const bool nowActive = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    // A move between two active parents, or two inactive ones, runs no switching steps.
    if (wasActive != nowActive) {
        if (nowActive) {
            world_->ActivateSubtree(*this);
        } else {
            world_->DeactivateSubtree(*this);
        }
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    ++world_->objectChanges_;
    activeSelf_ = active;
    const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
    // Under a switched-off parent only the object's own switch changes, because it stays inactive
    // in the hierarchy either way.
    if (!parentActive) return;
    if (active) {
        world_->ActivateSubtree(*this);
    } else {
        world_->DeactivateSubtree(*this);
    }
}

}  // namespace engine
