#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

namespace backend {

// Hands a window's own pixels (the software renderer's) to an X server without
// waiting for it. SDL's own way sends them through shared memory and then waits for
// the server's answer (XSync) on every present, which costs a round trip and three
// small heap blocks each frame; here the pixels go into the request stream itself
// (XPutImage copies them at once, so the next frame may draw straight away) and are
// flushed, with no answer awaited and nothing allocated once the image is set up. A
// server that falls behind holds the flush, which paces the window as the wait did.
class X11WindowPresent final {
public:
    // For a window on an X display whose pixels the server can take as they are
    // (32 bits a pixel at the window's depth); nullptr otherwise, and the window's
    // pixels then go through SDL.
    static std::unique_ptr<X11WindowPresent> For(SDL_Window* window);
    ~X11WindowPresent();
    X11WindowPresent(const X11WindowPresent&) = delete;
    X11WindowPresent& operator=(const X11WindowPresent&) = delete;

    // Sends the areas `rects` of `pixels` (the whole of it when there are none).
    // False when the pixels cannot be sent this way (another format after a
    // resize): the caller sends them through SDL.
    bool Present(SDL_Surface* pixels, const std::vector<SDL_Rect>& rects);

private:
    struct Connection;
    explicit X11WindowPresent(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
};

}  // namespace backend
