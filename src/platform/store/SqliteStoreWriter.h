#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The progress store's own thread, which commits the changes the frame thread hands
// it to the file in order, and the ring they come through. It retries for as long as
// the file is busy (another program holding it) or the disk refuses (full); the
// journal holds every change meanwhile. Shared by the store and the thread, so that a
// thread left behind at close (inside a call to the disk that does not come back)
// ends on its own.
class StoreWriter final {
public:
    struct Change {
        const std::string* key;  // a key of the store's values, whose nodes never move or go
        int value;
        std::uint64_t number;
    };
    using Values = std::map<std::string, int, std::less<>>;

    // Starts the thread on `connection`, which it owns with the lock from then on;
    // `committed` is what the file holds, `backlog` what an earlier run left in the
    // journal (committed first, in one transaction).
    static std::shared_ptr<StoreWriter> Start(std::filesystem::path file, std::filesystem::path journal,
                                              sqlite3* connection, int lockDescriptor, Values committed,
                                              std::vector<Change> backlog);
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // The frame thread's side.
    void Push(const Change& change);
    // Moves what waits in overflow_, then `latest`, into the ring as far as it has room.
    void HandOver(const Change* latest = nullptr);
    bool AllCommitted() const;
    bool OnDisk(std::string_view key, int value) const;
    // Lets the thread commit what it can until `giveUpAt`, then end. False when it is
    // still inside a call to the disk a while later: the store then abandons it.
    bool Stop(std::chrono::steady_clock::time_point giveUpAt);
    // Leaves the thread to end by itself, committing nothing more, with the keys its
    // changes point at.
    void Abandon(Values keys);

private:
    StoreWriter(std::filesystem::path file, std::filesystem::path journal, sqlite3* connection, int lockDescriptor,
                Values committed, std::vector<Change> backlog);
    void Loop();
    bool Commit(const Change* changes, std::size_t count, int& failure);
    bool AllInTheFile(std::size_t tail) const;
    void ToldLeftForNextStart() const;

    const std::filesystem::path file_;
    const std::filesystem::path journal_;
    sqlite3* const connection_;
    const int lockDescriptor_;
    sqlite3_stmt* upsert_ = nullptr;      // the thread's
    sqlite3_stmt* markUpsert_ = nullptr;  // the thread's
    bool markTableMade_ = false;          // the thread's

    // From the frame thread to the writer, without a lock: the frame thread fills
    // slots up to ringHead_, the writer takes them up to ringTail_. What does not fit
    // waits in overflow_ (frame thread only) for the next write; it grows a block at
    // a time, so a writer far behind never makes a write copy the whole backlog.
    static constexpr std::size_t kRingSize = 1 << 14;
    std::unique_ptr<Change[]> ring_;
    std::atomic<std::size_t> ringHead_{0};
    std::atomic<std::size_t> ringTail_{0};
    std::deque<Change> overflow_;
    std::atomic<std::size_t> committedCount_{0};  // changes committed so far, in ring order
    const std::vector<Change> backlog_;
    std::atomic<bool> backlogCommitted_;

    std::mutex waitMutex_;  // for the writer's sleep and its end
    std::condition_variable wake_;
    std::condition_variable ended_;
    std::atomic<bool> stopping_{false};
    std::chrono::steady_clock::time_point giveUpAt_;  // under waitMutex_
    bool loopEnded_ = false;                          // under waitMutex_
    std::atomic<bool> abandoned_{false};
    Values keys_;  // the store's values, once it has gone

    mutable std::mutex committedMutex_;
    Values committed_;  // what the database holds, for Saved
    std::thread thread_;
};

}  // namespace platform
