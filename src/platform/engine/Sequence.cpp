/*
 * Gives coroutine frames their memory from the shared frame pool, and ends the process, after
 * logging a line, when an exception escapes a sequence's body.
 */
#include "platform/engine/Sequence.h"

#include <exception>

#include "platform/Log.h"
#include "platform/engine/FramePool.h"

namespace engine {

void SequencePromise::unhandled_exception() noexcept {
    platform::Log::Line("a timed sequence threw an exception; the game cannot go on");
    std::terminate();
}

void* SequencePromise::operator new(std::size_t size) { return FramePool::Instance().Allocate(size); }

void SequencePromise::operator delete(void* frame, std::size_t size) noexcept {
    FramePool::Instance().Release(frame, size);
}

}  // namespace engine
