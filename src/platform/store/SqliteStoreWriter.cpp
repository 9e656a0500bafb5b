#include "platform/store/SqliteStoreWriter.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <optional>
#include <utility>

#include "platform/Log.h"
#include "platform/store/SqliteProgressFile.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// How long the writer rests after a failed commit.
constexpr std::chrono::milliseconds kRetryInterval{250};
// How often an idle writer looks for changes whose signal it missed.
constexpr std::chrono::milliseconds kPollInterval{50};
// Past the time it was given at close, a writer that has not ended is inside one call
// to the disk that does not come back (a hung network share, a failing disk); closing
// leaves it behind.
constexpr std::chrono::milliseconds kStuckMargin{500};
// Changes committed in one transaction at most. The writer gives the processor up
// after each transaction, so a batch is also the longest the frame thread can be kept
// waiting when the two share a core (some 0.1 ms for this many).
constexpr std::size_t kBatch = 64;

}  // namespace

std::shared_ptr<StoreWriter> StoreWriter::Start(fs::path file, fs::path journal, sqlite3* connection,
                                                int lockDescriptor, Values committed, std::vector<Change> backlog) {
    std::shared_ptr<StoreWriter> writer(new StoreWriter(std::move(file), std::move(journal), connection, lockDescriptor,
                                                        std::move(committed), std::move(backlog)));
    // The thread keeps the writer alive, so one left behind at close ends on its own.
    writer->thread_ = std::thread([writer] { writer->Loop(); });
    return writer;
}

StoreWriter::StoreWriter(fs::path file, fs::path journal, sqlite3* connection, int lockDescriptor, Values committed,
                         std::vector<Change> backlog)
    : file_(std::move(file)),
      journal_(std::move(journal)),
      connection_(connection),
      lockDescriptor_(lockDescriptor),
      ring_(new Change[kRingSize]),
      backlog_(std::move(backlog)),
      backlogCommitted_(backlog_.empty()),
      committed_(std::move(committed)) {}

StoreWriter::~StoreWriter() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(markUpsert_);
    // The last connection folds the log into the file as it closes.
    sqlite3_close(connection_);
    if (lockDescriptor_ >= 0) ::close(lockDescriptor_);
}

void StoreWriter::Push(const Change& change) { HandOver(&change); }

void StoreWriter::HandOver(const Change* latest) {
    std::size_t head = ringHead_.load(std::memory_order_relaxed);
    const std::size_t tail = ringTail_.load(std::memory_order_acquire);
    const std::size_t before = head;
    while (!overflow_.empty() && head - tail < kRingSize) {
        ring_[head++ % kRingSize] = overflow_.front();
        overflow_.pop_front();
    }
    if (latest != nullptr) {
        // Order is kept: with room left, nothing waits any more.
        if (head - tail < kRingSize) {
            ring_[head++ % kRingSize] = *latest;
        } else {
            overflow_.push_back(*latest);
        }
    }
    if (head == before) return;
    ringHead_.store(head, std::memory_order_release);
    wake_.notify_one();
}

bool StoreWriter::AllCommitted() const {
    return overflow_.empty() && backlogCommitted_.load(std::memory_order_acquire) &&
           committedCount_.load(std::memory_order_acquire) == ringHead_.load(std::memory_order_relaxed);
}

bool StoreWriter::OnDisk(std::string_view key, int value) const {
    std::lock_guard<std::mutex> lock(committedMutex_);
    const auto onDisk = committed_.find(key);
    return onDisk != committed_.end() && onDisk->second == value;
}

