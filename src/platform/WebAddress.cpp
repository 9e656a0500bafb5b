/*
 * Decides whether an address may be fetched or opened. AddressRefusal applies the text check of
 * IsWebAddress first, then judges the parsed credentials, scheme and host in that order. The first
 * rule broken gives the message, and an empty string means the address is accepted.
 */
#include "platform/WebAddress.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {

namespace {
// The hosts of this machine that plain http may reach, for testing against a server
// on the same computer.
constexpr std::array<std::string_view, 3> kLoopbackHosts{"127.0.0.1", "localhost", "[::1]"};

// Only the given host is lower-cased, so the listed names must be in lower case. Sizes are
// compared first, which keeps std::equal from reading past the shorter name.
bool IsLoopback(std::string_view host) {
    return std::any_of(kLoopbackHosts.begin(), kLoopbackHosts.end(), [host](std::string_view loopback) {
        return host.size() == loopback.size() &&
               std::equal(host.begin(), host.end(), loopback.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    });
}
}  // namespace

bool IsWebAddress(std::string_view address) {
    std::string_view rest;
    if (address.substr(0, 8) == "https://") {
        rest = address.substr(8);
    } else if (address.substr(0, 7) == "http://") {
        rest = address.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    for (const char character : address) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(character);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

std::string AddressRefusal(std::string_view address, const std::optional<WebAddress>& parts) {
    const std::string quoted = "\"" + std::string(address) + "\"";
    if (!IsWebAddress(address) || !parts) return quoted + " is not a web address";
    if (parts->credentials) return quoted + " has a user name or password before its host";
    if (parts->scheme == "https") return {};
    if (parts->scheme == "http" && IsLoopback(parts->host)) return {};
    return quoted + " is not an https address (plain http goes to this machine only, not to \"" + parts->host + "\")";
}

}  // namespace platform
