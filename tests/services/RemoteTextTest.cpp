// The credits' remote text: fetched with libcurl from a server the test runs on
// 127.0.0.1, and shown only when it is a usable answer.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/GameSettings.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/http/CurlHttpClient.h"
#include "services/URLStringDownloader.h"
#include "support/LocalHttpServer.h"
#include "support/NamedRows.h"

namespace {

using testsupport::LocalHttpServer;
using testsupport::PrintTo;

// What the display holds before any download. Rows where the answer is unusable expect to find it
// unchanged.
constexpr const char* kSceneText = "Fair winds, pirate!";

// One downloader on a text display in a world of its own, fetching `address`.
struct Credits {
    // Members are destroyed in reverse order, so the world, with the downloader in it, goes before
    // the HTTP client and the settings it works with. Keep the world below them.
    platform::ScopedServices services;
    platform::GameSettings settings;
    std::unique_ptr<platform::HttpClient> http = platform::CreateCurlHttpClient();
    platform::Log::Capture log;
    engine::World world;
    // Both point into objects the world holds, and are valid only as long as it is.
    engine::Text* display = nullptr;
    game::URLStringDownloader* downloader = nullptr;

    explicit Credits(const std::string& address) {
        settings.remoteTextAddress = address;
        // Settings and client are installed before the object is made active, since the fetch that
        // begins then needs both.
        platform::ServiceSet set = platform::Services::Installed();
        set.settings = &settings;
        set.http = http.get();
        platform::Services::Install(set);
        engine::GameObject& object = world.CreateObject("CreditsNews");
        object.SetActive(false);  // created, and so fetching, once set up
        display = &object.Add<engine::Text>(kSceneText, 38.0f);
        display->size = {880.0f, 240.0f};
        downloader = &object.Add<game::URLStringDownloader>();
        // One second is ample for a server on the same machine, and lets the silent server's case
        // end well inside the ten seconds that WaitForTheAnswer allows.
        downloader->limits.connectSeconds = 1.0;
        downloader->limits.totalSeconds = 1.0;
        // Small enough for the 65,536 bytes of /huge to exceed it, and far above the other bodies.
        downloader->limits.maxBodyBytes = 4096;
        object.SetActive(true);
    }

