#include "app/ManualPage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/console/CommandsHelp.h"
#include "state/StoredKeys.h"

namespace {

// The words a reader sees, lower-cased and without the punctuation that closes a
// heading or a list item: roff's requests and font changes dropped, its escapes read.
std::vector<std::string> Words(const std::string& text, bool roff) {
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> words;
    while (std::getline(lines, line)) {
        if (roff && !line.empty() && line[0] == '.') {
            const auto space = line.find(' ');
            if (space == std::string::npos) continue;  // .TP, .PP
            line = line.substr(space + 1);             // .SH TITLE, .B WORD
        }
        std::string plain;
        for (std::size_t at = 0; at < line.size(); ++at) {
            if (roff && line[at] == '\\' && at + 1 < line.size()) {
                const char escape = line[++at];
                if (escape == 'f') {
                    ++at;  // \fB, \fI, \fR
                } else if (escape == '-') {
                    plain += '-';
                } else if (escape == 'e') {
                    plain += '\\';
                }  // \& prints nothing
                continue;
            }
            plain += static_cast<char>(std::tolower(static_cast<unsigned char>(line[at])));
        }
        std::istringstream split(plain);
        std::string word;
        while (split >> word) {
            while (!word.empty() && (word.back() == ':' || word.back() == ',')) word.pop_back();
            if (!word.empty()) words.push_back(word);
        }
    }
    return words;
}

// The words of the page from the section TITLE up to the next one.
std::vector<std::string> Section(const std::string& page, const std::string& title) {
    const auto from = page.find("\n.SH " + title + "\n");
    EXPECT_NE(from, std::string::npos) << title;
    if (from == std::string::npos) return {};
    const auto to = page.find("\n.SH ", from + 1);
    return Words(page.substr(from, to - from), true);
}

std::vector<std::string> Join(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(ManualPage, SaysWordForWordWhatHelpSays) {
    const std::string page = app::ManualPage("9.8.7", "2027-01-02");
    // The options and the console's commands: the help text's own words, in its order.
    EXPECT_EQ(Section(page, "OPTIONS"), Words(app::OptionsHelp(), false));
    EXPECT_EQ(Join(Section(page, "CONSOLE COMMANDS"), Section(page, "CONDITIONS")),
              Words(console::CommandsHelp(), false));
    // The saved keys, all of them, in the order --help lists them.
    const std::vector<std::string> keys = Section(page, "SAVED KEYS");
    std::vector<std::string> expected;
    for (const std::string& key : game::StoredKeys::All()) expected.push_back(Words(key, false).front());
    ASSERT_GE(keys.size(), expected.size());
    expected.back() += '.';
    EXPECT_EQ(std::vector<std::string>(keys.end() - static_cast<long>(expected.size()), keys.end()), expected);
    // And --help is made of the same parts.
    const std::string help = app::UsageText();
    EXPECT_NE(help.find(app::OptionsHelp()), std::string::npos);
    EXPECT_NE(help.find(console::CommandsHelp()), std::string::npos);
    EXPECT_NE(page.find(".TH PARRY\\-PIRATE 6 \"2027-01-02\" \"Parry Pirate 9.8.7\""), std::string::npos);
}

TEST(ManualPage, EveryFlagAndCommandIsAnEntryWithItsDescription) {
    const std::string page = app::ManualPage("1", "2027-01-02");
    std::istringstream lines(page.substr(0, page.find("\n.SH FILES\n")));
    std::vector<std::string> pageLines;
    for (std::string line; std::getline(lines, line);) pageLines.push_back(line);
    int entries = 0;
    for (std::size_t at = 0; at < pageLines.size(); ++at) {
        if (pageLines[at] != ".TP") continue;
        ++entries;
        ASSERT_LT(at + 2, pageLines.size());
        const std::string& name = pageLines[at + 1];
        const std::string& text = pageLines[at + 2];
        // A name that ran into its description (a line off the help text's columns)
        // would leave the entry without one.
        EXPECT_FALSE(text.empty() || text[0] == '.') << "entry without a description: " << name;
        EXPECT_EQ(name.rfind("\\fB", 0), 0u) << name;
    }
    // Each flag of the help text is the start of an entry of its own.
    std::istringstream help(app::OptionsHelp());
    int flags = 0;
    for (std::string line; std::getline(help, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        ++flags;
        const std::string flag = line.substr(2, line.find(' ', 2) - 2);
        std::string roffFlag;
        for (const char c : flag) roffFlag += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(".TP\n\\fB" + roffFlag), std::string::npos) << flag;
    }
    EXPECT_GT(flags, 20);
    EXPECT_GT(entries, flags);
}

// Every flag the command line reads and every command the console runs is in the help
// text (and so on the manual page): the names are read from the sources that test for
// them, so a new one without its line fails here.
TEST(ManualPage, HelpListsEveryFlagTheCommandLineReadsAndEveryConsoleCommand) {
    struct Source {
        const char* path;
        const char* pattern;  // the test of a name, the name captured
        std::string help;
    };
    const Source sources[] = {
        {"/src/app/CommandLine.cpp", R"re(flag == "(--[a-z-]+)")re", app::OptionsHelp()},
        {"/src/platform/console/Console.cpp", R"re(verb == "([a-z]+)")re", console::CommandsHelp()},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.path);
        std::ifstream file(std::string(PARRY_SOURCE_DIR) + source.path);
        ASSERT_TRUE(file) << "cannot read the source";
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::regex pattern(source.pattern);
        int names = 0;
        for (auto match = std::sregex_iterator(text.begin(), text.end(), pattern); match != std::sregex_iterator();
             ++match) {
            ++names;
            const std::string name = (*match)[1];
            const std::regex entry("\n  " + name + R"re(( |\n|\[|=))re");
            EXPECT_TRUE(std::regex_search(source.help, entry)) << name << " has no line of its own in the help";
        }
        EXPECT_GT(names, 10) << "the names were not found where the sources test for them";
    }
}

}  // namespace
