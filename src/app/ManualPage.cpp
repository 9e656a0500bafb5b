#include "app/ManualPage.h"

#include <cctype>
#include <sstream>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "platform/console/CommandsHelp.h"
#include "state/StoredKeys.h"

namespace app {

namespace {

constexpr std::size_t kNameColumn = 2;
constexpr std::size_t kTextColumn = 22;

// Text as roff prints it: a backslash stays one, the dashes of a flag are minus signs
// (so the flag can be copied from the page), and a line never starts a request.
std::string Roff(std::string_view text) {
    std::string out;
    bool inFlag = false;  // the word so far started with a dash
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const bool wordStart = at == 0 || std::string_view(" [(|").find(text[at - 1]) != std::string_view::npos;
        if (wordStart) inFlag = c == '-';
        if (c == ' ') inFlag = false;
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && inFlag) {
            out += "\\-";
        } else {
            out += c;
        }
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// An entry's name: the flag or command in bold, what the reader fills in (FILE, N,
// KEY=VALUE) in italics, the words to type as they are in bold.
std::string EntryName(std::string_view name) {
    std::istringstream words{std::string(name)};
    std::string word;
    std::string out;
    bool first = true;
    while (words >> word) {
        bool lower = false;
        bool upper = false;
        for (const char c : word) {
            lower = lower || std::islower(static_cast<unsigned char>(c));
            upper = upper || std::isupper(static_cast<unsigned char>(c));
        }
        const bool placeholder = !first && upper && !lower;
        out += (first ? "" : " ") + std::string(placeholder ? "\\fI" : "\\fB") + Roff(word) + "\\fR";
        first = false;
    }
    return out;
}

std::string SectionTitle(std::string_view heading) {
    std::string title(heading.substr(0, heading.size() - 1));
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return title;
}

// One block of the help text (OptionsHelp(), console::CommandsHelp()) as sections
// of the page: headings, paragraphs and tagged entries, in the order of the text.
std::string HelpBlock(const char* help) {
    std::istringstream lines{std::string(help)};
    std::string line;
    std::string out;
    std::string paragraph;  // unindented lines, or the description of an entry, so far
    const auto flush = [&] {
        if (!paragraph.empty()) out += Roff(paragraph) + "\n";
        paragraph.clear();
    };
    const auto join = [&paragraph](std::string_view text) {
        if (!paragraph.empty()) paragraph += ' ';
        paragraph += text;
    };
    while (std::getline(lines, line)) {
        if (line.empty()) {
            flush();
        } else if (line[0] != ' ' && line.back() == ':') {
            flush();
            out += ".SH " + SectionTitle(line) + "\n";
        } else if (line[0] != ' ') {
            if (paragraph.empty()) out += ".PP\n";
            join(line);
        } else if (line.size() > kTextColumn && line.compare(0, kTextColumn, std::string(kTextColumn, ' ')) == 0) {
            join(std::string_view(line).substr(kTextColumn));
        } else {
            flush();
            const bool textBeside =
                line.size() > kTextColumn && line[kTextColumn - 1] == ' ' && line[kTextColumn] != ' ';
            const std::string_view name =
                std::string_view(line).substr(kNameColumn, textBeside ? kTextColumn - kNameColumn : std::string::npos);
            out += ".TP\n" + EntryName(name) + "\n";
            if (textBeside) join(std::string_view(line).substr(kTextColumn));
        }
    }
    flush();
    return out;
}

}  // namespace

std::string ManualPage(const std::string& version, const std::string& releaseDate) {
    std::string page = ".TH PARRY\\-PIRATE 6 \"" + releaseDate + "\" \"Parry Pirate " + version + "\" \"Games\"\n";
    page +=
        // Flags and keys are not hyphenated, and lines are not stretched between them.
        ".nh\n"
        ".ad l\n"
        ".SH NAME\n"
        "parry\\-pirate \\- pirate\\-themed two\\-button arcade combat for portrait screens\n"
        ".SH SYNOPSIS\n"
        ".B parry\\-pirate\n"
        "[\\fIoptions\\fR]\n"
        ".SH DESCRIPTION\n"
        "Your pirate holds the pier while skeletons, squids, sharks, arrows and ghouls come in from the right.\n"
        "\\fBX\\fR (or the Right arrow) attacks and \\fBZ\\fR (or the Left arrow) parries; each enemy needs its own\n"
        "answer, given when it is right in front of you.\n"
        "Escape pauses, F11 switches fullscreen, and a gamepad's bottom and right face buttons attack and parry.\n"
        "Everything the game shows and plays is made by its own code.\n"
        ".PP\n"
        "Without options the game opens its window.\n"
        "The options below also run it without one, drive it from a script or from standard input (the\n"
        "automation console, whose commands follow them), record and replay runs, and let its built\\-in player\n"
        "play.\n";
    page += HelpBlock(OptionsHelp());
    page += ".SH SAVED KEYS\n.B \\-\\-set\ntakes these keys (they are case\\-sensitive):\n";
    bool first = true;
    for (const std::string& key : game::StoredKeys::All()) {
        page += (first ? "" : ",\n") + Roff(key);
        first = false;
    }
    page += ".\n";
    page += HelpBlock(console::CommandsHelp());
    page +=
        ".SH FILES\n"
        ".TP\n"
        "\\fI$XDG_DATA_HOME/parry\\-pirate/progress.db\\fR\n"
        "The saved progress (gold, high scores, the pirates and weapons owned, settings); in\n"
        "\\fI~/.local/share/parry\\-pirate/\\fR when XDG_DATA_HOME is not set, and in the folder\n"
        ".B \\-\\-data\\-dir\n"
        "names when it is given.\n"
        ".SH EXIT STATUS\n"
        "0 when the game ended as asked; 2 for a command line it does not understand or a recording it cannot\n"
        "play; 1 when a replay went its own way; not 0 for any other failure, such as a script's failed command.\n";
    return page;
}

}  // namespace app
