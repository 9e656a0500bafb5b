/*
 * Takes the script examples out of the README's text and runs each through the game binary in a
 * fresh data directory, expecting exit code 0 and no "error" key in the output. ScriptExamples
 * pairs an inline command with the fenced block after it, using Words to split the command, and
 * the test hands both to RunGame.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "RunGame.h"

// Every script example in the README runs as written: each sentence that shows a
// `tools/play ... --script FILE` command is followed by the script itself.

namespace {

struct Example {
    std::vector<std::string> arguments;  // after tools/play, the script's own name left out
    std::string script;
};

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::vector<Example> ScriptExamples(const std::string& readme) {
    std::vector<Example> examples;
    const std::string command = "`tools/play ";
    // The opening backtick belongs to the searched text, so only inline code that starts with the
    // command is found.
    for (auto at = readme.find(command); at != std::string::npos; at = readme.find(command, at + 1)) {
        const auto end = readme.find('`', at + 1);
        const std::vector<std::string> words = Words(readme.substr(at + command.size(), end - at - command.size()));
        Example example;
        bool scripted = false;
        for (std::size_t index = 0; index < words.size(); ++index) {
            // Both the flag and its file name are dropped, because RunGame writes the script to
            // its own file and adds --script itself. From "--headless --script FILE" only
            // "--headless" is kept.
            if (words[index] == "--script" && index + 1 < words.size()) {
                scripted = true;
                ++index;
                continue;
            }
            example.arguments.push_back(words[index]);
        }
        if (!scripted) continue;
        const auto open = readme.find("```", end);
        // Going to the line after the opening fence skips a language name written on it.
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
    // An unreadable README gives an empty text and so no examples; without this check the loop
    // would run nothing and the test would pass.
    ASSERT_FALSE(examples.empty()) << "no script example found in the README";
    for (const Example& example : examples) {
        SCOPED_TRACE(example.script);
        e2e::TempDataDir data;
        std::vector<std::string> arguments = example.arguments;
        arguments.insert(arguments.end(), {"--data-dir", data.path().string()});
        const auto run = e2e::RunGame(arguments, example.script);
        EXPECT_EQ(run.exitCode, 0) << e2e::Transcript(run);
        for (const std::string& line : run.lines) EXPECT_EQ(line.find("\"error\""), std::string::npos) << line;
    }
}

}  // namespace
