#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adverts/LocalRewardedVideo.h"

namespace platform {

// The game's configuration values: the advert unit and how the stand-in advert
// network behaves, the leaderboard, the outside links and the remote text. They live
// in "settings.ini" in the data folder, one `key = value` a line (a line that starts
// with "#" or ";" is a comment; elsewhere both are part of the value, as in an
// address's "#fragment"); a missing file is written with these defaults for the
// player to edit.
struct GameSettings {
    std::string advertUnitId = "parry-pirate-rewarded-continue-and-gold";
    AdvertSettings adverts;
    std::string leaderboard = "highscore";

    // Outside links, by the operation of the credits that opens each.
    std::string makerFacebook = "https://www.facebook.com/marrowickgames";
    std::string makerTwitter = "https://twitter.com/marrowickgames";
    std::string makerInstagram = "https://www.instagram.com/marrowickgames";
    std::string musicArtist = "https://soundcloud.com/tunbrell";
    std::string musicLicence = "https://creativecommons.org/licenses/by/4.0/";
    std::string privacyPolicy = "https://marrowick.games/privacy-policy";
    std::string partnerPolicy = "https://marrowick.games/partner-policy";

    // The text shown on the credits, fetched once each time the menu is built.
    std::string remoteTextAddress = "https://pastebin.com/raw/parrypirate";

    static constexpr std::string_view kFileName = "settings.ini";
};

struct LoadedSettings {
    GameSettings settings;
    std::vector<std::string> problems;  // one line per value that was not taken
};

// Reads the settings text. A value that is missing, unknown or not usable keeps its
// default and adds a problem line; nothing here fails.
LoadedSettings ParseSettings(std::string_view text);

// The defaults as a settings file.
std::string DefaultSettingsText();

// Reads `directory`/settings.ini, writing it with the defaults when there is none.
// Problems (a bad value, a file that cannot be read or written) are logged.
GameSettings LoadSettingsFile(const std::filesystem::path& directory);

}  // namespace platform
