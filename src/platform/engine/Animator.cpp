/*
 * Keeps named parameters, each with a flag, a fire count and an age in seconds, and lets a pose
 * function draw on them every frame. Names and parameters sit in two parallel vectors, searched in
 * order.
 */
#include "platform/engine/Animator.h"

#include "platform/engine/World.h"

namespace engine {

namespace {
// Poses ask for their parameters by name several times a frame: most names differ in
// length or first letter, which settles them without a call to compare the rest.
bool SameName(const std::string& name, std::string_view asked) {
    return name.size() == asked.size() && (asked.empty() || (name[0] == asked[0] && name == asked));
}
}  // namespace

std::size_t Animator::IndexOf(std::string_view name) {
    for (std::size_t index = 0; index < names_.size(); ++index) {
        if (SameName(names_[index], name)) return index;
    }
    // Both vectors grow together, so an index fits either. Growth can move the parameters, so
    // don't hold a pointer from Lookup across it.
    names_.emplace_back(name);
    parameters_.push_back({});
    return parameters_.size() - 1;
}

const Animator::Parameter* Animator::Lookup(std::string_view name) const {
    for (std::size_t index = 0; index < names_.size(); ++index) {
        if (SameName(names_[index], name)) return &parameters_[index];
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    Parameter& parameter = Entry(name);
    ++parameter.fireCount;
    parameter.since = 0.0;
}

void Animator::SetBool(std::string_view name, bool value) {
    Parameter& parameter = Entry(name);
    // Only a real change restarts the age; setting the same value every frame lets it run on.
    if (parameter.value != value) parameter.since = 0.0;
    parameter.value = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* parameter = Lookup(name);
    return parameter != nullptr && parameter->value;
}

std::uint32_t Animator::TriggerCount(std::string_view name) const {
    const Parameter* parameter = Lookup(name);
    return parameter != nullptr ? parameter->fireCount : 0;
}

double Animator::SecondsSinceTrigger(std::string_view name) const {
    const Parameter* parameter = Lookup(name);
    // An unknown name reads as fired very long ago.
    return parameter != nullptr ? parameter->since : 1.0e9;
}

double Animator::SecondsSinceBoolChanged(std::string_view name) const { return SecondsSinceTrigger(name); }

void Animator::OnFrame() {
    const double step = world().time().deltaTime;
    // Ages advance before the pose runs, so it sees a fresh trigger one step old.
    for (Parameter& parameter : parameters_) parameter.since += step;
    if (pose_) pose_(*this, gameObject());
}

}  // namespace engine
