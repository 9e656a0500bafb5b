/*
 * Launches a game binary as a child process for the end-to-end tests and hands back its exit code
 * and output as a GameRun. The public launch functions differ only in what they pass to Run, which
 * puts script or console text into temporary files, completes the arguments, waits for the end and
 * gathers the output. TempDataDir ties a folder to a scope, both for a test's saved progress and
 * for Run's own input files. The remaining functions build launch arguments or pick text out of a
 * finished run.
 */
#include "RunGame.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>

#include "support/ChildProgram.h"

namespace e2e {

TempDataDir::TempDataDir() {
    std::random_device device;
    // The process id and a random number keep test processes running side by side, and several
    // folders within one process, apart.
    path_ = std::filesystem::temp_directory_path() /
            ("parry-pirate-test-" + std::to_string(getpid()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(path_);
}

TempDataDir::~TempDataDir() {
    std::error_code ignored;
    // The error_code overload is needed because a destructor is noexcept: a filesystem_error
    // thrown from here would end the whole test process.
    std::filesystem::remove_all(path_, ignored);
}

namespace {
// How long one run of the game may take: the slowest takes well under a second under
// the sanitizers. Past it the run fails saying what it ran, before the test's own
// limit in ctest (60 s) ends the whole test without a word.
constexpr std::chrono::seconds kRunLimit{45};

// A run of `binary` with `arguments`, given `script` as a script file and `input` as
// what is typed into its console (each left out when empty), its environment
// without the variables `unset` and with those of `set`.
GameRun Run(std::vector<std::string> arguments, const std::string& script, const std::string& input = {},
            const std::filesystem::path& binary = PARRY_PIRATE_BINARY, const std::vector<std::string>& unset = {},
            const std::vector<std::string>& set = {}) {
    // Declared before `game` and so destroyed after it, which keeps the script and input files in
    // place for as long as the child object exists.
    TempDataDir scratch;
    testsupport::ChildProgram::Options options;
    options.inputFile = "/dev/null";
    options.unset = unset;
    options.set = set;
    if (!script.empty()) {
        const auto scriptPath = scratch.path() / "script.txt";
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before the game starts.
        std::ofstream(scriptPath) << script;
        arguments.push_back("--script");
        arguments.push_back(scriptPath.string());
    }
    if (!input.empty()) {
        options.inputFile = scratch.path() / "input.txt";
        std::ofstream(options.inputFile) << input;
        arguments.push_back("--console");
    }
    std::string command = binary.string();
    for (const std::string& argument : arguments) command += " " + argument;

    GameRun run;
    testsupport::ChildProgram game("the game", binary, arguments, options);
    int status = 0;
    const ::testing::AssertionResult ended = game.WaitForEnd(kRunLimit, status);
    run.lines = game.Lines();
    run.errors = game.Errors();
    // ADD_FAILURE records the failure without leaving the function, so the partial output is still
    // returned, with exitCode at its default of -1.
    if (!ended) {
        ADD_FAILURE() << command << "\n" << ended.message();
        run.errors += "\n(stopped: it did not end within " + std::to_string(kRunLimit.count()) + " s)";
        return run;
    }
    // WEXITSTATUS has a meaning only after a normal exit; a game ended by a signal gives -1, which
    // no real exit code equals.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
}  // namespace

std::vector<std::string> HeadlessLaunch(const TempDataDir& data, int seed, std::vector<std::string> stored) {
    std::vector<std::string> arguments{"--headless", "--seed", std::to_string(seed), "--data-dir",
                                       data.path().string()};
    for (std::string& setting : stored) {
        arguments.push_back("--set");
        arguments.push_back(std::move(setting));
    }
    return arguments;
}

GameRun RunGame(const std::vector<std::string>& arguments, const std::string& script) { return Run(arguments, script); }

GameRun RunConsole(const std::vector<std::string>& arguments, const std::string& input) {
    return Run(arguments, {}, input);
}

GameRun RunBinary(const std::filesystem::path& binary, const std::vector<std::string>& arguments) {
    return Run(arguments, {}, {}, binary);
}

GameRun RunGameWithEnvironment(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                               const std::string& script) {
    return Run(arguments, script, {}, PARRY_PIRATE_BINARY, {}, environment);
}

GameRun RunGameWithoutDisplay(const std::vector<std::string>& arguments, const std::string& script) {
    return Run(arguments, script, {}, PARRY_PIRATE_BINARY, {"DISPLAY", "WAYLAND_DISPLAY"});
}

std::string Transcript(const GameRun& run) {
    std::string text;
    for (const std::string& line : run.lines) text += line + "\n";
    return text + run.errors;
}

std::string LineWith(const GameRun& run, const std::string& fragment) {
    for (const std::string& line : run.lines) {
        if (line.find(fragment) != std::string::npos) return line;
    }
    return {};
}

std::string ObjectText(const std::string& line, const std::string& group) {
    const auto key = line.find("\"" + group + "\":{");
    if (key == std::string::npos) return {};
    const auto begin = line.find('{', key);
    int depth = 0;
    // With group "a", the line {"a":{"b":{}},"c":1} takes depth through 1, 2, 1, 0 and yields
    // {"b":{}}. A line that ends before depth returns to 0 yields an empty string.
    for (auto at = begin; at < line.size(); ++at) {
        depth += line[at] == '{' ? 1 : line[at] == '}' ? -1 : 0;
        if (depth == 0) return line.substr(begin, at - begin + 1);
    }
    return {};
}

}  // namespace e2e
