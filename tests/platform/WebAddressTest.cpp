// Which addresses the game fetches and opens: decided on the host as libcurl's URL
// parser reads it, for the HTTP client and the desktop's link opener alike, so that a
// loopback name before an "@" is a user name and not the host.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/Log.h"
#include "platform/WebAddress.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/links/LinkOpener.h"
#include "support/NamedRows.h"

namespace {

using testsupport::PrintTo;

struct AddressRow {
    const char* name;
    std::string address;
    const char* refusal;  // a piece of the reason it is refused; nullptr when it is reached
};

const AddressRow kAddresses[] = {
    {"HttpsAnywhere", "https://ok.example/raw", nullptr},
    {"HttpsWithAFragment", "https://ok.example/#frag", nullptr},
    {"HttpTo127001", "http://127.0.0.1:18779/ok", nullptr},
    {"HttpToLocalhost", "http://localhost/ok", nullptr},
    {"HttpToLocalhostInCapitals", "http://LocalHost:8000/ok", nullptr},
    {"HttpToTheIpv6Loopback", "http://[::1]:8080/ok", nullptr},
    {"HttpToAnotherMachine", "http://example.org/news", "not an https address"},
    {"LoopbackAsUserNameAndPasswordBeforeTheHost", "http://127.0.0.1:80@192.0.2.2:18779/ok", "user name or password"},
    {"LocalhostAsUserNameBeforeTheHost", "http://localhost:x@host/ok", "user name or password"},
    {"ABackslashBeforeTheAt", "http://evil.example\\@localhost/ok", "user name or password"},
    {"HttpsWithAPassword", "https://crew:secret@ok.example/", "user name or password"},
    {"LocalhostAsThePrefixOfAnotherName", "http://localhost.evil.example/ok", "not an https address"},
    {"LoopbackAsThePrefixOfAnotherName", "http://127.0.0.1.evil.example/ok", "not an https address"},
    {"AnotherScheme", "file:///etc/passwd", "not a web address"},
    {"AnOption", "--help", "not a web address"},
    {"NoHost", "https://", "not a web address"},
};

class Addresses : public testing::TestWithParam<AddressRow> {};

TEST_P(Addresses, AreReachedOnlyAsTheirParsedHostAllows) {
    const AddressRow& row = GetParam();
    const std::string refusal = platform::AddressRefusal(row.address, platform::ReadWithCurl(row.address));
    if (row.refusal == nullptr) {
        EXPECT_EQ(refusal, "");
    } else {
        EXPECT_NE(refusal.find(row.refusal), std::string::npos) << refusal;
    }
}

TEST_P(Addresses, TheDesktopsOpenerIsHandedNoneItRefuses) {
    const AddressRow& row = GetParam();
    platform::Log::Capture log;
    // An opener that cannot start: trying to hand it an address shows in the log.
    platform::DesktopLinkOpener opener(platform::ReadWithCurl, "/nonexistent/parry-pirate-opener");
    opener.Open(row.address);
    if (row.refusal == nullptr) {
        EXPECT_TRUE(log.Contains("could not start"));
        EXPECT_FALSE(log.Contains("not opened"));
    } else {
        EXPECT_TRUE(log.Contains(row.refusal));
        EXPECT_TRUE(log.Contains("not opened"));
        EXPECT_FALSE(log.Contains("could not start"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Addresses, testing::ValuesIn(kAddresses), testsupport::RowName{});

TEST(HttpClient, FetchesNoAddressTheRuleRefuses) {
    platform::Log::Capture quiet;
    const std::unique_ptr<platform::HttpClient> client = platform::CreateCurlHttpClient();
    for (const AddressRow& row : kAddresses) {
        if (row.refusal == nullptr) continue;  // those are fetched for real in RemoteTextTest
        SCOPED_TRACE(row.name);
        const std::unique_ptr<platform::HttpRequest> request = client->Get(row.address, platform::HttpLimits{});
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request->Finished() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(request->Finished()) << "the request for " << row.address << " never finished";
        EXPECT_FALSE(request->Result().ok);
        EXPECT_EQ(request->Result().status, 0) << "no server was asked";
        EXPECT_NE(request->Result().error.find(row.refusal), std::string::npos) << request->Result().error;
    }
}

}  // namespace
