/*
 * Reads README.md from the source tree, cuts commands out of it with plain text searches and runs
 * the game with them. ScriptExamples feeds the first test, where each example gets a data folder
 * of its own. BinaryExamples feeds the second, whose commands share one scratch folder so that a
 * file written by one can be read by the next. Both split command lines with Words, which knows
 * nothing of shell quoting. The searches depend on the README's exact wording, backquotes, fences
 * and line starts, so a change of layout there can fail these tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "RunGame.h"

// Every example in the README runs as written: each sentence that shows a
// `tools/play ... --script FILE` command is followed by the script itself, and the
// commands that call the built binary (`build/release/parry-pirate`, where tools/play
// puts it) print what the README says they print.

namespace {

struct Example {
    std::vector<std::string> arguments;  // after tools/play, the script's own name left out
    std::string script;
};

// Splits on whitespace alone, so quotes stay in the words: `"$(mktemp -d)"` comes out as
// `"$(mktemp` and `-d)"`, the two pieces BinaryExamples looks for.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// For "`tools/play --seed 3 --script demo.txt`" the arguments become {"--seed", "3"} and the
// script is the text of the next fenced block.
std::vector<Example> ScriptExamples(const std::string& readme) {
    std::vector<Example> examples;
    const std::string command = "`tools/play ";
    for (auto at = readme.find(command); at != std::string::npos; at = readme.find(command, at + 1)) {
        // Searching from `at + 1` steps over the opening backquote, so this finds the closing one.
        const auto end = readme.find('`', at + 1);
        const std::vector<std::string> words = Words(readme.substr(at + command.size(), end - at - command.size()));
        Example example;
        bool scripted = false;
        for (std::size_t index = 0; index < words.size(); ++index) {
            // The flag and its file name are dropped because the script's text is given to RunGame
            // directly. A `--script` with no word after it stays an ordinary argument and does not
            // mark the example as scripted.
            if (words[index] == "--script" && index + 1 < words.size()) {
                scripted = true;
                ++index;
                continue;
            }
            example.arguments.push_back(words[index]);
        }
        if (!scripted) continue;
        const auto open = readme.find("```", end);
        // The body starts after the whole fence line, so a language tag behind the backquotes does
        // not end up in the script.
        const auto body = readme.find('\n', open) + 1;
        example.script = readme.substr(body, readme.find("```", body) - body);
        examples.push_back(example);
    }
    return examples;
}

TEST(Readme, EveryScriptExampleRunsAsWritten) {
    std::ifstream file(std::string(PARRY_SOURCE_DIR) + "/README.md");
    const std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::vector<Example> examples = ScriptExamples(readme);
    // With no examples the loop below would pass without running anything.
    ASSERT_FALSE(examples.empty()) << "no script example found in the README";
    for (const Example& example : examples) {
        SCOPED_TRACE(example.script);
        // Made inside the loop, so that progress saved by one example cannot change the next.
        e2e::TempDataDir data;
        std::vector<std::string> arguments = example.arguments;
        arguments.insert(arguments.end(), {"--data-dir", data.path().string()});
        const auto run = e2e::RunGame(arguments, example.script);
        EXPECT_EQ(run.exitCode, 0) << e2e::Transcript(run);
        for (const std::string& line : run.lines) EXPECT_EQ(line.find("\"error\""), std::string::npos) << line;
    }
}

constexpr const char* kBuiltBinary = "build/release/parry-pirate ";
constexpr const char* kFreshFolder = "\"$(mktemp -d)\"";

// The README's commands that run the built binary headless, each as its arguments,
// with a fresh folder made where the command makes one and the files it names under
// /tmp/ moved into `scratch`.
std::vector<std::vector<std::string>> BinaryExamples(const std::string& readme, const e2e::TempDataDir& scratch) {
    std::vector<std::vector<std::string>> commands;
    int folders = 0;
    // The newline in front limits the match to commands that begin a line; a mention of the binary
    // inside a sentence is passed over. `at` is the newline's position, hence the `+ 1` in
    // `start`.
    for (auto at = readme.find(std::string("\n") + kBuiltBinary); at != std::string::npos;
         at = readme.find(std::string("\n") + kBuiltBinary, at + 1)) {
        const auto start = at + 1 + std::string(kBuiltBinary).size();
        std::string line = readme.substr(start, readme.find('\n', start) - start);
        if (line.find("--headless") == std::string::npos) continue;  // a window needs a display
        std::vector<std::string> arguments;
        for (std::string word : Words(line)) {
            // The first half of the split `"$(mktemp -d)"` adds nothing; the second half is
            // replaced by the folder, so the two words become one argument.
            if (word == "\"$(mktemp") continue;
            if (word == "-d)\"") {
                const std::filesystem::path folder = scratch.path() / ("folder-" + std::to_string(++folders));
                std::filesystem::create_directories(folder);
                word = folder.string();
            } else if (word.rfind("/tmp/", 0) == 0) {
                // Dropping the five characters of "/tmp/" leaves a relative path: /tmp/run.rec
                // becomes run.rec in `scratch`. The same name in two commands leads to the same
                // file, which lets a replay find the recording made before it.
                word = (scratch.path() / word.substr(5)).string();
            }
            arguments.push_back(word);
        }
        commands.push_back(arguments);
    }
    return commands;
}

TEST(Readme, TheReplayExamplesRunAsWrittenAndPrintTheLineShown) {
    std::ifstream file(std::string(PARRY_SOURCE_DIR) + "/README.md");
    const std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // BinaryExamples recognises a fresh folder by this spelling alone, so another way of making
    // one has to be taught to it first.
    ASSERT_NE(readme.find(kFreshFolder), std::string::npos) << "the README's example makes no fresh folder";
    const std::string shown = "The headless replay prints\n\n```\n";
    const auto printed = readme.find(shown);
    ASSERT_NE(printed, std::string::npos) << "the README shows no replay's line";
    const std::string expected =
        readme.substr(printed + shown.size(), readme.find('\n', printed + shown.size()) - printed - shown.size());

    e2e::TempDataDir scratch;
    const std::vector<std::vector<std::string>> commands = BinaryExamples(readme, scratch);
    // A fixed count catches a command that the search no longer finds, which would otherwise just
    // not be run.
    ASSERT_EQ(commands.size(), 2u) << "the README's headless record and replay";
    std::string replayLine;
    for (const std::vector<std::string>& arguments : commands) {
        const auto run = e2e::RunGame(arguments);
        EXPECT_EQ(run.exitCode, 0) << e2e::Transcript(run);
        // A command that prints no replay line leaves the earlier value alone, so the order of the
        // two commands does not matter here.
        if (const std::string line = e2e::LineWith(run, R"({"replay":)"); !line.empty()) replayLine = line;
    }
    EXPECT_EQ(replayLine, expected);
}

}  // namespace
