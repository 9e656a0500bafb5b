/*
 * Puts a window's pixels on an X11 screen over a connection of its own, from memory shared with
 * the server. Open connects, checks the window's pixel format and lets Resize make the segment and
 * the SDL surface over it; Present then asks the server to copy areas of that surface and waits
 * until it has. Requests are written where Reserve says, Flush sends them, and AwaitReply reads
 * packets through ReadMore until the wanted number answers. The count in sequence_ must match the
 * server's own, so each request is counted once, in order of sending.
 */
#include "platform/backend/sdl/X11SharedPresent.h"

#include <SDL_syswm.h>

#include <dlfcn.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace backend {

namespace {

// How long the server may take to answer before the game stops waiting for it (and
// presents through SDL instead).
constexpr std::chrono::milliseconds kAnswerTime{10000};

// The core protocol's error names, by code.
const char* ErrorName(std::uint8_t code) {
    static constexpr const char* kNames[] = {
        "",         "Request", "Value", "Window",   "Pixmap",   "Atom",     "Cursor", "Font",   "Match",
        "Drawable", "Access",  "Alloc", "Colormap", "GContext", "IDChoice", "Name",   "Length", "Implementation"};
    return code < std::size(kNames) ? kNames[code] : "extension";
}

std::string SystemError(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

// The authority file the display library would read: XAUTHORITY, or ~/.Xauthority.
std::vector<std::uint8_t> ReadAuthority() {
    std::string path;
    // A variable set to nothing counts as not set. A file that cannot be opened gives an empty
    // list, not an error.
    if (const char* named = std::getenv("XAUTHORITY"); named != nullptr && named[0] != '\0') {
        path = named;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        path = std::string(home) + "/.Xauthority";
    } else {
        return {};
    }
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool ConnectTo(int socket, const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t start = abstract ? 1 : 0;  // an abstract name starts with a NUL
    if (start + path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + start, path.data(), path.size());
    // A path counts its closing NUL; an abstract name counts its leading one but no closing one,
    // as every byte belongs to the name. For /tmp/.X11-unix/X0, 17 characters, both come to 18
    // bytes after the offset.
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size() + (abstract ? 0 : 1));
    while (connect(socket, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Waits until `socket` is ready for `events`, until `deadline`.
bool AwaitSocket(int socket, short events, std::chrono::steady_clock::time_point deadline) {
    // The time left is worked out anew each turn, so signals that interrupt poll do not lengthen
    // the wait.
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0) return false;
        pollfd wanted{socket, events, 0};
        // Rounded up by one: with 0.4 ms left the count is 0, and poll would return at once and
        // the loop spin until the deadline.
        const int ready = poll(&wanted, 1, static_cast<int>(left.count()) + 1);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

}  // namespace

// A null result with `why` empty means that SDL reports no X11 window here; with a text in it, the
// setup was tried and failed.
std::unique_ptr<X11SharedPresent> X11SharedPresent::Open(SDL_Window* window, std::string& why) {
    why.clear();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    const char* display = std::getenv("DISPLAY");
    // Window ids hold for the whole server, so this connection may draw into the window that SDL's
    // connection made.
    return Open(display != nullptr ? display : "", static_cast<std::uint32_t>(info.info.x11.window), width, height,
                why);
}

std::unique_ptr<X11SharedPresent> X11SharedPresent::Open(const char* displayName, std::uint32_t window, int width,
                                                         int height, std::string& why) {
    std::unique_ptr<X11SharedPresent> present(new X11SharedPresent());
    // Order matters: Describe needs the connection, and Resize needs the extension's opcode that
    // Describe finds. On failure the destructor releases whatever exists by then.
    if (!present->Connect(displayName, why) || !present->Describe(window, why)) return nullptr;
    present->gc_ = present->setup_.Id(++present->ids_);
    std::uint8_t* at = present->Reserve(x11::kCreateGcSize, why);
    if (at == nullptr) return nullptr;
    x11::PutCreateGc(at, present->gc_, window);
    // The context is made with the segment's attachment, and any error said at its
    // round trip.
    if (!present->Resize(width, height, why)) return nullptr;
    // The hook is looked up by name among the loaded symbols; when there is none the pointer is
    // null and Present skips the call.
    present->presented_ = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "parry_window_presented"));
    return present;
}

// Freeing the context and detaching the segment are only queued, so Flush must come before close.
X11SharedPresent::~X11SharedPresent() {
    if (socket_ >= 0) {
        std::string ignored;
        if (std::uint8_t* at = gc_ != 0 ? Reserve(x11::kFreeGcSize, ignored) : nullptr) x11::PutFreeGc(at, gc_);
        DropSegment();
        Flush(ignored);
        close(socket_);
    }
    if (shared_ != nullptr) shmdt(shared_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

bool X11SharedPresent::Connect(const char* displayName, std::string& why) {
    const std::optional<x11::LocalDisplay> display = x11::ParseLocalDisplay(displayName);
    if (!display) {
        why = std::string("the display \"") + displayName + "\" is not one on this machine's socket (:N)";
        return false;
    }
    socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        why = SystemError("no socket");
        return false;
    }
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(display->number);
    if (!ConnectTo(socket_, path, false) && !ConnectTo(socket_, path, true)) {
        why = SystemError(("cannot reach the display's socket " + path).c_str());
        return false;
    }

    // A name that gethostname had to cut may lack its NUL; the last byte, never handed over, keeps
    // one.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    const std::vector<std::uint8_t> authority = ReadAuthority();
    const std::optional<std::string> cookie = x11::FindCookie(authority, host, display->number);
    std::vector<std::uint8_t> request;
    x11::AppendSetupRequest(request, cookie ? x11::kCookieName : std::string_view(),
                            cookie ? std::string_view(*cookie) : std::string_view());
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
    for (std::size_t sent = 0; sent < request.size();) {
        // MSG_NOSIGNAL turns a closed connection into an error here instead of a SIGPIPE, which by
        // default ends the process.
        const ssize_t wrote = send(socket_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0 && errno != EINTR) {
            why = SystemError("the display took no greeting");
            return false;
        }
        if (wrote > 0) sent += static_cast<std::size_t>(wrote);
    }

    // The answer: a header, then as much again as it says, read whole.
    auto readExactly = [&](std::uint8_t* into, std::size_t size) {
        for (std::size_t got = 0; got < size;) {
            if (!AwaitSocket(socket_, POLLIN, deadline)) return false;
            const ssize_t read = recv(socket_, into + got, size - got, 0);
            if (read == 0 || (read < 0 && errno != EINTR && errno != EAGAIN)) return false;
            if (read > 0) got += static_cast<std::size_t>(read);
        }
        return true;
    };
    std::array<std::uint8_t, x11::kSetupHeaderSize> header{};
    std::vector<std::uint8_t> body;
    if (readExactly(header.data(), header.size())) {
        body.resize(x11::SetupBodySize(header));
        if (!readExactly(body.data(), body.size())) body.clear();
    }
    if (body.empty()) {
        why = "the display did not answer the game's greeting";
        return false;
    }
    if (x11::SetupStatus(header) != 1) {
        why = "the display refused the connection (" + x11::SetupRefusal(header, body) + ")";
        return false;
    }
    if (!x11::ParseSetup(body, setup_)) {
        why = "the display's greeting was not understood";
        return false;
    }
    return true;
}

// Sends three questions in one go and reads the answers in the same order. AwaitReply passes over
// packets for other requests and reuses reply_, so waiting in another order would lose an answer,
// and each reply is read before the next wait.
bool X11SharedPresent::Describe(std::uint32_t window, std::string& why) {
    window_ = window;
    // The name is padded to a multiple of four, and 4 spare bytes cover that. For the 7 letters of
    // MIT-SHM 19 bytes are reserved and 16 used; the 3 left over would otherwise be read as the
    // start of the next request.
    std::uint8_t* at = Reserve(8 + x11::kSharedMemoryExtension.size() + 4, why);
    if (at == nullptr) return false;
    // The request took less than reserved: give the rest back.
    outUsed_ -= 8 + x11::kSharedMemoryExtension.size() + 4 - x11::PutQueryExtension(at, x11::kSharedMemoryExtension);
    const std::uint64_t extension = sequence_;
    if ((at = Reserve(x11::kGetGeometrySize, why)) == nullptr) return false;
    x11::PutGetGeometry(at, window);
    const std::uint64_t geometry = sequence_;
    if ((at = Reserve(x11::kGetWindowAttributesSize, why)) == nullptr) return false;
    x11::PutGetWindowAttributes(at, window);
    const std::uint64_t attributes = sequence_;
    if (!Flush(why) || !AwaitReply(extension, why)) return false;
    const x11::ExtensionReply shared = x11::ReadQueryExtension(reply_.data());
    if (!shared.present) {
        why = "the display has no shared memory (MIT-SHM)";
        return false;
    }
    shm_ = shared.majorOpcode;
    if (!AwaitReply(geometry, why)) return false;
    depth_ = x11::ReadGetGeometry(reply_.data()).depth;
    if (!AwaitReply(attributes, why)) return false;
    const x11::Setup::Visual* visual = setup_.FindVisual(x11::ReadWindowVisual(reply_.data()));
    const x11::Setup::Format* format = setup_.FindFormat(depth_);
    const bool littleEndian = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    // The server reads the segment as it lies, without conversion. Rows must therefore be exactly
    // width * 4 bytes, as MakeSurface lays them out, with the same masks and byte order as the
    // surface's format.
    if (visual == nullptr || format == nullptr || format->bitsPerPixel != 32 || format->scanlinePad != 32 ||
        visual->redMask != 0xff0000u || visual->greenMask != 0xff00u || visual->blueMask != 0xffu ||
        setup_.imageLsbFirst != littleEndian) {
        why =
            "the window keeps its pixels in a form other than 32-bit 0x00RRGGBB (depth " + std::to_string(depth_) + ")";
        return false;
    }
    return true;
}

bool X11SharedPresent::MakeSegment(std::size_t bytes, std::string& why) {
    // Only this user may read or write the pixels; the server checks who asks.
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        why = SystemError(("no shared memory of " + std::to_string(bytes) + " bytes").c_str());
        return false;
    }
    void* address = shmat(id, nullptr, 0);
    // shmat reports failure as -1, not null. The segment must be removed by hand here, or it would
    // outlast the process.
    if (address == reinterpret_cast<void*>(-1)) {
        why = SystemError("cannot map the shared memory");
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const std::uint32_t segment = setup_.Id(++ids_);
    // An attachment has no reply of its own. The question after it does, and since the server
    // works in order, a refused attachment arrives as an error before that reply.
    std::uint8_t* at = Reserve(x11::kShmAttachSize + x11::kGetInputFocusSize, why);
    bool attached = at != nullptr;
    if (attached) {
        x11::PutShmAttach(at, shm_, segment, static_cast<std::uint32_t>(id));
        ++sequence_;  // two requests in the one reservation
        x11::PutGetInputFocus(at + x11::kShmAttachSize);
        attached = Flush(why) && AwaitReply(sequence_, why);
    }
    // Both sides have it (or never will): it goes when the last of them lets go.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(address);
        why = "the display would not share memory with the game (" + why + ")";
        return false;
    }
    shmId_ = id;
    shared_ = address;
    sharedBytes_ = bytes;
    segmentId_ = segment;
    return true;
}

void X11SharedPresent::DropSegment() {
    if (shared_ == nullptr) return;
    std::string ignored;
    // Only queued: the server lets go when the next Flush reaches it, and keeps its own mapping
    // until then.
    if (std::uint8_t* at = Reserve(x11::kShmDetachSize, ignored)) x11::PutShmDetach(at, shm_, segmentId_);
    shmdt(shared_);
    shared_ = nullptr;
    sharedBytes_ = 0;
    shmId_ = -1;
}

bool X11SharedPresent::MakeSurface(int width, int height, std::string& why) {
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(shared_, width, height, 32, width * 4, SDL_PIXELFORMAT_RGB888);
    if (surface_ == nullptr) why = std::string("no surface over the shared memory (") + SDL_GetError() + ")";
    return surface_ != nullptr;
}

// Remakes the surface each time, so pointers to the old one end here, but the segment only when it
// is too small. 800 by 600 takes 1,920,000 bytes; going to 640 by 480 (1,228,800) keeps it, 1024
// by 768 (3,145,728) replaces it.
bool X11SharedPresent::Resize(int width, int height, std::string& why) {
    // 32767 is the largest signed 16-bit value, and Present narrows positions to that type.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        why = "a window of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (bytes > sharedBytes_) {
        // The renderer that drew into the old surface is gone: the server may let go
        // of the old segment as the new one comes.
        if (surface_ != nullptr) {
            // Freed before its memory is unmapped, and set to null so that Present refuses if no
            // new segment can be made.
            SDL_FreeSurface(surface_);
            surface_ = nullptr;
        }
        DropSegment();
        if (!MakeSegment(bytes, why)) return false;
    }
    return MakeSurface(width, height, why);
}

// Queues one copy per area and waits for them with a single round trip, made even if no area
// remains. A count of 0 shows the whole surface.
bool X11SharedPresent::Present(const SDL_Rect* rects, std::size_t count, std::string& why) {
    if (surface_ == nullptr || socket_ < 0) {
        why = "the connection to the display is closed";
        return false;
    }
    const SDL_Rect whole{0, 0, surface_->w, surface_->h};
    if (count == 0) {
        rects = &whole;
        count = 1;
    }
    for (std::size_t i = 0; i < count; ++i) {
        SDL_Rect area;
        // Clipping keeps the unsigned casts below in range: an area at x -10, 50 wide, becomes x
        // 0, 40 wide.
        if (!SDL_IntersectRect(&rects[i], &whole, &area)) continue;
        std::uint8_t* at = Reserve(x11::kShmPutImageSize, why);
        if (at == nullptr) return false;
        x11::ShmPut put;
        put.drawable = window_;
        put.gc = gc_;
        put.imageWidth = static_cast<std::uint16_t>(whole.w);
        put.imageHeight = static_cast<std::uint16_t>(whole.h);
        put.sourceX = static_cast<std::uint16_t>(area.x);
        put.sourceY = static_cast<std::uint16_t>(area.y);
        put.width = static_cast<std::uint16_t>(area.w);
        put.height = static_cast<std::uint16_t>(area.h);
        put.x = static_cast<std::int16_t>(area.x);
        put.y = static_cast<std::int16_t>(area.y);
        put.depth = depth_;
        put.segment = segmentId_;
        x11::PutShmPutImage(at, shm_, put);
    }
    // The answer to a question asked after the puts means the server is done with
    // them, and the next frame may draw over the shared pixels.
    std::uint8_t* at = Reserve(x11::kGetInputFocusSize, why);
    if (at == nullptr) return false;
    x11::PutGetInputFocus(at);
    if (!Flush(why) || !AwaitReply(sequence_, why)) return false;
    if (presented_ != nullptr) presented_();
    return true;
}

// Gives the place for one request and counts it, first sending what is queued when there is no
// room. The caller must fill all the bytes before the next Flush and may not ask for more than
// out_ holds.
std::uint8_t* X11SharedPresent::Reserve(std::size_t bytes, std::string& why) {
    if (socket_ < 0) return nullptr;
    if (outUsed_ + bytes > out_.size() && !Flush(why)) return nullptr;
    std::uint8_t* at = out_.data() + outUsed_;
    outUsed_ += bytes;
    ++sequence_;
    return at;
}

bool X11SharedPresent::Flush(std::string& why) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
    std::size_t sent = 0;
    while (sent < outUsed_) {
        const ssize_t wrote = send(socket_, out_.data() + sent, outUsed_ - sent, MSG_NOSIGNAL);
        if (wrote > 0) {
            sent += static_cast<std::size_t>(wrote);
        } else if (wrote < 0 && errno == EAGAIN) {
            if (!AwaitSocket(socket_, POLLOUT, deadline)) {
                why = "the display took no more requests for 10 s";
                return false;
            }
        } else if (wrote < 0 && errno != EINTR) {
            why = SystemError("the connection to the display broke");
            outUsed_ = 0;
            return false;
        }
    }
    outUsed_ = 0;
    return true;
}

