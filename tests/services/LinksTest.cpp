// The credits' outside links and the settings file they come from.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/GameSettings.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/links/LinkOpener.h"
#include "services/LinksScript.h"
#include "support/NamedRows.h"
#include "support/TemporaryDirectory.h"

namespace {

using platform::GameSettings;
using testsupport::PrintTo;

// Pointers to members let one test body serve every button: the row names the operation to call
// and the settings field whose address it must open. The expected address is read through the same
// settings object the script uses, so no row repeats it.
struct LinkRow {
    const char* name;
    void (game::LinksScript::*operation)();
    std::string GameSettings::*address;
};

class Links : public testing::TestWithParam<LinkRow> {};

TEST_P(Links, EachButtonOpensExactlyItsConfiguredAddress) {
    // Holds the services for the length of the test, and its links() keeps a list of the addresses
    // asked for, which the checks at the end read.
    platform::ScopedServices services;
    GameSettings settings;
    // Every address different, so a crossed wire shows.
    int page = 0;
    // The fields are reached by pointer to member and numbered in list order, so makerFacebook
    // gets page1, makerTwitter page2 and partnerPolicy page7. A new link needs an entry here as
    // well as a row below.
    for (std::string GameSettings::*field :
         {&GameSettings::makerFacebook, &GameSettings::makerTwitter, &GameSettings::makerInstagram,
          &GameSettings::musicArtist, &GameSettings::musicLicence, &GameSettings::privacyPolicy,
          &GameSettings::partnerPolicy}) {
        settings.*field = "https://links.test/page" + std::to_string(++page);
    }
    // Works on a copy of the installed set and changes only its settings pointer, so the other
    // services, the recording link opener among them, stay as they were.
    platform::ServiceSet set = platform::Services::Installed();
    set.settings = &settings;
    platform::Services::Install(set);
    platform::Log::Capture quiet;

    game::LinksScript links;
    (links.*GetParam().operation)();
    // An assertion that stops the test, since element 0 is read next. Asking for exactly one also
    // catches a button that opens its address twice.
    ASSERT_EQ(services.links().opened().size(), 1u);
    EXPECT_EQ(services.links().opened()[0], settings.*GetParam().address);
}

// One row for each of the seven fields the test fills.
INSTANTIATE_TEST_SUITE_P(
    Credits, Links,
    testing::Values(LinkRow{"Facebook", &game::LinksScript::OpenMarrowickFacebook, &GameSettings::makerFacebook},
                    LinkRow{"Twitter", &game::LinksScript::LinkToMarrowickTwitter, &GameSettings::makerTwitter},
                    LinkRow{"Instagram", &game::LinksScript::LinkToMarrowickInstagram, &GameSettings::makerInstagram},
                    LinkRow{"MusicArtist", &game::LinksScript::LinkToTunbrell, &GameSettings::musicArtist},
                    LinkRow{"MusicLicence", &game::LinksScript::LinkToTunbrellLicense, &GameSettings::musicLicence},
                    LinkRow{"PrivacyPolicy", &game::LinksScript::MarrowickPrivacyPolicy, &GameSettings::privacyPolicy},
                    LinkRow{"PartnerPolicy", &game::LinksScript::PartnerPolicy, &GameSettings::partnerPolicy}),
    testsupport::RowName{});

// A stand-in for the desktop's opener that writes down the arguments it was given,
// one a line, after their count.
class RecordingOpener {
public:
    // Writes a small shell script and makes it executable, so the code under test starts a real
    // process and not a mock. The script records into heard.part and then renames it to heard. A
    // reader that polls for heard therefore finds either nothing or the complete record, never
    // half of it.
    RecordingOpener() {
        program_ = directory_.path() / "opener";
        std::ofstream script(program_);
        // The quoted "$@" keeps each argument whole, whatever spaces it holds, and $# shows
        // whether one was split before it got here. printf with %s writes backslashes as they
        // stand, where some shells' echo would interpret them.
        script << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \""
               << (directory_.path() / "heard.part").string() << "\"\nmv \""
               << (directory_.path() / "heard.part").string() << "\" \"" << Heard().string() << "\"\n";
        // Flushes the text and gives up the write handle before anything runs the script; a system
        // may refuse to execute a file that is still open for writing.
        script.close();
        // A file made by a stream has no execute permission. The owner needs read permission too,
        // because the shell reads the script.
        std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
    }
    std::string program() const { return program_.string(); }
    std::filesystem::path Heard() const { return directory_.path() / "heard"; }
    const std::filesystem::path& directory() const { return directory_.path(); }

