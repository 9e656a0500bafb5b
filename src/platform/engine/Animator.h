#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace engine {

// Named triggers and bools that drive an object's poses. Content supplies the pose:
// a function run every frame that reads the parameters (and how long ago each
// trigger fired, in game time) and moves, turns or tints the object's parts.
// Tests read the parameters back: a bool's last value, a trigger's fire count.
class Animator final : public Behaviour {
public:
    using Pose = std::function<void(Animator&, GameObject&)>;
    // A parameter found once by name, for a pose that reads it every frame: the entry
    // is added when missing, and stays where it is for the animator's life.
    struct ParameterId {
        std::size_t index = 0;
    };

    Animator() = default;
    explicit Animator(Pose pose) : pose_(std::move(pose)) {}

    void SetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);

    bool GetBool(std::string_view name) const;
    std::uint32_t TriggerCount(std::string_view name) const;
    // Game seconds since the trigger last fired; a large number if it never did.
    double SecondsSinceTrigger(std::string_view name) const;
    // Game seconds since the bool last changed value.
    double SecondsSinceBoolChanged(std::string_view name) const;

    ParameterId Find(std::string_view name) { return {IndexOf(name)}; }
    bool GetBool(ParameterId id) const { return parameters_[id.index].value; }
    std::uint32_t TriggerCount(ParameterId id) const { return parameters_[id.index].fireCount; }
    double SecondsSinceTrigger(ParameterId id) const { return parameters_[id.index].since; }
    void SetPose(Pose pose) { pose_ = std::move(pose); }

private:
    void OnFrame() override;

    // What a parameter holds, apart from its name: every clock moves on every frame,
    // and a field of walkers keeps all of them in a few cache lines.
    struct Parameter {
        double since = 1.0e9;
        std::uint32_t fireCount = 0;
        bool value = false;
    };
    // The parameter's place (added when missing), or none for a lookup.
    std::size_t IndexOf(std::string_view name);
    const Parameter* Lookup(std::string_view name) const;
    Parameter& Entry(std::string_view name) { return parameters_[IndexOf(name)]; }

    std::vector<std::string> names_;  // one per parameter, in the same order
    std::vector<Parameter> parameters_;
    Pose pose_;
};

}  // namespace engine