// Appends at least one byte to in_ or fails. What is held may be shifted, so pointers into in_ end
// here.
bool X11SharedPresent::ReadMore(std::string& why) {
    // Makes room at the end: with none, recv would be asked for 0 bytes and its 0 would pass for a
    // closed connection.
    if (inStart_ > 0) {
        std::memmove(in_.data(), in_.data() + inStart_, inEnd_ - inStart_);
        inEnd_ -= inStart_;
        inStart_ = 0;
    }
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
    for (;;) {
        if (!AwaitSocket(socket_, POLLIN, deadline)) {
            why = "the display did not answer for 10 s";
            return false;
        }
        // poll can announce data that is not there, so recv does not block; EAGAIN leads back to
        // the wait under the same deadline.
        const ssize_t read = recv(socket_, in_.data() + inEnd_, in_.size() - inEnd_, MSG_DONTWAIT);
        if (read > 0) {
            inEnd_ += static_cast<std::size_t>(read);
            break;
        }
        if (read == 0) {
            why = "the display closed the connection";
            return false;
        }
        if (errno != EINTR && errno != EAGAIN) {
            why = SystemError("the connection to the display broke");
            return false;
        }
    }
    // With 5000 bytes to skip and 4096 arrived, all are dropped and 904 stay to be skipped next
    // time.
    const std::size_t dropped = std::min(skipping_, inEnd_ - inStart_);
    inStart_ += dropped;
    skipping_ -= dropped;
    return true;
}

