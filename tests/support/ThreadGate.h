#pragma once

// A gate that another thread waits at until the test opens it, or, should the test
// itself be stuck waiting on that thread, until a watchdog does.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testsupport {

class ThreadGate final {
public:
    void Wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    // Opens the gate after `seconds` of real time; true when it had to.
    bool OpenedByWatchdog(double seconds) {
        std::unique_lock lock(mutex_);
        const bool inTime = opened_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return open_; });
        open_ = true;
        lock.unlock();
        opened_.notify_all();
        return !inTime;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace testsupport
