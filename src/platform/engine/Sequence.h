#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/engine/Coroutine.h"

namespace engine {

class Sequence;

// Which clock the current wait of a sequence counts on.
enum class WaitClock : std::uint8_t {
    None,    // not waiting (running, or not started yet)
    Scaled,  // game time: stands still while the time scale is 0
    Real,    // unscaled time: goes on while the game is stopped
    Frame,   // resumes in the next frame
};

struct SequencePromise {
    WaitClock clock = WaitClock::None;
    double waitSeconds = 0.0;
    double waited = 0.0;
    std::uint64_t waitBeganFrame = 0;
    // The sequence this one awaits (run to its end inside this one), and the one that
    // awaits this one. A frame that ends takes its child with it.
    coro::coroutine_handle<SequencePromise> child{};
    coro::coroutine_handle<SequencePromise> parent{};

    SequencePromise() = default;
    SequencePromise(const SequencePromise&) = delete;
    SequencePromise& operator=(const SequencePromise&) = delete;
    ~SequencePromise() {
        if (child) child.destroy();
    }

    Sequence get_return_object() noexcept;
    // Suspended at first so the scheduler can register the sequence under its owner
    // before it runs its first step.
    coro::suspend_always initial_suspend() noexcept { return {}; }
    // Suspended at the end so the scheduler, not the coroutine, frees the frame.
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    [[noreturn]] void unhandled_exception() noexcept;

    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
};

// A timed sequence that has been made but not yet started. It is move-only; one that
// is dropped unstarted frees its frame. Start it with `Behaviour::StartSequence`, or
// `co_await` it inside another sequence: it then runs to its end as a step of that
// one (to its first wait at once), under the same owner, and ends with it.
class [[nodiscard]] Sequence final {
public:
    using promise_type = SequencePromise;
    using Handle = coro::coroutine_handle<SequencePromise>;

    Sequence() = default;
    explicit Sequence(Handle handle) : handle_(handle) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, nullptr); }

    // Awaiting a sequence runs it inside the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        // Runs the child up to its first wait; one that ends at once lets the parent
        // go on at once (no suspension).
        bool await_suspend(Handle parent) noexcept {
            parent.promise().child = child;
            child.promise().parent = parent;
            child.resume();
            if (!child.done()) return true;
            parent.promise().child = nullptr;
            child.destroy();
            return false;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{Release()}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_{};
};

inline Sequence SequencePromise::get_return_object() noexcept {
    return Sequence{Sequence::Handle::from_promise(*this)};
}

namespace detail {
struct WaitAwaiter {
    WaitClock clock;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept {
        auto& promise = handle.promise();
        promise.clock = clock;
        promise.waitSeconds = seconds;
        promise.waited = 0.0;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// `co_await WaitSeconds(0.2)`: waits 0.2 s of game time (scaled by the time scale).
inline detail::WaitAwaiter WaitSeconds(double seconds) { return {WaitClock::Scaled, seconds}; }
// `co_await WaitRealSeconds(0.5)`: waits 0.5 s of real time, also while the game is stopped.
inline detail::WaitAwaiter WaitRealSeconds(double seconds) { return {WaitClock::Real, seconds}; }
// `co_await NextFrame()`: resumes in the next frame.
inline detail::WaitAwaiter NextFrame() { return {WaitClock::Frame, 0.0}; }
// `co_await WaitOn(clock, 0.1)`: a wait whose clock is data (a kind's blink, say).
inline detail::WaitAwaiter WaitOn(WaitClock clock, double seconds) {
    return clock == WaitClock::Frame ? NextFrame() : detail::WaitAwaiter{clock, seconds};
}

}  // namespace engine
