#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace app {

// A thread of its own for work that must not cost a frame (the disk, a transfer that
// takes its time to stop): it does the jobs handed to it one after another, in the
// order they came. The thread starts with the first job, so that a session that hands
// over none starts none.
class WorkerThread final {
public:
    WorkerThread() = default;
    // Does the jobs still waiting, then ends the thread. A long job can see `closing`
    // and leave the rest of its work for another time.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Hands a job over and returns at once. The job, and everything it holds, ends on
    // the worker's thread; where no thread can be started, it is done at once.
    void Post(std::function<void()> job);
    // Waits until every job handed over is done, for at most `limit`; whether they are.
    bool Settle(std::chrono::milliseconds limit);
    // Whether the owner is going: for a job that could take long, to stop early.
    bool closing();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool closing_ = false;
    bool saidNoThread_ = false;
    std::thread thread_;
};

}  // namespace app
