/*
 * Starts the game binary through a shell command and returns its exit code, output lines and error
 * text. The launchers differ only in what they pass to Run, which puts the script, typed input and
 * error output in files of a scratch directory that is removed when it returns. The remaining
 * functions pick lines and JSON objects out of what was collected.
 */
#include "RunGame.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace e2e {

namespace {
// Inside single quotes the shell leaves everything alone except the quote itself, which is closed,
// escaped and reopened: it's becomes 'it'\''s'.
std::string QuoteForShell(const std::string& text) {
    std::string quoted = "'";
    for (const char character : text) {
        if (character == '\'') {
            quoted += "'\\''";
        } else {
            quoted += character;
        }
    }
    return quoted + "'";
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}
}  // namespace

TempDataDir::TempDataDir() {
    std::random_device device;
    // The process id keeps tests running in parallel apart, and the random number separates
    // directories made within one process.
    path_ = std::filesystem::temp_directory_path() /
            ("parry-pirate-test-" + std::to_string(getpid()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(path_);
}

TempDataDir::~TempDataDir() {
    std::error_code ignored;
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the test program.
    std::filesystem::remove_all(path_, ignored);
}

namespace {
GameRun Run(const std::string& prefix, const std::vector<std::string>& arguments, const std::string& script,
            const std::string& input = {}, const std::string& binary = PARRY_PIRATE_BINARY) {
    TempDataDir scratch;
    std::string command = prefix + QuoteForShell(binary);
    for (const std::string& argument : arguments) command += " " + QuoteForShell(argument);
    if (!script.empty()) {
        const auto scriptPath = scratch.path() / "script.txt";
        std::ofstream(scriptPath) << script;
        command += " --script " + QuoteForShell(scriptPath.string());
    }
    const auto errorPath = scratch.path() / "stderr.txt";
    std::string standardInput = "/dev/null";
    if (!input.empty()) {
        standardInput = (scratch.path() / "input.txt").string();
        std::ofstream(standardInput) << input;
        command += " --console";
    }
    // The pipe carries standard output only, so errors go to a file and stay separate. Without
    // typed input, standard input is /dev/null and the game cannot wait on the terminal.
    command += " 2>" + QuoteForShell(errorPath.string()) + " <" + QuoteForShell(standardInput);

    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    // The exit code is still -1 here, so a failed start does not look like success.
    if (pipe == nullptr) return run;
    std::string current;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) current.append(buffer, count);
    // Waits for the command to end, which is why the error file is read only after this.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream stream(current);
    std::string line;
    while (std::getline(stream, line)) run.lines.push_back(line);
    run.errors = ReadFile(errorPath);
    return run;
}
}  // namespace

std::vector<std::string> HeadlessLaunch(const TempDataDir& data, int seed, std::vector<std::string> stored) {
    std::vector<std::string> arguments{"--headless", "--seed", std::to_string(seed), "--data-dir", data.path().string()};
    for (std::string& setting : stored) {
        arguments.push_back("--set");
        // `stored` was passed by value, so moving from it leaves the caller's strings alone.
        arguments.push_back(std::move(setting));
    }
    return arguments;
}

GameRun RunGame(const std::vector<std::string>& arguments, const std::string& script) {
    return Run("", arguments, script);
}

GameRun RunConsole(const std::vector<std::string>& arguments, const std::string& input) {
    return Run("", arguments, {}, input);
}

GameRun RunBinary(const std::filesystem::path& binary, const std::vector<std::string>& arguments) {
    return Run("", arguments, {}, {}, binary.string());
}

GameRun RunGameWithoutDisplay(const std::vector<std::string>& arguments, const std::string& script) {
    // The prefix is not quoted, so the shell splits it into the env command and its options, which
    // remove both display variables for this child only.
    return Run("env -u DISPLAY -u WAYLAND_DISPLAY ", arguments, script);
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
    for (auto at = begin; at < line.size(); ++at) {
        // The first brace raises the depth to 1, so it returns to 0 only at the matching one:
        // group "a" in {"a":{"b":{}},"c":1} gives {"b":{}}. A line cut before that brace gives an
        // empty text.
        depth += line[at] == '{' ? 1 : line[at] == '}' ? -1 : 0;
        if (depth == 0) return line.substr(begin, at - begin + 1);
    }
    return {};
}

}  // namespace e2e
