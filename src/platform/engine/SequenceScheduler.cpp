/*
 * Drives coroutine sequences from a task list, one slot for each started root. Start runs a
 * sequence to its first wait; afterwards ResumeDue, called with the frame's times and number, adds
 * up waits and lets Step resume the due ones. Step works on the innermost awaited coroutine and
 * climbs back to its parents as children end. Ended tasks only have their slot emptied, so indices
 * hold while sequences start or stop others, and Compact removes those slots after the pass.
 */
#include "platform/engine/SequenceScheduler.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace engine {

namespace {
// Fixed steps are summed in double precision; this slack makes thirty steps of 1/60 s
// count as the half second they are, instead of a hair under it.
constexpr double kClockSlack = 1e-7;
constexpr std::size_t kInitialCapacity = 256;
}  // namespace

SequenceScheduler::SequenceScheduler() { tasks_.reserve(kInitialCapacity); }

SequenceScheduler::~SequenceScheduler() {
    for (Task& task : tasks_) {
        if (task.handle) task.handle.destroy();
    }
}

SequenceId SequenceScheduler::Start(Behaviour& owner, const char* kind, Sequence sequence) {
    // The empty id has value 0, which no task gets because numbering starts at 1.
    if (!sequence.Valid()) return {};
    Task task;
    // The task now owns the frame, which Finish or the destructor frees.
    task.handle = sequence.Release();
    task.owner = &owner;
    task.kind = kind;
    task.id = nextId_++;
    tasks_.push_back(task);
    ++running_;
    const SequenceId id{task.id};
    Step(tasks_.size() - 1);
    return id;
}

Sequence::Handle SequenceScheduler::Waiting(Sequence::Handle root) {
    Sequence::Handle waiting = root;
    while (waiting.promise().child) waiting = waiting.promise().child;
    return waiting;
}

bool SequenceScheduler::Step(std::size_t index) {
    const Sequence::Handle root = tasks_[index].handle;
    tasks_[index].resuming = true;
    // No waiting handle is set before the first step, so that step resumes the root itself.
    Sequence::Handle current = tasks_[index].waiting ? tasks_[index].waiting : root;
    current.promise().clock = WaitClock::None;
    current.resume();
    // An awaited sequence that has ended hands back to the one awaiting it, which
    // goes on in the same step. (The step may have started other sequences, so the
    // vector may have moved.)
    while (current != root && current.done() && !tasks_[index].cancelled) {
        const Sequence::Handle parent = current.promise().parent;
        // Unlink before destroying: a promise destroys its linked child, so a stale link would
        // free this frame twice.
        parent.promise().child = nullptr;
        current.destroy();
        current = parent;
        current.promise().clock = WaitClock::None;
        current.resume();
    }
    // Taken only after the last resume, since a sequence started during the step can reallocate
    // the vector.
    Task& task = tasks_[index];
    task.resuming = false;
    if (root.done() || task.cancelled) {
        Finish(index);
        return false;
    }
    task.waiting = Waiting(root);
    task.waiting.promise().waitBeganFrame = currentFrame_;
    return true;
}

void SequenceScheduler::Finish(std::size_t index) {
    Task& task = tasks_[index];
    if (!task.handle) return;
    // Destroying the root also frees a chain of awaited children, through the promise destructors.
    task.handle.destroy();
    task.handle = nullptr;
    task.waiting = nullptr;
    task.owner = nullptr;
    --running_;
}

void SequenceScheduler::Stop(SequenceId id) {
    for (std::size_t index = 0; index < tasks_.size(); ++index) {
        Task& task = tasks_[index];
        if (task.id != id.value || !task.handle) continue;
        if (task.resuming) {
            // A coroutine can't be destroyed while it is executing, so Step frees it once control
            // returns. Queries already report it as ended.
            task.cancelled = true;
        } else {
            Finish(index);
        }
        return;
    }
}

void SequenceScheduler::StopAll(const Behaviour& owner) {
    for (std::size_t index = 0; index < tasks_.size(); ++index) {
        Task& task = tasks_[index];
        if (task.owner != &owner || !task.handle) continue;
        if (task.resuming) {
            task.cancelled = true;
        } else {
            Finish(index);
        }
    }
}

bool SequenceScheduler::IsRunning(SequenceId id) const {
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [id](const Task& task) { return task.id == id.value && task.handle && !task.cancelled; });
}

bool SequenceScheduler::IsRunning(const Behaviour& owner, std::string_view kind) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const Task& task) {
        return task.owner == &owner && task.handle && !task.cancelled && kind == task.kind;
    });
}

bool SequenceScheduler::IsRunningUnder(const GameObject& object, std::string_view kind) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const Task& task) {
        // The handle test must come first, because Finish nulls the owner of an emptied slot.
        return task.handle && !task.cancelled && &task.owner->gameObject() == &object && kind == task.kind;
    });
}

void SequenceScheduler::ResumeDue(double scaledDelta, double realDelta, std::uint64_t frame) {
    currentFrame_ = frame;
    ++passDepth_;
    // Sequences started during this pass are appended and began their wait this frame,
    // so they are skipped below and resume from the next frame on.
    for (std::size_t index = 0; index < tasks_.size(); ++index) {
        Task& task = tasks_[index];
        if (!task.handle || task.cancelled) continue;
        SequencePromise& promise = task.waiting.promise();
        if (promise.waitBeganFrame == frame) continue;
        bool due = false;
        switch (promise.clock) {
            case WaitClock::Scaled:
                // With a delta of 0.02, a 0.05 s wait begun in frame 10 reaches 0.02, 0.04 and
                // 0.06, and so ends in frame 13. The excess 0.01 isn't carried into the next wait.
                promise.waited += scaledDelta;
                due = promise.waited + kClockSlack >= promise.waitSeconds;
                break;
            case WaitClock::Real:
                promise.waited += realDelta;
                due = promise.waited + kClockSlack >= promise.waitSeconds;
                break;
            case WaitClock::Frame: due = true; break;
            case WaitClock::None: break;
        }
        if (due) Step(index);
    }
    --passDepth_;
    // Only the outermost pass compacts, as erasing would shift the indices an enclosing pass still
    // uses.
    if (passDepth_ == 0) Compact();
}

void SequenceScheduler::Compact() {
    // Equal counts mean that no slot is empty.
    if (running_ == tasks_.size()) return;
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const Task& task) { return !task.handle; }),
                 tasks_.end());
}

}  // namespace engine
