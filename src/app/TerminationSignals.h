#pragma once

#include <csignal>

namespace app {

// SIGTERM and SIGINT end the game the way closing its window does: from the call on,
// either one sets the stop flag, the frame loop stops, and the saved progress is
// closed as on any other way out. A console waiting for its next line wakes up and
// ends too.
void EndOnTerminationSignals();

// The flag the signals set, for the frame loops to look at.
const volatile std::sig_atomic_t* StopFlag();

}  // namespace app