    // What the opener heard, once it has run (empty if it never did).
    std::string WaitForWhatItHeard() const {
        // The steady clock is not moved by changes to the system time, so the wait is bounded at
        // ten seconds of real time.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The opener runs as a separate process, so its record can only be polled for. The
        // script's final rename makes the name's existence proof that the writing is over.
        while (!std::filesystem::exists(Heard()) && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // If the file never appeared the stream fails to open, both iterators are then end
        // iterators, and the result is the empty string.
        std::ifstream in(Heard());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    testsupport::TemporaryDirectory directory_;
    std::filesystem::path program_;
};

TEST(DesktopLinkOpener, HandsTheAddressOverAsOneArgumentWithNoShellBetween) {
    struct Row {
        const char* name;
        std::string address;
    };
    // Passed through a shell, the second address would end its command at the semicolon and create
    // a file called pwned; ${IFS} stands in for the space that a web address may not contain. It
    // also carries quotes, globs and a backslash, which a shell would change or remove.
    const Row rows[] = {
        {"plain", "https://marrowick.games/privacy-policy"},
        {"shell metacharacters", "https://x.test/a;touch${IFS}pwned&b=$(id)|cat>pwned`id`'\"*?~\\"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingOpener opener;
        platform::DesktopLinkOpener desktop(platform::ReadWithCurl, opener.program());
        desktop.Open(row.address);
        // The leading 1 is the argument count. An address split in two would begin with 2, and one
        // altered by a shell would differ in the second line.
        EXPECT_EQ(opener.WaitForWhatItHeard(), "1\n" + row.address + "\n");
        // Looked for only after the opener has been waited for, and in both places a stray command
        // could have written: the test's working directory and the opener's own.
        EXPECT_FALSE(std::filesystem::exists("pwned"));
        EXPECT_FALSE(std::filesystem::exists(opener.directory() / "pwned"));
    }
}

TEST(DesktopLinkOpener, RefusesWhatIsNotAWebAddress) {
    platform::Log::Capture log;
    // Each is unusable in its own way: one that a program would read as an option, a file scheme,
    // a scheme with no host, an address with a space in it, and a script scheme.
    for (const char* address : {"--help", "file:///etc/passwd", "https://", "https://x.test/a b", "javascript:1"}) {
        SCOPED_TRACE(address);
        RecordingOpener opener;
        platform::DesktopLinkOpener desktop(platform::ReadWithCurl, opener.program());
        desktop.Open(address);
        // Nothing signals that an opener was not started, so one started by mistake gets 50 ms to
        // leave its record before the test looks.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(std::filesystem::exists(opener.Heard()));
    }
    // The capture spans the whole loop, so this asks for the message at least once over the five
    // addresses.
    EXPECT_TRUE(log.Contains("is not a web address"));
}

TEST(SettingsFile, ValuesAreTakenWhenUsableAndDefaultsStayOtherwise) {
    const platform::LoadedSettings loaded = platform::ParseSettings(
        "# a comment\n"
        "link.twitter = https://twitter.com/another\n"
        "link.facebook = -x\n"
        "remote-text = ftp://files.test/news\n"
        "advert.fill-rate = 0.25\n"
        "advert.latency = -3\n"
        "advert.unit=   studio-unit\n"
        "colour = blue\n"
        "no equals sign\n");
    // Refused values are compared with a freshly made GameSettings, so the test holds when a
    // default changes.
    const GameSettings defaults;
    EXPECT_EQ(loaded.settings.makerTwitter, "https://twitter.com/another");
    EXPECT_EQ(loaded.settings.makerFacebook, defaults.makerFacebook);
    EXPECT_EQ(loaded.settings.remoteTextAddress, defaults.remoteTextAddress);
    EXPECT_DOUBLE_EQ(loaded.settings.adverts.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(loaded.settings.adverts.latencySeconds, defaults.adverts.latencySeconds);
    EXPECT_EQ(loaded.settings.advertUnitId, "studio-unit");
    ASSERT_EQ(loaded.problems.size(), 5u);
    // Lines are counted from 1 with comments included, and problems come in file order, so the
    // first is the Facebook line.
    EXPECT_NE(loaded.problems[0].find("line 3"), std::string::npos);
}

// The field says which setting to inspect after parsing the line. The problem flag separates a
// line skipped as a comment, which is silent, from a value refused, which leaves the same default
// but is reported.
struct CommentRow {
    const char* name;
    const char* line;
    std::string GameSettings::*field;
    std::string expected;  // empty: the default stays
    bool problem;
};

class SettingsComments : public testing::TestWithParam<CommentRow> {};

TEST_P(SettingsComments, OnlyALineThatStartsWithHashOrSemicolonIsAComment) {
    const CommentRow& row = GetParam();
    const platform::LoadedSettings loaded = platform::ParseSettings(std::string(row.line) + "\n");
    // An empty expectation is replaced by the default from a new GameSettings, so a row cannot ask
    // for a value that is itself empty.
    const std::string expected = row.expected.empty() ? GameSettings{}.*row.field : row.expected;
    EXPECT_EQ(loaded.settings.*row.field, expected);
    EXPECT_EQ(loaded.problems.size(), row.problem ? 1u : 0u);
}

// The Twitter row shows what the rule costs: with no trailing comments, the note and its spaces
// belong to the value, which is then no address, so the default stays and one problem is reported.
// The three commented lines also leave the default, but without a problem.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsComments,
    testing::Values(CommentRow{"AFragmentStaysInTheAddress", "link.instagram = https://ok.example/#frag",
                               &GameSettings::makerInstagram, "https://ok.example/#frag", false},
                    CommentRow{"AHashAfterAQueryStays", "remote-text = https://ok.example/raw?id=7#top",
                               &GameSettings::remoteTextAddress, "https://ok.example/raw?id=7#top", false},
                    CommentRow{"AHashInAPlainValueStays", "advert.unit = unit#2", &GameSettings::advertUnitId, "unit#2",
                               false},
                    CommentRow{"ASemicolonInAValueStays", "leaderboard = best;weekly", &GameSettings::leaderboard,
                               "best;weekly", false},
                    CommentRow{"TextAfterAnAddressIsPartOfIt", "link.twitter = https://twitter.com/another  # a note",
                               &GameSettings::makerTwitter, "", true},
                    CommentRow{"ALineStartingWithHash", "# link.instagram = https://commented.example/",
                               &GameSettings::makerInstagram, "", false},
                    CommentRow{"ALineStartingWithSemicolon", "; link.instagram = https://commented.example/",
                               &GameSettings::makerInstagram, "", false},
                    CommentRow{"AnIndentedComment", "   # link.instagram = https://commented.example/",
                               &GameSettings::makerInstagram, "", false}),
    testsupport::RowName{});

TEST(SettingsFile, AMissingFileIsWrittenWithTheDefaultsThatReadBackTheSame) {
    testsupport::TemporaryDirectory directory;
    platform::Log::Capture quiet;
    // The folder "fresh" does not exist yet, so this load has to create both it and settings.ini.
    const GameSettings first = platform::LoadSettingsFile(directory.path() / "fresh");
    ASSERT_TRUE(std::filesystem::exists(directory.path() / "fresh" / "settings.ini"));
    // The text written for a new player must pass the parser without complaint.
    EXPECT_TRUE(platform::ParseSettings(platform::DefaultSettingsText()).problems.empty());
    // The second load finds the file the first one wrote, so equal values show that writing and
    // reading agree.
    const GameSettings again = platform::LoadSettingsFile(directory.path() / "fresh");
    EXPECT_EQ(again.privacyPolicy, first.privacyPolicy);
    EXPECT_EQ(again.remoteTextAddress, first.remoteTextAddress);
    EXPECT_DOUBLE_EQ(again.adverts.videoSeconds, first.adverts.videoSeconds);
    // Neither load may log anything. The message after << is evaluated only when the check fails,
    // so front() is not called on an empty list.
    EXPECT_TRUE(quiet.Lines().empty()) << quiet.Lines().front();
}

}  // namespace
