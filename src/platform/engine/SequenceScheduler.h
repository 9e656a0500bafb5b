#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Sequence.h"

namespace engine {

class Behaviour;
class GameObject;

// Identifies one started sequence; stays valid (and simply stops matching) after the
// sequence has ended.
struct SequenceId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const SequenceId&) const = default;
};

// Runs every timed sequence of a world. Sequences are kept in the order they were
// started and resumed in that order, once per frame, after all per-frame steps.
// A wait of t seconds ends in the first frame in which the time summed on its clock
// since the wait began reaches t; the frame in which a wait begins adds nothing to it.
class SequenceScheduler final {
public:
    SequenceScheduler();
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Registers the sequence under `owner` and runs it up to its first wait, inside
    // this call. `kind` is a name for queries; it must outlive the sequence (use a
    // string literal).
    SequenceId Start(Behaviour& owner, const char* kind, Sequence sequence);

    void Stop(SequenceId id);
    void StopAll(const Behaviour& owner);
    bool IsRunning(SequenceId id) const;
    bool IsRunning(const Behaviour& owner, std::string_view kind) const;
    bool IsRunningUnder(const GameObject& object, std::string_view kind) const;
    std::size_t RunningCount() const { return running_; }
    // Calls `visit` with the owner of every sequence still running, for checks that
    // no sequence outlives its object.
    template <class Visit>
    void ForEachOwner(Visit&& visit) const {
        for (const Task& task : tasks_) {
            if (task.handle && !task.cancelled) visit(task.owner);
        }
    }

    // Advances every waiting sequence by this frame's time and resumes those whose
    // waits have ended. `frame` is the number of the frame being run.
    void ResumeDue(double scaledDelta, double realDelta, std::uint64_t frame);
    // The frame that sequences started from now on count their first wait from.
    void SetCurrentFrame(std::uint64_t frame) { currentFrame_ = frame; }

private:
    struct Task {
        Sequence::Handle handle{};
        // The innermost sequence the task runs (the handle itself, or one it awaits):
        // the one whose wait the task is in.
        Sequence::Handle waiting{};
        const Behaviour* owner = nullptr;
        const char* kind = "";
        std::uint64_t id = 0;
        bool resuming = false;
        bool cancelled = false;
    };

    // Runs the task's next step. Returns false when the task ended (finished or was
    // stopped during its step) and its frame has been freed.
    bool Step(std::size_t index);
    // The sequence of the task that waits now: the innermost awaited one.
    static Sequence::Handle Waiting(Sequence::Handle root);
    void Finish(std::size_t index);
    void Compact();

    std::vector<Task> tasks_;
    std::uint64_t nextId_ = 1;
    std::uint64_t currentFrame_ = 0;
    std::size_t running_ = 0;
    int passDepth_ = 0;
};

}  // namespace engine
