/*
 * Starts a program with posix_spawn, talks to it over pipes and collects its exit status, all from
 * the calling thread. Pump is the single place that reads: it moves bytes from the pipes into the
 * line list and the error text, and the waiting methods call it in short rounds until their
 * deadline. Descriptors hold -1 once closed, and a pid of -1 means no program started. WaitForExit
 * reaps the child and remembers its status, which from then on stops Signal and the destructor
 * from using the pid.
 */
#include "support/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Rounds to the nearest tenth and drops a zero tenth: 1540 ms gives 15 tenths, "1.5 s"; 2000 ms
// gives 20, "2 s".
std::string SecondsText(std::chrono::milliseconds limit) {
    const long long tenths = (limit.count() + 50) / 100;
    return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") + " s";
}

// Resetting to -1 makes a second call harmless; otherwise it could close an unrelated descriptor
// that has since been given the same number.
void CloseIfOpen(int& descriptor) {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

// A pipe whose ends are not handed to programs started later (each program gets
// only the ends it is given, on its standard streams).
bool MakePipe(int ends[2]) { return ::pipe2(ends, O_CLOEXEC) == 0; }

// The whole length goes into the nanoseconds field, which must stay below one second; callers here
// pass at most 5 ms.
void Nap(std::chrono::milliseconds length) {
    const timespec pause{0, static_cast<long>(std::chrono::nanoseconds(length).count())};
    ::nanosleep(&pause, nullptr);
}

}  // namespace

std::string DescribeStatus(int status) {
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" + ::strsignal(WTERMSIG(status)) + ")";
    }
    // Neither exited nor killed, such as a stopped process. The waits in this class pass WNOHANG
    // alone, so they don't report stops.
    return "wait status " + std::to_string(status);
}

ChildProgram::ChildProgram(std::string name, const std::filesystem::path& program,
                           const std::vector<std::string>& arguments)
    : ChildProgram(std::move(name), program, arguments, Options()) {}

