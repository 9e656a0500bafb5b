/*
 * Passes changes of a component's enabled switch, and a behaviour's sequence calls, on to the
 * world.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the hook runs, because Behaviour::EnabledChanged reads it to choose its
    // branch.
    enabled_ = enabled;
    EnabledChanged();
}

bool Component::IsActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Behaviour::EnabledChanged() {
    World& owner = world();
    if (enabled()) {
        // A behaviour not yet created, or on a switched-off object, gets no enable step here;
        // `live_` likewise guards the disable step.
        if (created_ && gameObject().activeInHierarchy()) owner.EnableBehaviour(*this);
    } else if (live_) {
        owner.DisableBehaviour(*this);
    }
}

SequenceId Behaviour::StartSequence(const char* kind, Sequence sequence) {
    if (!gameObject().activeInHierarchy()) return {};
    return world().sequences().Start(*this, kind, std::move(sequence));
}

void Behaviour::StopSequence(SequenceId id) { world().sequences().Stop(id); }

void Behaviour::StopAllSequences() { world().sequences().StopAll(*this); }

bool Behaviour::IsSequenceRunning(std::string_view kind) const { return world().sequences().IsRunning(*this, kind); }

}  // namespace engine
