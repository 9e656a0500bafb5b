#pragma once

namespace testsupport {

// A recording of version 1.2.3 that pauses a run and mutes the sound on the pause
// overlay (a saved setting), then ends: what a replay must keep out of the session's
// own settings and saved progress.
constexpr const char* kMutingRun =
    "parry-pirate recording 1\n"
    "version 1.2.3\n"
    "seed 7\n"
    "scene 1\n"
    "watch 1\n"
    "60 key Escape\n"
    "90 toggle SoundTogglePauseMenu\n"
    "end 150 0000000000000000\n";

}  // namespace testsupport
