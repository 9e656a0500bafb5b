#pragma once

#include <cstddef>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/SequenceScheduler.h"

namespace engine {

// Game logic attached to an object. The engine runs these steps, all on the frame
// thread; see `World::Step` for where each falls in a frame.
//
//  OnCreate       once, when the object is first switched on in the hierarchy (at
//                 scene load, inside the copy call of a template, or at the first
//                 switch-on of an object that started switched off). May find other
//                 objects, read stored values and switch objects on or off.
//  OnEnable       each time the behaviour becomes active and enabled, right after
//                 OnCreate the first time and inside every later switch-on call.
//  OnFirstEnable  once, before the behaviour's first OnFrame: at the end of a scene
//                 load, or at the start of the next frame for objects switched on
//                 during a frame.
//  OnFrame        every frame while active and enabled, also while the time scale is
//                 0 (it then sees a scaled frame time of 0). Must not read wall time.
//  OnDisable      inside the switch-off call (of the object, a parent, or this
//                 behaviour), and before OnDestroy. The behaviour's sequences are
//                 ended as well when the object is switched off.
//  OnDestroy      once, at the end of the frame in which the object was destroyed,
//                 or when its scene is unloaded.
class Behaviour : public Component {
public:
    ~Behaviour() override = default;
    Behaviour* AsBehaviour() final { return this; }

    // Starts a timed sequence owned by this behaviour: it runs up to its first wait
    // inside this call, and ends without its remaining steps when this behaviour's
    // object is switched off or `StopAllSequences` is called. Starting one while the
    // object is switched off does nothing. `kind` names it for `IsSequenceRunning`.
    SequenceId StartSequence(const char* kind, Sequence sequence);
    SequenceId StartSequence(Sequence sequence) { return StartSequence("", std::move(sequence)); }
    void StopSequence(SequenceId id);
    void StopAllSequences();
    bool IsSequenceRunning(std::string_view kind) const;

    bool created() const { return created_; }

protected:
    Behaviour() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstEnable() {}
    virtual void OnFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    void EnabledChanged() final;

    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // enable step run and not yet disabled
    std::size_t tickSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
