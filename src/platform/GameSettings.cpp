/*
 * Turns "key = value" text into a GameSettings, and writes the defaults out in the same form. Two
 * tables tie each key to the field it fills; both the parser and the writer of defaults walk them,
 * so a new row is read and written alike. Loading reads the file whole, splits it into lines and
 * hands each pair to the tables. A rejected line becomes a problem text that the loader logs, and
 * the other lines still count.
 */
#include "platform/GameSettings.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/Log.h"
#include "platform/WebAddress.h"

namespace platform {

namespace {
// The member pointer lets one loop fill any text field. `address` picks the check: a web address,
// or merely a value that is not empty.
struct TextSetting {
    const char* key;
    std::string GameSettings::*field;
    bool address;
};

constexpr TextSetting kTextSettings[] = {
    {"advert.unit", &GameSettings::advertUnitId, false},
    {"leaderboard", &GameSettings::leaderboard, false},
    {"link.facebook", &GameSettings::makerFacebook, true},
    {"link.twitter", &GameSettings::makerTwitter, true},
    {"link.instagram", &GameSettings::makerInstagram, true},
    {"link.music", &GameSettings::musicArtist, true},
    {"link.music-licence", &GameSettings::musicLicence, true},
    {"link.privacy-policy", &GameSettings::privacyPolicy, true},
    {"link.partner-policy", &GameSettings::partnerPolicy, true},
    {"remote-text", &GameSettings::remoteTextAddress, true},
};

// Both bounds are allowed values, so a fill rate of exactly 0 or 1 is taken.
struct NumberSetting {
    const char* key;
    double AdvertSettings::*field;
    double least;
    double most;
};

constexpr NumberSetting kNumberSettings[] = {
    {"advert.fill-rate", &AdvertSettings::fillRate, 0.0, 1.0},
    {"advert.latency", &AdvertSettings::latencySeconds, 0.0, 60.0},
    {"advert.video-seconds", &AdvertSettings::videoSeconds, 0.0, 120.0},
};

// The result is a view into the caller's text. Dropping "\r" lets files with Windows line ends
// parse the same.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool ParseDouble(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "5s" fails. The finite check also turns away "nan", which
    // would pass both range comparisons in TakeSetting.
    return end == text.c_str() + text.size() && std::isfinite(value);
}

// Writes the field only after its check passes, so a refused value leaves what was there. When a
// key is repeated, the last accepted line wins.
bool TakeSetting(GameSettings& settings, std::string_view key, const std::string& value, std::string& problem) {
    for (const TextSetting& setting : kTextSettings) {
        if (key != setting.key) continue;
        if (setting.address ? !IsWebAddress(value) : value.empty()) {
            problem = std::string(key) + ": \"" + value + "\" is not " +
                      (setting.address ? "an http or https address" : "a value");
            return false;
        }
        settings.*setting.field = value;
        return true;
    }
    for (const NumberSetting& setting : kNumberSettings) {
        if (key != setting.key) continue;
        double number = 0.0;
        if (!ParseDouble(value, number) || number < setting.least || number > setting.most) {
            // The stream prints bounds without trailing zeros: 1.5 for "advert.fill-rate" reports
            // "from 0 to 1".
            std::ostringstream range;
            range << setting.least << " to " << setting.most;
            problem = std::string(key) + ": \"" + value + "\" is not a number from " + range.str();
            return false;
        }
        settings.adverts.*setting.field = number;
        return true;
    }
    problem = "unknown setting \"" + std::string(key) + "\"";
    return false;
}
}  // namespace

LoadedSettings ParseSettings(std::string_view text) {
    LoadedSettings loaded;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank lines and comments are skipped, so the number matches what an
        // editor shows.
        ++lineNumber;
        line = Trimmed(line);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        // Only the first "=" splits the line, so "remote-text = x?a=b" keeps "x?a=b" as its value.
        const auto equals = line.find('=');
        std::string problem;
        if (equals == std::string_view::npos) {
            problem = "no \"=\" in \"" + std::string(line) + "\"";
        } else if (TakeSetting(loaded.settings, Trimmed(line.substr(0, equals)),
                               std::string(Trimmed(line.substr(equals + 1))), problem)) {
            continue;
        }
        loaded.problems.push_back("line " + std::to_string(lineNumber) + ": " + problem);
    }
    return loaded;
}

std::string DefaultSettingsText() {
    const GameSettings defaults;
    std::ostringstream text;
    text << "# Parry Pirate settings. One \"key = value\" a line; delete the file to get the defaults back.\n";
    for (const TextSetting& setting : kTextSettings) text << setting.key << " = " << defaults.*setting.field << '\n';
    text << "# The stand-in advert network: share of requests filled, seconds to answer one,\n"
            "# and how long a video runs before it earns its reward.\n";
    for (const NumberSetting& setting : kNumberSettings) {
        text << setting.key << " = " << defaults.adverts.*setting.field << '\n';
    }
    return text.str();
}

GameSettings LoadSettingsFile(const std::filesystem::path& directory) {
    const std::filesystem::path file = directory / GameSettings::kFileName;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code error;
        if (!std::filesystem::exists(file, error)) {
            // A folder that cannot be made raises no exception here; the stream below then fails
            // to open, and its check logs that.
            std::filesystem::create_directories(directory, error);
            std::ofstream out(file, std::ios::binary);
            out << DefaultSettingsText();
            if (!out) Log::Line("settings: could not write the defaults to " + file.string() + "; using them anyway");
        } else {
            Log::Line("settings: could not read " + file.string() + "; using the defaults");
        }
        return {};
    }
    std::ostringstream text;
    // An empty file yields empty text, which parses to the defaults with no problems.
    text << in.rdbuf();
    LoadedSettings loaded = ParseSettings(text.str());
    for (const std::string& problem : loaded.problems) {
        Log::Line("settings: " + file.string() + " " + problem + "; the default stays");
    }
    return loaded.settings;
}

}  // namespace platform