ChildProgram::ChildProgram(std::string name, const std::filesystem::path& program,
                           const std::vector<std::string>& arguments, const Options& options)
    : name_(std::move(name)) {
    // Everything the child needs is made here, before the spawn: after it the child
    // runs nothing of ours until the program starts.
    std::vector<std::string> words;
    words.push_back(program.string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of `words`, so that vector must not change again before the
    // spawn. The same holds for `added` and envp.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> replaced = options.unset;
    std::vector<std::string> added = options.set;
    // A variable being set is also dropped from the inherited ones, so the program doesn't get two
    // entries for one name. "A=1" adds "A" to the names to drop.
    for (const std::string& setting : added) replaced.push_back(setting.substr(0, setting.find('=')));
    std::vector<char*> envp;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        bool removed = false;
        for (const std::string& name : replaced) {
            const bool named = std::strncmp(*variable, name.c_str(), name.size()) == 0;
            // The '=' must follow the name directly, so dropping "PATH" leaves "PATHEXT=..."
            // alone. The index is within the string because the whole name matched first.
            removed = removed || (named && (*variable)[name.size()] == '=');
        }
        if (!removed) envp.push_back(*variable);
    }
    for (std::string& setting : added) envp.push_back(setting.data());
    envp.push_back(nullptr);

    // Ends that are never made stay -1, so the cleanup below can close all of them without asking
    // which pipes exist.
    int toChild[2] = {-1, -1};
    int fromChild[2] = {-1, -1};
    int errorsFromChild[2] = {-1, -1};
    const bool pipeInput = options.inputFile.empty();
    if ((pipeInput && !MakePipe(toChild)) || !MakePipe(fromChild) ||
        (options.keepErrors && !MakePipe(errorsFromChild))) {
        // The message is built before the closes, which could overwrite errno.
        startFailure_ = std::string("could not make a pipe: ") + std::strerror(errno);
        for (int* ends : {toChild, fromChild, errorsFromChild}) {
            CloseIfOpen(ends[0]);
            CloseIfOpen(ends[1]);
        }
        return;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (pipeInput) {
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, options.inputFile.c_str(), O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    if (options.keepErrors) {
        posix_spawn_file_actions_adddup2(&actions, errorsFromChild[1], STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // The program starts with every signal at its default and none blocked but those
    // asked for, whatever the test run inherited.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    // The disposition of these two signals cannot be changed, so they are kept out of the set to
    // be reset.
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : options.blocked) sigaddset(&blocked, signal);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &blocked);
    // Without these flags the spawn would ignore both signal sets.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t child = -1;
    // posix_spawn returns the error number instead of setting errno, and takes the path as it
    // stands, with no search through PATH.
    const int error = ::posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The test must give up its copies of the child's ends. While it held a write end, reading
    // would never reach end of file; while it held the read end, writing to a program that closed
    // its input would not fail.
    CloseIfOpen(toChild[0]);
    CloseIfOpen(fromChild[1]);
    CloseIfOpen(errorsFromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
    errorOutput_ = errorsFromChild[0];
    // Non-blocking mode belongs to the test's ends alone; the child's ends are separate open
    // files, so its own reads and writes still block as usual.
    for (const int descriptor : {input_, output_, errorOutput_}) {
        if (descriptor >= 0) ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    }
    if (error != 0) {
        startFailure_ = "could not start " + program.string() + ": " + std::strerror(error);
        CloseIfOpen(input_);
        CloseIfOpen(output_);
        CloseIfOpen(errorOutput_);
        // Lets ReadLine return at once instead of waiting out its limit for a program that isn't
        // there.
        outputEnded_ = true;
        return;
    }
    pid_ = child;
}

ChildProgram::~ChildProgram() {
    CloseIfOpen(input_);
    CloseIfOpen(output_);
    CloseIfOpen(errorOutput_);
    // Once reaped, the pid may belong to another process, so it must not be signalled.
    if (pid_ < 0 || exited_) return;
    ::kill(pid_, SIGKILL);
    // A killed program is gone at once; the bound only keeps a stuck kernel from
    // holding the test run.
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0 && Clock::now() < giveUp) Nap(std::chrono::milliseconds(2));
}

::testing::AssertionResult ChildProgram::Started() const {
    if (pid_ >= 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name_ << ": " << startFailure_;
}

std::size_t ChildProgram::Offer(std::string_view text) {
    if (input_ < 0 || text.empty()) return 0;
    // A program that closed its input makes the write fail with EPIPE; the signal
    // that comes with it is taken here rather than ending the test run.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const ssize_t wrote = ::write(input_, text.data(), text.size());
    if (wrote < 0 && errno == EPIPE) {
        // A zero timeout takes a pending SIGPIPE without waiting if there is none. It has to
        // happen before the old mask is restored, or the signal would be delivered then.
        const timespec now{0, 0};
        ::sigtimedwait(&pipeSignal, nullptr, &now);
        CloseIfOpen(input_);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // A full pipe and a closed one both give 0; the caller tells them apart by whether input_ is
    // still open.
    return wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
}

::testing::AssertionResult ChildProgram::Send(std::string_view text, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!text.empty()) {
        if (input_ < 0) {
            return ::testing::AssertionFailure() << name_ << " closed its input before taking it all; " << Transcript();
        }
        text.remove_prefix(Offer(text));
        if (text.empty()) break;
        // The time is checked after an offer, so even a zero limit makes one attempt to write.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return TimedOut("to take its input", limit);
        pollfd writable{input_, POLLOUT, 0};
        ::poll(&writable, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
        // Meanwhile the program may be waiting for its output to be read.
        Pump(Clock::now());
    }
    return ::testing::AssertionSuccess();
}

// The program sees end of input after reading what is already in the pipe. Sending more text
// afterwards fails.
void ChildProgram::CloseInput() { CloseIfOpen(input_); }

// Does one round: a wait for data, then at most one read per stream. It may return with no new
// line, so callers loop. A deadline of now collects what is there without waiting.
void ChildProgram::Pump(Clock::time_point deadline) {
    for (;;) {
        pollfd streams[2];
        int count = 0;
        if (output_ >= 0) streams[count++] = {output_, POLLIN, 0};
        if (errorOutput_ >= 0) streams[count++] = {errorOutput_, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (count == 0) {
            // With both streams closed there is nothing to poll; the short sleep keeps a caller's
            // loop from spinning while it waits for the exit.
            if (left > 0) Nap(std::chrono::milliseconds(std::min<long long>(left, 5)));
            return;
        }
        // The time left is held at zero or above, because a negative timeout would make poll wait
        // without limit.
        const int ready = ::poll(streams, static_cast<nfds_t>(count), static_cast<int>(std::max<long long>(left, 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        for (int index = 0; index < count; ++index) {
            if (streams[index].revents == 0) continue;
            int& descriptor = streams[index].fd == output_ ? output_ : errorOutput_;
            char buffer[4096];
            const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            // Zero bytes means no process holds the write end any more; other errors are treated
            // as the end too.
            if (got <= 0) {
                if (&descriptor == &output_) outputEnded_ = true;
                CloseIfOpen(descriptor);
                continue;
            }
            if (&descriptor == &errorOutput_) {
                errors_.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            // A read can stop mid-line. "ab\ncd" yields the line "ab" and keeps "cd"; a later
            // "e\n" completes it as "cde".
            partial_.append(buffer, static_cast<std::size_t>(got));
            for (auto end = partial_.find('\n'); end != std::string::npos; end = partial_.find('\n')) {
                lines_.push_back(partial_.substr(0, end));
                partial_.erase(0, end + 1);
            }
        }
        // A last line without a newline still counts as a line once the output has ended.
        if (outputEnded_ && !partial_.empty()) {
            lines_.push_back(partial_);
            partial_.clear();
        }
        return;
    }
}

std::optional<std::string> ChildProgram::ReadLine(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // Lines already read are handed out first, even after the output ended. They stay in lines_
    // for Transcript; linesTaken_ just moves past them.
    while (linesTaken_ == lines_.size()) {
        if (outputEnded_ || Clock::now() >= deadline) return std::nullopt;
        Pump(deadline);
    }
    return lines_[linesTaken_++];
}

::testing::AssertionResult ChildProgram::WaitForLine(std::string_view line, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Lines that don't match are used up, so a later ReadLine continues after them. Waiting
        // for two lines must follow the order they are printed in.
        const std::optional<std::string> next = ReadLine(std::max(left, std::chrono::milliseconds(0)));
        if (next && *next == line) return ::testing::AssertionSuccess();
        if (next) continue;
        if (outputEnded_) {
            return ::testing::AssertionFailure()
                   << name_ << " closed its output without printing \"" << line << "\"; " << Transcript();
        }
        return TimedOut("to print \"" + std::string(line) + "\"", limit);
    }
}

void ChildProgram::Signal(int signal) const {
    // A program that ended but wasn't reaped keeps its pid, so the signal can't reach a stranger.
    if (pid_ >= 0 && !exited_) ::kill(pid_, signal);
}

::testing::AssertionResult ChildProgram::WaitForExit(std::chrono::milliseconds limit, int& status) {
    if (pid_ < 0) return Started();
    const auto deadline = Clock::now() + limit;
    // A process can be reaped once, so later calls skip the loop and give the stored status.
    while (!exited_) {
        int got = 0;
        const pid_t reaped = ::waitpid(pid_, &got, WNOHANG);
        if (reaped == pid_) {
            exited_ = true;
            status_ = got;
            break;
        }
        if (reaped < 0 && errno != EINTR) {
            return ::testing::AssertionFailure() << "could not wait for " << name_ << ": " << std::strerror(errno);
        }
        if (Clock::now() >= deadline) return TimedOut("to exit", limit);
        // Its output is read meanwhile, so that it never waits on a full pipe.
        Pump(std::min(deadline, Clock::now() + std::chrono::milliseconds(5)));
    }
    status = status_;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ChildProgram::WaitForEnd(std::chrono::milliseconds limit, int& status) {
    // One deadline covers both the exit and the draining of the pipes, so the total stays within
    // `limit`.
    const auto deadline = Clock::now() + limit;
    ::testing::AssertionResult exited = WaitForExit(limit, status);
    if (!exited) return exited;
    // What it printed before it exited is in the pipes still; a process it left
    // behind may hold them open, so this wait is bounded too.
    while ((output_ >= 0 || errorOutput_ >= 0) && Clock::now() < deadline) Pump(deadline);
    if (output_ >= 0 || errorOutput_ >= 0) return TimedOut("to close its output after it exited", limit);
    return ::testing::AssertionSuccess();
}

std::string ChildProgram::Transcript() const {
    constexpr std::size_t kShownLines = 40;
    constexpr std::size_t kShownErrorBytes = 4000;
    std::string text = "it printed";
    if (lines_.empty() && partial_.empty()) text += " nothing";
    if (lines_.size() > kShownLines) text += " (last " + std::to_string(kShownLines) + " lines)";
    text += ":";
    // With 45 lines the first shown is index 5, leaving the last 40.
    const std::size_t first = lines_.size() > kShownLines ? lines_.size() - kShownLines : 0;
    for (std::size_t index = first; index < lines_.size(); ++index) text += "\n  " + lines_[index];
    if (!partial_.empty()) text += "\n  " + partial_ + " (no end of line)";
    if (!errors_.empty()) {
        text += "\nstandard error";
        text += errors_.size() > kShownErrorBytes ? " (its end):\n" + errors_.substr(errors_.size() - kShownErrorBytes)
                                                  : ":\n" + errors_;
    }
    return text;
}

::testing::AssertionResult ChildProgram::TimedOut(const std::string& waitedFor, std::chrono::milliseconds limit) const {
    return ::testing::AssertionFailure() << "waited " << SecondsText(limit) << " for " << name_ << " " << waitedFor
                                         << ", in vain; " << Transcript();
}

}  // namespace testsupport