    // Frames, with real time passing for the request's thread, until the download
    // has come to an end one way or the other.
    void WaitForTheAnswer() {
        // One frame passes before the first look, so the download has had its chance to start.
        world.Step(1.0 / 60.0);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The sequence moves on only when the world is stepped, while the request runs on real
        // time; hence both a short sleep and a frame in each turn.
        while (downloader->IsSequenceRunning("GetTextFromWebsite") && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            world.Step(1.0 / 60.0);
        }
        // A fatal assertion leaves only this function. The calling test goes on to its own checks.
        ASSERT_FALSE(downloader->IsSequenceRunning("GetTextFromWebsite")) << "the download never ended";
    }
};

// Where a row fetches from.
enum class Host { TheTestsServer, NobodyListening, AsWritten };

// A row with a null logged text expects the body on display; any other expects the scene's text to
// stay and the log to contain that reason.
struct FetchRow {
    const char* name;
    Host host;
    std::string address;  // a path on the test's server, or the whole address
    std::string shown;
    const char* logged;  // the reason given when the scene's text stays
};

// Each case has a server of its own, started by the case: nothing runs while the
// list of cases is made.
class RemoteText : public testing::TestWithParam<FetchRow> {
protected:
    // Needs the running server for its own paths, whose full address is known only once it has
    // started. AsWritten leaves the switch and returns the row's address untouched.
    std::string Address(const FetchRow& row) const {
        switch (row.host) {
            case Host::TheTestsServer: return server_.Address(row.address);
            case Host::NobodyListening: return LocalHttpServer::RefusingAddress();
            case Host::AsWritten: break;
        }
        return row.address;
    }

private:
    // Each path gives a status, a body and a flag that is set only for /silent, the path whose
    // request has to time out.
    LocalHttpServer server_{{
        {"/news", {200, "Ahoy! New crew in port.", false}},
        {"/missing", {404, "<html>404 not found</html>", false}},
        {"/huge", {200, std::string(64 * 1024, 'a'), false}},
        {"/latin1", {200, "caf\xe9 \xff ahoy", false}},
        {"/silent", {200, "", true}},
    }};
};

TEST_P(RemoteText, ShowsOnlyAUsableAnswer) {
    const FetchRow& row = GetParam();
    Credits credits(Address(row));
    credits.WaitForTheAnswer();
    EXPECT_EQ(credits.display->text, row.shown);
    // Besides the display, webText is checked: it stays empty after a failure, and after a success
    // it holds the text as shown, with bad bytes already replaced.
    if (row.logged != nullptr) {
        EXPECT_TRUE(credits.log.Contains(row.logged)) << "log lines: " << credits.log.Lines().size();
        EXPECT_TRUE(credits.downloader->webText.empty());
    } else {
        EXPECT_EQ(credits.downloader->webText, row.shown);
    }
}

// In /latin1 the byte e9 opens a multi-byte sequence that the space after it breaks off, and ff
// never occurs in UTF-8. Each becomes the replacement character, ef bf bd, and the text around
// them is kept.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteText,
    testing::Values(
        FetchRow{"BodyShownAsItIs", Host::TheTestsServer, "/news", "Ahoy! New crew in port.", nullptr},
        FetchRow{"ErrorStatusKeepsTheSceneText", Host::TheTestsServer, "/missing", kSceneText, "status 404"},
        FetchRow{"RefusedConnectionKeepsTheSceneText", Host::NobodyListening, "", kSceneText, "not shown"},
        FetchRow{"BodyOverTheCapKeepsTheSceneText", Host::TheTestsServer, "/huge", kSceneText,
                 "larger than 4096 bytes"},
        FetchRow{"BytesThatAreNotUtf8AreMadeValid", Host::TheTestsServer, "/latin1",
                 "caf\xef\xbf\xbd \xef\xbf\xbd ahoy", nullptr},
        FetchRow{"AServerThatNeverAnswersTimesOut", Host::TheTestsServer, "/silent", kSceneText, "not shown"},
        FetchRow{"PlainHttpToAnotherMachineIsRefused", Host::AsWritten, "http://example.org/news", kSceneText,
                 "not an https address"}),
    testsupport::RowName{});

struct ShapeRow {
    const char* name;
    std::string body;
    std::string shown;
};

class RemoteTextShape : public testing::TestWithParam<ShapeRow> {};

TEST_P(RemoteTextShape, FitsTheDisplay) {
    engine::Text display("", 50.0f);
    // "fair winds" is exactly ten characters and fills a line, so "to you" moves to the second.
    // The fifteen letters of the long word break after the tenth.
    display.size = {280.0f, 130.0f};  // ten columns, two lines
    EXPECT_EQ(game::URLStringDownloader::Displayable(GetParam().body, display), GetParam().shown);
}

// The leading byte order mark and the escape character are dropped, but the printable "[0m" after
// the escape stays. That literal is split because a hex escape would take the following A as
// another digit. A third line is cut and an ellipsis, e2 80 a6, ends the second. The overlong c0
// af and the surrogate ed a0 80 are replaced byte by byte, which gives five replacement
// characters.
INSTANTIATE_TEST_SUITE_P(Texts, RemoteTextShape,
                         testing::Values(ShapeRow{"ShortTextAsItIs", "Ahoy", "Ahoy"},
                                         ShapeRow{"ControlsDroppedTabsAndBreaksKept",
                                                  "\xef\xbb\xbf"
                                                  "A\tb\r\nc\x1b[0m",
                                                  "A b\nc[0m"},
                                         ShapeRow{"WordsWrapToTheWidth", "fair winds to you", "fair winds\nto you"},
                                         ShapeRow{"TooManyLinesEndInAnEllipsis", "one\ntwo\nthree",
                                                  "one\ntwo\xe2\x80\xa6"},
                                         ShapeRow{"ALongWordIsBroken", "abcdefghijklmno", "abcdefghij\nklmno"},
                                         ShapeRow{"OverlongAndSurrogateSequencesReplaced", "\xc0\xaf\xed\xa0\x80",
                                                  "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
                                         ShapeRow{"NothingPrintableIsNothing", " \n\t\x01\n ", ""}),
                         testsupport::RowName{});

}  // namespace
