#include "app/TerminationSignals.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace app {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

#if defined(__unix__) || defined(__APPLE__)
// An empty input put in place of the console's when a stop is asked for: a signal
// landing just before the console starts to wait for its next line would otherwise
// leave it waiting for a line that never comes.
int emptyInput = -1;
#endif

extern "C" void RequestStop(int) {
    stopRequested = 1;
#if defined(__unix__) || defined(__APPLE__)
    if (emptyInput >= 0) ::dup2(emptyInput, STDIN_FILENO);
#endif
}

}  // namespace

void EndOnTerminationSignals() {
#if defined(__unix__) || defined(__APPLE__)
    if (emptyInput < 0) emptyInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a console waiting for a line wakes up and ends too.
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A game started with them blocked (the mask is inherited) would never hear them.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    sigprocmask(SIG_UNBLOCK, &ending, nullptr);
#else
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
#endif
}

const volatile std::sig_atomic_t* StopFlag() { return &stopRequested; }

}  // namespace app
