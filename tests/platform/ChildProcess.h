#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testsupport {

// The unprivileged account tests switch to when they run as root, so that file
// permissions bite.
constexpr uid_t kNobody = 65534;

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// Runs `body` in a forked child (as "nobody" when `unprivileged` and the tests run as
// root) and gives what it returned: empty for success, else what went wrong. A child
// that dies says so. Keeps process-wide changes (limits, users) out of the test run.
inline std::string InChild(bool unprivileged, const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string verdict;
        if (unprivileged && RunningAsRoot() && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            verdict = "could not become nobody";
        } else {
            verdict = body();
        }
        std::size_t sent = 0;
        while (sent < verdict.size()) {
            const ssize_t written = ::write(pipeEnds[1], verdict.data() + sent, verdict.size() - sent);
            if (written <= 0) break;
            sent += static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string verdict;
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) verdict.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child died with status " + std::to_string(status) + "; it said: " + verdict;
    return verdict;
}

}  // namespace testsupport
