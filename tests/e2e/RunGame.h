#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct GameRun {
    int exitCode = -1;
    std::vector<std::string> lines;  // standard output, one entry per line
    std::string errors;              // standard error
};

// A fresh, empty data directory under the system's temp folder, removed with the
// object.
class TempDataDir final {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The arguments of a headless run with a fixed seed and saved progress in `data`,
// each of `stored` ("KEY=VALUE") written before start-up.
std::vector<std::string> HeadlessLaunch(const TempDataDir& data, int seed, std::vector<std::string> stored = {});

// Runs the real game binary with these arguments, feeding `script` to it as a script
// file (nothing when empty), and collects what it printed.
GameRun RunGame(const std::vector<std::string>& arguments, const std::string& script = {});

// The same with `--console`, typing `input` into it as a person at the keyboard would.
GameRun RunConsole(const std::vector<std::string>& arguments, const std::string& input);

// The same with another copy of the game's binary.
GameRun RunBinary(const std::filesystem::path& binary, const std::vector<std::string>& arguments);

// The same with these variables ("NAME=VALUE") set in its environment.
GameRun RunGameWithEnvironment(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                               const std::string& script = {});

// The same, as on a machine with no display at all.
GameRun RunGameWithoutDisplay(const std::vector<std::string>& arguments, const std::string& script = {});

// Everything the run printed, standard output then standard error, for failure messages.
std::string Transcript(const GameRun& run);

// The first output line that contains `fragment`, or empty.
std::string LineWith(const GameRun& run, const std::string& fragment);

// The text of the object under the key `group` in a JSON line (brace-matched), or
// empty when there is none.
std::string ObjectText(const std::string& line, const std::string& group);

}  // namespace e2e
