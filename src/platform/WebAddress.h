#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// An address as a URL parser reads it: libcurl's on the desktop (the one that then
// fetches it), the page's in a browser (the one that then fetches or opens it). The
// game decides what it may reach from these parts, never from the text, where
// "http://localhost:x@elsewhere/" names a host after the "@".
struct WebAddress {
    std::string scheme;        // in lower case: "https", "http"
    std::string host;          // a name, an IPv4 address, or an IPv6 one in brackets
    bool credentials = false;  // a user name or a password stands before the host
};

// Reads an address into its parts; nullopt when it is no address the parser takes.
using WebAddressReader = std::optional<WebAddress> (*)(const std::string& address);

// Why the game will not fetch or open `address`, read into `parts`, or empty when it
// will: an https address to any host, or a plain http one only to this machine
// (127.0.0.1, localhost or [::1]), with no user name or password before the host, and
// a text that `IsWebAddress` takes.
std::string AddressRefusal(std::string_view address, const std::optional<WebAddress>& parts);

// Whether `address` looks like one to hand over at all: a plain http or https
// address with a host, no spaces and no control characters (so it can
// never be read as an option or as more than one address). Only a first sieve, for
// the settings file: what may be reached is decided on the parsed host.
bool IsWebAddress(std::string_view address);

}  // namespace platform
