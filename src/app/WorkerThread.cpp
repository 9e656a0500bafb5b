/*
 * Runs jobs in order on one background thread, started by the first Post. One mutex guards the
 * queue and flags, and one condition variable announces every change: a new job, a finished one,
 * or closing. Waiters therefore recheck their own condition on waking.
 */
#include "app/WorkerThread.h"

#include <string>
#include <system_error>
#include <utility>

#include "platform/Log.h"

namespace app {

WorkerThread::~WorkerThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void WorkerThread::Post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { Work(); });
            } catch (const std::system_error& failure) {
                if (!saidNoThread_) {
                    platform::Log::Line(std::string("no thread for the work kept off the frame: ") + failure.what());
                }
                saidNoThread_ = true;
            }
        }
        if (thread_.joinable()) {
            jobs_.push_back(std::move(job));
            // A moved-from function may still test as non-empty, so it is cleared; the test below
            // then means "not queued".
            job = nullptr;
        }
    }
    // Without a thread of its own the work is still done, on the caller's.
    if (job) {
        job();
        return;
    }
    changed_.notify_all();
}

void WorkerThread::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
        // Closing alone does not end the loop: waiting jobs are done first.
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // The job runs unlocked, so that Post and closing can be called meanwhile, even from the
        // job itself.
        lock.unlock();
        job();
        job = nullptr;  // what it held goes here, off the thread that handed it over
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

bool WorkerThread::Settle(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return jobs_.empty() && !busy_; });
}

bool WorkerThread::closing() {
    std::lock_guard<std::mutex> lock(mutex_);
    return closing_;
}

}  // namespace app
