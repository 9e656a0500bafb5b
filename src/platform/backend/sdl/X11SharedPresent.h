#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/sdl/X11Wire.h"

namespace backend {

// A software-drawn window's present on an X display, without the display library's
// heap: the game's own small connection to the X server (its local socket, the
// authority file's cookie) sends the repainted areas of an image in memory shared
// with the server, then asks one question and waits for its answer, so that the
// server has taken the pixels before the next frame draws over them. This is what
// SDL's present does, but every reply and event is read into a buffer made when the
// connection opens, so a frame allocates nothing.
//
// The renderer draws into surface(): pixels of 32 bits (0x00RRGGBB) in the shared
// segment, as many as the window has. The segment is marked for removal as soon as
// both sides have it, so that it goes with the game however the game ends.
class X11SharedPresent final {
public:
    // For SDL's window `window` on the X display named by DISPLAY; nullptr, with
    // `why` said, when that display is not a local one, cannot be reached, refuses
    // the connection, has no shared memory or keeps the window's pixels in another
    // form. Then SDL presents.
    static std::unique_ptr<X11SharedPresent> Open(SDL_Window* window, std::string& why);
    // The same for the X window `window` on display `displayName`, `width` ×
    // `height` pixels.
    static std::unique_ptr<X11SharedPresent> Open(const char* displayName, std::uint32_t window, int width, int height,
                                                  std::string& why);
    ~X11SharedPresent();
    X11SharedPresent(const X11SharedPresent&) = delete;
    X11SharedPresent& operator=(const X11SharedPresent&) = delete;

    SDL_Surface* surface() const { return surface_; }

    // A surface of the new size (the old one is freed; what was drawn is not kept).
    // False with `why` when the server will not take a larger segment.
    bool Resize(int width, int height, std::string& why);

    // Sends the areas `rects` of the surface (all of it when `count` is 0) to the
    // same place in the window, and waits until the server has them. False with
    // `why` when the server answered with an error or not at all: the connection is
    // of no more use.
    bool Present(const SDL_Rect* rects, std::size_t count, std::string& why);

private:
    X11SharedPresent() = default;
    bool Connect(const char* displayName, std::string& why);
    bool Describe(std::uint32_t window, std::string& why);
    bool MakeSegment(std::size_t bytes, std::string& why);
    void DropSegment();
    bool MakeSurface(int width, int height, std::string& why);

    // Requests go into `out_` and leave at Flush (or when it is full).
    // Room for a request of `bytes` (counted as one), or null with `why`.
    std::uint8_t* Reserve(std::size_t bytes, std::string& why);
    bool Flush(std::string& why);
    // Reads until the reply to request `sequence` (kept in reply_), and any error
    // the server reported for a request up to it. False with `why` on an error, a
    // closed connection or no answer in time.
    bool AwaitReply(std::uint64_t sequence, std::string& why);
    bool ReadMore(std::string& why);

    static constexpr std::size_t kOutSize = 16384;
    static constexpr std::size_t kInSize = 4096;
    static constexpr std::size_t kReplyKept = 64;

    int socket_ = -1;
    x11::Setup setup_;
    std::uint8_t shm_ = 0;  // the shared-memory extension's opcode
    std::uint32_t window_ = 0;
    std::uint8_t depth_ = 0;
    std::uint32_t gc_ = 0;
    std::uint32_t ids_ = 0;  // resource ids used so far
    std::uint32_t segmentId_ = 0;
    int shmId_ = -1;
    void* shared_ = nullptr;
    std::size_t sharedBytes_ = 0;
    SDL_Surface* surface_ = nullptr;
    std::uint64_t sequence_ = 0;  // of the last request sent
    std::array<std::uint8_t, kOutSize> out_{};
    std::size_t outUsed_ = 0;
    std::array<std::uint8_t, kInSize> in_{};
    std::size_t inStart_ = 0;
    std::size_t inEnd_ = 0;
    std::size_t skipping_ = 0;  // bytes still to drop of a packet longer than in_
    std::array<std::uint8_t, kReplyKept> reply_{};
    // Called after each present when a measuring tool loaded into the game defines
    // it (tools/lib/present-stamp.c); null otherwise.
    void (*presented_)() = nullptr;
};

}  // namespace backend
