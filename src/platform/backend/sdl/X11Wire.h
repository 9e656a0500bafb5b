#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The few words of the X protocol (and of its shared-memory extension) that the
// game's own window present speaks, as bytes on the wire. The game always announces
// itself as little-endian, so every number it sends and reads is little-endian,
// whatever the machine. Nothing here touches a socket: see X11SharedPresent.
namespace backend::x11 {

// A display the game can reach by its local socket: ":N", ":N.S", "unix:N" or
// "unix:N.S". Anything else (a host name, a TCP address, a path) is not one.
struct LocalDisplay {
    int number = 0;
    int screen = 0;
};
std::optional<LocalDisplay> ParseLocalDisplay(std::string_view name);

// The MIT-MAGIC-COOKIE-1 for display `number` in an authority file's contents
// (entries of family, address, display number, name and data, each a big-endian
// 16-bit length and its bytes): the first entry for this machine (`host`) or for any
// machine, and for this display or every display.
std::optional<std::string> FindCookie(std::span<const std::uint8_t> authority, std::string_view host, int number);

inline constexpr std::string_view kCookieName = "MIT-MAGIC-COOKIE-1";
inline constexpr std::string_view kSharedMemoryExtension = "MIT-SHM";

// Request sizes, bytes.
inline constexpr std::size_t kSetupHeaderSize = 8;  // the server's first answer starts so
inline constexpr std::size_t kPacketSize = 32;      // replies, errors and events, at least
inline constexpr std::size_t kGetGeometrySize = 8;
inline constexpr std::size_t kGetWindowAttributesSize = 8;
inline constexpr std::size_t kCreateGcSize = 20;
inline constexpr std::size_t kFreeGcSize = 8;
inline constexpr std::size_t kGetInputFocusSize = 4;
inline constexpr std::size_t kShmAttachSize = 16;
inline constexpr std::size_t kShmDetachSize = 8;
inline constexpr std::size_t kShmPutImageSize = 40;

// The first bytes the client sends: its byte order, the protocol's version and the
// authorisation (`name` empty for none). Appended to `out`.
void AppendSetupRequest(std::vector<std::uint8_t>& out, std::string_view authName, std::string_view authData);

// The server's answer to it, past its 8-byte header: what the game needs of it.
struct Setup {
    struct Visual {
        std::uint32_t id = 0;
        std::uint32_t redMask = 0;
        std::uint32_t greenMask = 0;
        std::uint32_t blueMask = 0;
    };
    struct Format {
        std::uint8_t depth = 0;
        std::uint8_t bitsPerPixel = 0;
        std::uint8_t scanlinePad = 0;
    };
    std::uint32_t idBase = 0;
    std::uint32_t idMask = 0;
    bool imageLsbFirst = true;  // how the server lays out a pixel's bytes in an image
    std::vector<Format> formats;
    std::vector<Visual> visuals;  // of every screen and depth

    // The `index`th resource id of this connection (from 1), 0 past the last.
    std::uint32_t Id(std::uint32_t index) const;
    const Visual* FindVisual(std::uint32_t id) const;
    const Format* FindFormat(std::uint8_t depth) const;
};
// How long the rest of the answer is, from its header: 4 × the length field.
std::size_t SetupBodySize(std::span<const std::uint8_t, kSetupHeaderSize> header);
// 0 refused, 1 accepted, 2 more authentication wanted (which the game cannot give).
inline std::uint8_t SetupStatus(std::span<const std::uint8_t, kSetupHeaderSize> header) { return header[0]; }
// The reason a refusal gives, from the body.
std::string SetupRefusal(std::span<const std::uint8_t, kSetupHeaderSize> header, std::span<const std::uint8_t> body);
bool ParseSetup(std::span<const std::uint8_t> body, Setup& setup);

// Requests, each written at `at` (exactly the size above, or the one returned).
std::size_t PutQueryExtension(std::uint8_t* at, std::string_view name);  // at most 8 + the name padded to 4
void PutGetGeometry(std::uint8_t* at, std::uint32_t drawable);
void PutGetWindowAttributes(std::uint8_t* at, std::uint32_t window);
void PutCreateGc(std::uint8_t* at, std::uint32_t gc, std::uint32_t drawable);  // with no graphics exposures
void PutFreeGc(std::uint8_t* at, std::uint32_t gc);
void PutGetInputFocus(std::uint8_t* at);
void PutShmAttach(std::uint8_t* at, std::uint8_t extension, std::uint32_t segment, std::uint32_t shmId);
void PutShmDetach(std::uint8_t* at, std::uint8_t extension, std::uint32_t segment);
// Part of an image in a shared segment, `source` within the image of `imageWidth` ×
// `imageHeight` pixels (rows one after the other, as the server pads them), to
// `x`, `y` of the drawable.
struct ShmPut {
    std::uint32_t drawable = 0;
    std::uint32_t gc = 0;
    std::uint16_t imageWidth = 0;
    std::uint16_t imageHeight = 0;
    std::uint16_t sourceX = 0;
    std::uint16_t sourceY = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint8_t depth = 0;
    std::uint32_t segment = 0;
    std::uint32_t offset = 0;
};
void PutShmPutImage(std::uint8_t* at, std::uint8_t extension, const ShmPut& put);

// What the server sends after the setup: replies, errors and events, 32 bytes each,
// a reply (and a generic event) followed by 4 × its length field more.
enum class PacketKind : std::uint8_t { Error, Reply, Event };
inline PacketKind KindOf(const std::uint8_t* packet) {
    return packet[0] == 0 ? PacketKind::Error : packet[0] == 1 ? PacketKind::Reply : PacketKind::Event;
}
std::size_t PacketLength(const std::uint8_t* packet);  // bytes, the 32 included
inline std::uint16_t SequenceOf(const std::uint8_t* packet) {
    return static_cast<std::uint16_t>(packet[2] | (packet[3] << 8));
}
struct Error {
    std::uint8_t code = 0;
    std::uint8_t majorOpcode = 0;
    std::uint16_t minorOpcode = 0;
    std::uint32_t value = 0;
};
Error ReadError(const std::uint8_t* packet);

// Replies, from their first 32 bytes (GetWindowAttributes: 44).
struct ExtensionReply {
    bool present = false;
    std::uint8_t majorOpcode = 0;
};
ExtensionReply ReadQueryExtension(const std::uint8_t* reply);
struct GeometryReply {
    std::uint8_t depth = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};
GeometryReply ReadGetGeometry(const std::uint8_t* reply);
inline constexpr std::size_t kWindowAttributesReplySize = 44;
std::uint32_t ReadWindowVisual(const std::uint8_t* reply);

}  // namespace backend::x11
