/*
 * Turns X11 requests into bytes and picks fields out of the answers, doing no input or output
 * itself. A connection starts with the display name and its cookie, then the setup request, whose
 * answer is read as a fixed header, a body of SetupBodySize bytes, and ParseSetup or SetupRefusal.
 * From then on the Put functions fill room the caller provides, and the Read functions take
 * packets measured by PacketLength. Neither kind checks bounds, so the caller must have the full
 * size at hand. The protocol is spoken little-endian whatever the machine, while the authority
 * file is big-endian.
 */
#include "platform/backend/sdl/X11Wire.h"

#include <algorithm>
#include <charconv>

namespace backend::x11 {

namespace {

// Request opcodes of the core protocol, and the extension's minor ones.
constexpr std::uint8_t kGetWindowAttributes = 3;
constexpr std::uint8_t kGetGeometry = 14;
constexpr std::uint8_t kGetInputFocus = 43;
constexpr std::uint8_t kCreateGc = 55;
constexpr std::uint8_t kFreeGc = 60;
constexpr std::uint8_t kQueryExtension = 98;
// Minor opcodes go in the header's data byte; the major one is given by the server at run time and
// comes from ReadQueryExtension.
constexpr std::uint8_t kShmAttach = 1;
constexpr std::uint8_t kShmDetach = 2;
constexpr std::uint8_t kShmPutImage = 3;

// A bit of CreateGC's value mask: it says that the graphics-exposures setting follows in the
// request.
constexpr std::uint32_t kGcGraphicsExposures = 1u << 16;
constexpr std::uint8_t kZPixmap = 2;
constexpr std::uint8_t kGenericEvent = 35;

// Authority file families: this machine's local connections, and any address.
constexpr std::uint16_t kFamilyLocal = 256;
constexpr std::uint16_t kFamilyWild = 65535;

// Rounds up to the protocol's 4-byte units: 5 becomes 8, 8 stays 8 and 0 stays 0.
constexpr std::size_t Padded(std::size_t size) { return (size + 3) & ~std::size_t{3}; }

// Written byte by byte, so neither the machine's byte order nor the alignment of the address
// matters.
void Put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint16_t Get16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

std::uint32_t Get32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// A request's first word: opcode, one byte of data, length in 4-byte units.
void PutHeader(std::uint8_t* at, std::uint8_t opcode, std::uint8_t data, std::size_t size) {
    at[0] = opcode;
    at[1] = data;
    // The size must be a multiple of four, since the division would drop the rest: 40 bytes are
    // written as 10.
    Put16(at + 2, static_cast<std::uint16_t>(size / 4));
}

// One of an authority entry's counted strings (big-endian length), or nullopt past the end.
std::optional<std::string_view> Counted(std::span<const std::uint8_t> bytes, std::size_t& at) {
    if (at + 2 > bytes.size()) return std::nullopt;
    const std::size_t length = (static_cast<std::size_t>(bytes[at]) << 8) | bytes[at + 1];
    at += 2;
    if (at + length > bytes.size()) return std::nullopt;
    // The view points into the caller's bytes, so it lasts only as long as they do.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data() + at), length);
    at += length;
    return text;
}

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "1a", an empty text and an overflowing value are refused.
    // from_chars accepts a minus sign, hence the test for negatives.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

// ":1.2" gives display 1, screen 2; "unix:0" gives display 0 and leaves the screen at its default;
// "host:0" is refused, as it names another machine's display.
std::optional<LocalDisplay> ParseLocalDisplay(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view host = name.substr(0, colon);
    if (!host.empty() && host != "unix") return std::nullopt;
    std::string_view rest = name.substr(colon + 1);
    LocalDisplay display;
    const std::size_t dot = rest.find('.');
    // The screen is cut off first because Number refuses a text with a dot in it. A dot with
    // nothing after it, as in ":0.", fails the whole name.
    if (dot != std::string_view::npos) {
        const std::optional<int> screen = Number(rest.substr(dot + 1));
        if (!screen) return std::nullopt;
        display.screen = *screen;
        rest = rest.substr(0, dot);
    }
    const std::optional<int> number = Number(rest);
    if (!number) return std::nullopt;
    display.number = *number;
    return display;
}

// Goes through the entries in file order and returns the first that fits machine, display and
// cookie name, so an earlier wildcard entry wins over a later exact one.
std::optional<std::string> FindCookie(std::span<const std::uint8_t> authority, std::string_view host, int number) {
    const std::string wantedNumber = std::to_string(number);
    std::size_t at = 0;
    while (at + 2 <= authority.size()) {
        const std::uint16_t family = static_cast<std::uint16_t>((authority[at] << 8) | authority[at + 1]);
        at += 2;
        const std::optional<std::string_view> address = Counted(authority, at);
        const std::optional<std::string_view> display = Counted(authority, at);
        const std::optional<std::string_view> name = Counted(authority, at);
        const std::optional<std::string_view> data = Counted(authority, at);
        if (!data) return std::nullopt;  // a cut entry ends the file
        const bool thisMachine = family == kFamilyWild || (family == kFamilyLocal && *address == host);
        // An entry with no display number serves every display of its machine.
        const bool thisDisplay = display->empty() || *display == wantedNumber;
        // Copied out, because the view points into the caller's authority bytes.
        if (thisMachine && thisDisplay && *name == kCookieName) return std::string(*data);
    }
    return std::nullopt;
}

void AppendSetupRequest(std::vector<std::uint8_t>& out, std::string_view authName, std::string_view authData) {
    const std::size_t start = out.size();
    // Twelve fixed bytes, then name and data, each padded: a name of 18 bytes and data of 16 take
    // 12 + 20 + 16 = 48. The zero fill supplies the padding and the unused bytes.
    out.resize(start + 12 + Padded(authName.size()) + Padded(authData.size()), 0);
    // Taken after the resize, which may have moved the vector's storage.
    std::uint8_t* at = out.data() + start;
    at[0] = 'l';  // little-endian
    // Protocol version 11, minor version 0.
    Put16(at + 2, 11);
    Put16(at + 4, 0);
    Put16(at + 6, static_cast<std::uint16_t>(authName.size()));
    Put16(at + 8, static_cast<std::uint16_t>(authData.size()));
    std::copy(authName.begin(), authName.end(), at + 12);
    std::copy(authData.begin(), authData.end(), at + 12 + Padded(authName.size()));
}

std::size_t SetupBodySize(std::span<const std::uint8_t, kSetupHeaderSize> header) {
    // The header counts the body in 4-byte units in 16 bits, so the result is at most 262140
    // bytes.
    return std::size_t{4} * Get16(header.data() + 6);
}

// The reason's length is held to the body at hand, and zeros and newlines at its end are dropped,
// so a body of nothing else gives an empty text.
std::string SetupRefusal(std::span<const std::uint8_t, kSetupHeaderSize> header, std::span<const std::uint8_t> body) {
    // A refusal says how long its reason is; a request for more authentication pads it.
    std::size_t length = header[0] == 0 ? std::min<std::size_t>(header[1], body.size()) : body.size();
    while (length > 0 && (body[length - 1] == 0 || body[length - 1] == '\n')) --length;
    return std::string(reinterpret_cast<const char*>(body.data()), length);
}

// Walks the body in order: fixed part, vendor name, pixmap formats, then the screens, each with
// its depths and their visuals. Sizes are checked before each part is read. On false, setup may be
// partly filled and must not be used.
bool ParseSetup(std::span<const std::uint8_t> body, Setup& setup) {
    constexpr std::size_t kFixed = 32;
    if (body.size() < kFixed) return false;
    const std::uint8_t* bytes = body.data();
    setup.idBase = Get32(bytes + 4);
    setup.idMask = Get32(bytes + 8);
    const std::size_t vendorLength = Get16(bytes + 16);
    const std::size_t screens = bytes[20];
    const std::size_t formats = bytes[21];
    // The order of bytes in image data is the server's own and does not follow the order chosen
    // for requests.
    setup.imageLsbFirst = bytes[22] == 0;
    // The vendor name is skipped with its padding: a length of 21 puts the formats at 32 + 24 =
    // 56.
    std::size_t at = kFixed + Padded(vendorLength);
    if (at + 8 * formats > body.size()) return false;
    setup.formats.clear();
    for (std::size_t i = 0; i < formats; ++i, at += 8) {
        setup.formats.push_back({bytes[at], bytes[at + 1], bytes[at + 2]});
    }
    // Visuals of all screens and depths go into one flat list, which is enough for FindVisual's
    // search by id.
    setup.visuals.clear();
    for (std::size_t screen = 0; screen < screens; ++screen) {
        if (at + 40 > body.size()) return false;
        // The last byte of a screen's 40 says how many depths follow it.
        const std::size_t depths = bytes[at + 39];
        at += 40;
        for (std::size_t depth = 0; depth < depths; ++depth) {
            if (at + 8 > body.size()) return false;
            const std::size_t visuals = Get16(bytes + at + 2);
            at += 8;
            if (at + 24 * visuals > body.size()) return false;
            for (std::size_t visual = 0; visual < visuals; ++visual, at += 24) {
                setup.visuals.push_back(
                    {Get32(bytes + at), Get32(bytes + at + 8), Get32(bytes + at + 12), Get32(bytes + at + 16)});
            }
        }
    }
    // With no mask bits Id could make no resource ids, so such a connection is of no use.
    return setup.idMask != 0;
}

// Spreads an index over the bits the server left to this client. With base 0x400000 and mask
// 0x1fffff, index 3 gives 0x400003. Index 0 and an index beyond the mask give 0, which the caller
// must take as no id.
std::uint32_t Setup::Id(std::uint32_t index) const {
    if (idMask == 0) return 0;
    // For a mask of 0xff0 this is 0x10, so successive ids differ by 16 and leave the low bits
    // alone.
    const std::uint32_t step = idMask & (~idMask + 1);  // the mask's lowest bit
    // Multiplied in 64 bits, so that a large index cannot wrap round and pass the check against
    // the mask.
    const std::uint64_t offset = static_cast<std::uint64_t>(index) * step;
    if (index == 0 || offset > idMask) return 0;
    return idBase | static_cast<std::uint32_t>(offset);
}

// The pointer is into the vector, so parsing the setup again makes it invalid; null when the id is
// unknown. FindFormat works the same way.
const Setup::Visual* Setup::FindVisual(std::uint32_t id) const {
    for (const Visual& visual : visuals) {
        if (visual.id == id) return &visual;
    }
    return nullptr;
}

const Setup::Format* Setup::FindFormat(std::uint8_t depth) const {
    for (const Format& format : formats) {
        if (format.depth == depth) return &format;
    }
    return nullptr;
}

// The size depends on the name, so it is returned for the caller to move on by: 7 letters take 8 +
// 8 = 16 bytes. Room for all of it must be there beforehand.
std::size_t PutQueryExtension(std::uint8_t* at, std::string_view name) {
    const std::size_t size = 8 + Padded(name.size());
    std::fill(at, at + size, std::uint8_t{0});
    PutHeader(at, kQueryExtension, 0, size);
    Put16(at + 4, static_cast<std::uint16_t>(name.size()));
    std::copy(name.begin(), name.end(), at + 8);
    return size;
}

void PutGetGeometry(std::uint8_t* at, std::uint32_t drawable) {
    PutHeader(at, kGetGeometry, 0, kGetGeometrySize);
    Put32(at + 4, drawable);
}

void PutGetWindowAttributes(std::uint8_t* at, std::uint32_t window) {
    PutHeader(at, kGetWindowAttributes, 0, kGetWindowAttributesSize);
    Put32(at + 4, window);
}

void PutCreateGc(std::uint8_t* at, std::uint32_t gc, std::uint32_t drawable) {
    PutHeader(at, kCreateGc, 0, kCreateGcSize);
    Put32(at + 4, gc);
    Put32(at + 8, drawable);
    // One mask bit means exactly one value word after it; another setting would need its own word,
    // in bit order, and a larger request.
    Put32(at + 12, kGcGraphicsExposures);
    Put32(at + 16, 0);  // off: a put makes no exposure events
}

void PutFreeGc(std::uint8_t* at, std::uint32_t gc) {
    PutHeader(at, kFreeGc, 0, kFreeGcSize);
    Put32(at + 4, gc);
}

// The server handles a connection's requests in order, so the reply to this small one shows that
// those before it have been dealt with.
void PutGetInputFocus(std::uint8_t* at) { PutHeader(at, kGetInputFocus, 0, kGetInputFocusSize); }

void PutShmAttach(std::uint8_t* at, std::uint8_t extension, std::uint32_t segment, std::uint32_t shmId) {
    PutHeader(at, extension, kShmAttach, kShmAttachSize);
    Put32(at + 4, segment);
    Put32(at + 8, shmId);
    at[12] = 1;  // the server only reads it
    at[13] = at[14] = at[15] = 0;
}

void PutShmDetach(std::uint8_t* at, std::uint8_t extension, std::uint32_t segment) {
    PutHeader(at, extension, kShmDetach, kShmDetachSize);
    Put32(at + 4, segment);
}

void PutShmPutImage(std::uint8_t* at, std::uint8_t extension, const ShmPut& put) {
    PutHeader(at, extension, kShmPutImage, kShmPutImageSize);
    Put32(at + 4, put.drawable);
    Put32(at + 8, put.gc);
    // The full image size gives the server the layout of rows in the segment; the source position
    // and size below pick the part to copy.
    Put16(at + 12, put.imageWidth);
    Put16(at + 14, put.imageHeight);
    Put16(at + 16, put.sourceX);
    Put16(at + 18, put.sourceY);
    Put16(at + 20, put.width);
    Put16(at + 22, put.height);
    // A negative position keeps its two's-complement bits: -1 goes out as the bytes ff ff.
    Put16(at + 24, static_cast<std::uint16_t>(put.x));
    Put16(at + 26, static_cast<std::uint16_t>(put.y));
    at[28] = put.depth;
    at[29] = kZPixmap;
    at[30] = 0;  // no completion event: the round trip after it says it is done
    at[31] = 0;
    Put32(at + 32, put.segment);
    Put32(at + 36, put.offset);
}

// Only replies and generic events can be longer than the basic packet, by a count of 4-byte units
// at byte 4: a count of 2 adds 8 bytes. The mask takes off the top bit, which marks an event sent
// by another client.
std::size_t PacketLength(const std::uint8_t* packet) {
    const bool longer = packet[0] == 1 || (packet[0] & 0x7f) == kGenericEvent;
    return kPacketSize + (longer ? std::size_t{4} * Get32(packet + 4) : 0);
}

// In order: the error code, the major opcode of the failed request, its minor opcode, and the
// resource or value complained of.
Error ReadError(const std::uint8_t* packet) { return {packet[1], packet[10], Get16(packet + 8), Get32(packet + 4)}; }

// The second field, the major opcode, means something only when the first says the extension is
// present.
ExtensionReply ReadQueryExtension(const std::uint8_t* reply) { return {reply[8] != 0, reply[9]}; }

// A reply's second byte holds the depth here; the window's position, between the header and the
// size, is passed over.
GeometryReply ReadGetGeometry(const std::uint8_t* reply) { return {reply[1], Get16(reply + 16), Get16(reply + 18)}; }

// The id of the window's visual, whose colour masks FindVisual can then look up in the setup.
std::uint32_t ReadWindowVisual(const std::uint8_t* reply) { return Get32(reply + 8); }

}  // namespace backend::x11