bool StoreWriter::Stop(std::chrono::steady_clock::time_point giveUpAt) {
    // What did not fit in the ring goes in as room frees up, for a moment.
    while (!overflow_.empty() && std::chrono::steady_clock::now() < giveUpAt) {
        HandOver();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    {
        std::lock_guard<std::mutex> lock(waitMutex_);
        giveUpAt_ = giveUpAt;
        stopping_.store(true);
    }
    wake_.notify_all();
    std::unique_lock<std::mutex> lock(waitMutex_);
    // Past the time it was given, the thread is inside one call to the disk that has
    // not come back.
    if (!ended_.wait_until(lock, giveUpAt + kStuckMargin, [this] { return loopEnded_; })) return false;
    lock.unlock();
    thread_.join();
    return true;
}

void StoreWriter::Abandon(Values keys) {
    keys_ = std::move(keys);
    abandoned_.store(true);
    thread_.detach();
}

bool StoreWriter::Commit(const Change* changes, std::size_t count, int& failure) {
    failure = sqlite3_exec(connection_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (failure != SQLITE_OK) return false;
    const auto fail = [&](int result) {
        failure = result;
        if (sqlite3_get_autocommit(connection_) == 0) sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
        // A mark table made in the rolled-back transaction is gone again.
        if (!markTableMade_) {
            sqlite3_finalize(markUpsert_);
            markUpsert_ = nullptr;
        }
        return false;
    };
    if (!markTableMade_) {
        const int made = sqlite3_exec(connection_, ProgressFile::kCreateMarkTable, nullptr, nullptr, nullptr);
        if (made != SQLITE_OK) return fail(made);
    }
    const std::pair<sqlite3_stmt**, const char*> statements[] = {{&upsert_, ProgressFile::kUpsertValue},
                                                                 {&markUpsert_, ProgressFile::kUpsertMark}};
    for (auto [statement, sql] : statements) {
        if (*statement != nullptr) continue;
        const int prepared = sqlite3_prepare_v3(connection_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (prepared != SQLITE_OK) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
            return fail(prepared);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Change& change = changes[i];
        sqlite3_bind_text(upsert_, 1, change.key->data(), static_cast<int>(change.key->size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, change.value);
        const int result = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (result != SQLITE_DONE) return fail(result);
    }
    // The changes come in the order they were numbered, the last the newest.
    sqlite3_bind_int64(markUpsert_, 1, static_cast<sqlite3_int64>(changes[count - 1].number));
    const int marked = sqlite3_step(markUpsert_);
    sqlite3_reset(markUpsert_);
    if (marked != SQLITE_DONE) return fail(marked);
    const int committed = sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr);
    if (committed != SQLITE_OK) return fail(committed);
    markTableMade_ = true;
    std::lock_guard<std::mutex> lock(committedMutex_);
    for (std::size_t i = 0; i < count; ++i) committed_.insert_or_assign(*changes[i].key, changes[i].value);
    return true;
}

void StoreWriter::Loop() {
    using Clock = std::chrono::steady_clock;
    // The writer yields to everything else (the lowest priority a thread may take,
    // yet never starved, so closing never waits on a busy machine), so it takes no
    // frame's time; a game that sleeps between frames leaves it plenty, and what
    // waits is in the journal meanwhile. It shares no lock with the frame thread.
    if (::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19) != 0) {
        // Left at the game's priority: writes still never wait on it.
    }
    std::vector<Change> batch;
    batch.reserve(kBatch);
    std::size_t tail = ringTail_.load(std::memory_order_relaxed);
    int lastFailure = SQLITE_OK;
    const auto pastGiveUp = [this] {
        if (!stopping_.load()) return false;
        std::lock_guard<std::mutex> lock(waitMutex_);
        return Clock::now() >= giveUpAt_;
    };
    for (;;) {
        if (abandoned_.load()) break;
        // What an earlier run left goes first, whole, then the changes of this one in
        // order: what failed before, then what came since.
        const bool backlog = !backlogCommitted_.load(std::memory_order_relaxed);
        if (!backlog) {
            const std::size_t head = ringHead_.load(std::memory_order_acquire);
            while (batch.size() < kBatch && tail != head) batch.push_back(ring_[tail++ % kRingSize]);
            ringTail_.store(tail, std::memory_order_release);
        }
        if (!backlog && batch.empty()) {
            if (stopping_.load()) break;
            std::unique_lock<std::mutex> lock(waitMutex_);
            // A change signals; the time-out covers one that came just before the wait.
            wake_.wait_for(lock, kPollInterval, [this, tail] {
                return stopping_.load() || ringHead_.load(std::memory_order_acquire) != tail;
            });
            continue;
        }
        int failure = SQLITE_OK;
        const bool done =
            backlog ? Commit(backlog_.data(), backlog_.size(), failure) : Commit(batch.data(), batch.size(), failure);
        if (done) {
            if (backlog) {
                backlogCommitted_.store(true, std::memory_order_release);
            } else {
                committedCount_.fetch_add(batch.size(), std::memory_order_release);
                batch.clear();
            }
            if (lastFailure != SQLITE_OK && !abandoned_.load()) {
                Log::Line("saved progress: " + QuotedPath(file_) + " is being saved again");
            }
            lastFailure = SQLITE_OK;
            if (pastGiveUp()) {
                if (!AllInTheFile(tail)) ToldLeftForNextStart();
                break;
            }
            // A frame thread that is writing on this core gets it back now, not at the
            // end of the writer's share of it (a whole scheduler tick, 4 ms).
            std::this_thread::yield();
            continue;
        }
        if (failure != lastFailure && !abandoned_.load()) {
            Log::Line("saved progress: " + QuotedPath(file_) + " cannot be written just now (" + PlainWords(failure) +
                      "); the game keeps every change and saves it as soon as it can");
        }
        lastFailure = failure;
        if (pastGiveUp()) {
            ToldLeftForNextStart();
            break;
        }
        // Try again after a rest, or sooner when another change comes in.
        std::unique_lock<std::mutex> lock(waitMutex_);
        const std::size_t seen = ringHead_.load(std::memory_order_acquire);
        const bool wasStopping = stopping_.load();
        wake_.wait_for(lock, wasStopping ? std::chrono::milliseconds(50) : kRetryInterval, [this, seen, wasStopping] {
            return stopping_.load() != wasStopping || ringHead_.load(std::memory_order_acquire) != seen;
        });
    }
    {
        std::lock_guard<std::mutex> lock(waitMutex_);
        loopEnded_ = true;
    }
    ended_.notify_all();
}

bool StoreWriter::AllInTheFile(std::size_t tail) const {
    return backlogCommitted_.load() && tail == ringHead_.load(std::memory_order_acquire);
}

void StoreWriter::ToldLeftForNextStart() const {
    if (abandoned_.load()) return;
    Log::Line("saved progress: some changes are not in " + QuotedPath(file_) + " yet; they wait in " +
              QuotedPath(journal_) + " and are saved at the next start");
}

}  // namespace platform