// Takes packets in order until the reply or error of the wanted request. Others are passed over,
// but the first error of any request is kept and fails the call. It is reported only at the wanted
// answer, so the next call does not meet the packets before it.
bool X11SharedPresent::AwaitReply(std::uint64_t sequence, std::string& why) {
    // Packets carry only the low 16 bits, so request 65537 is matched as 1.
    const auto wanted = static_cast<std::uint16_t>(sequence);
    bool failed = false;
    x11::Error error;
    for (;;) {
        while (skipping_ == 0 && inEnd_ - inStart_ >= x11::kPacketSize) {
            const std::uint8_t* packet = in_.data() + inStart_;
            const std::size_t length = x11::PacketLength(packet);
            const std::size_t held = inEnd_ - inStart_;
            if (length > held && length <= in_.size()) break;  // the rest is on its way
            const std::uint16_t of = x11::SequenceOf(packet);
            const x11::PacketKind kind = x11::KindOf(packet);
            if (kind == x11::PacketKind::Error && !failed) {
                failed = true;
                error = x11::ReadError(packet);
            }
            // An event bears the number of the last request the server handled, so the number
            // alone would mistake it for an answer.
            const bool answered = of == wanted && kind != x11::PacketKind::Event;
            if (answered && kind == x11::PacketKind::Reply) {
                std::memcpy(reply_.data(), packet, std::min({length, held, reply_.size()}));
            }
            if (length > held) {
                // Longer than the buffer (no reply the game asks for is): dropped as it comes.
                skipping_ = length - held;
                inStart_ = inEnd_ = 0;
            } else {
                inStart_ += length;
            }
            if (answered) {
                // An error for the wanted request counts as its answer, as no reply will follow;
                // failed is set by then.
                if (!failed) return true;
                char said[160];
                std::snprintf(said, sizeof said, "the display answered with error %u (%s) to request %u.%u, value %u",
                              error.code, ErrorName(error.code), error.majorOpcode, error.minorOpcode, error.value);
                why = said;
                return false;
            }
        }
        if (!ReadMore(why)) return false;
    }
}

}  // namespace backend
