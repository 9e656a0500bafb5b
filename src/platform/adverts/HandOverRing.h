#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace platform {

// A fixed ring that one thread fills and one other thread empties, without a lock:
// neither side ever waits for the other. A full ring refuses the value; an empty one
// gives nothing. `Capacity` is a power of two.
template <class T, std::size_t Capacity>
class HandOverRing final {
    static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "the capacity is a power of two");

public:
    // The filling thread only. False, leaving `value` as it was, when the ring is full.
    bool TryPush(T& value) {
        const std::uint64_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == Capacity) return false;
        slots_[head % Capacity] = std::move(value);
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // The emptying thread only. False when there is nothing in the ring.
    bool TryPop(T& out) {
        const std::uint64_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        out = std::move(slots_[tail % Capacity]);
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, Capacity> slots_{};
    // Apart, so that the two threads do not share a cache line for their counters.
    alignas(64) std::atomic<std::uint64_t> head_{0};  // values ever pushed
    alignas(64) std::atomic<std::uint64_t> tail_{0};  // values ever popped
};

}  // namespace platform
