/*
 * Copies areas of an SDL surface into an X window through Xlib, over the display connection SDL
 * already holds. For checks that the window is an X one of a usable depth and builds a Connection.
 * Each Present then has Fit lay an image header over the surface's pixels, queues one put per area
 * and flushes. A null from For or a false from Present means nothing was sent, so the caller can
 * still present another way. Without PARRY_HAVE_X11 those are the only answers.
 */
#include "platform/backend/sdl/X11WindowPresent.h"

#if defined(PARRY_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#endif

namespace backend {

#if defined(PARRY_HAVE_X11)

// The display and window are borrowed from SDL, and only the graphics context is made here. The
// destructor frees it on that display, so this object has to go before SDL closes the connection.
struct X11WindowPresent::Connection {
    Display* display = nullptr;
    Window window = 0;
    GC context = nullptr;
    int depth = 0;
    Visual* visual = nullptr;
    // The image header over the window surface's pixels, remade when SDL makes a new
    // surface (after a resize).
    XImage image{};
    // What the header was last built from; Fit compares the surface with these to tell whether the
    // header still holds.
    const void* imagePixels = nullptr;
    int imageWidth = 0;
    int imageHeight = 0;
    int imagePitch = 0;
    bool imageReady = false;

    // Makes the header match the surface, at no cost while address, size and pitch are unchanged.
    bool Fit(SDL_Surface* pixels) {
        if (imageReady && imagePixels == pixels->pixels && imageWidth == pixels->w && imageHeight == pixels->h &&
            imagePitch == pixels->pitch) {
            return true;
        }
        // Cleared before the checks, so that a failed rebuild cannot leave an old header to be
        // taken as ready.
        imageReady = false;
        const SDL_PixelFormat* format = pixels->format;
        // A put moves pixel values without converting colours, so the surface must have the
        // visual's own masks.
        if (format->BytesPerPixel != 4 || visual == nullptr || format->Rmask != visual->red_mask ||
            format->Gmask != visual->green_mask || format->Bmask != visual->blue_mask) {
            return false;
        }
        std::memset(&image, 0, sizeof image);
        image.width = pixels->w;
        image.height = pixels->h;
        image.xoffset = 0;
        image.format = ZPixmap;
        // The header borrows the surface's memory. It must not go through XDestroyImage, which
        // would free these pixels.
        image.data = static_cast<char*>(pixels->pixels);
        // SDL's 32-bit pixels are in the machine's byte order; Xlib swaps them if the server wants
        // the other.
        image.byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = image.byte_order;
        image.bitmap_pad = 32;
        image.depth = depth;
        // Rows are stepped by SDL's pitch, which may be more than four bytes times the width.
        image.bytes_per_line = pixels->pitch;
        image.bits_per_pixel = 32;
        image.red_mask = visual->red_mask;
        image.green_mask = visual->green_mask;
        image.blue_mask = visual->blue_mask;
        // Fills in the header's function pointers from the fields above, so it has to come after
        // them.
        if (XInitImage(&image) == 0) return false;
        imagePixels = pixels->pixels;
        imageWidth = pixels->w;
        imageHeight = pixels->h;
        imagePitch = pixels->pitch;
        imageReady = true;
        return true;
    }
};

std::unique_ptr<X11WindowPresent> X11WindowPresent::For(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version to know the struct's layout, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto connection = std::make_unique<Connection>();
    connection->display = info.info.x11.display;
    connection->window = info.info.x11.window;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(connection->display, connection->window, &attributes) == 0) return nullptr;
    connection->depth = attributes.depth;
    connection->visual = attributes.visual;
    // Fit describes pixels as 32 bits each, so a window of depth 16, for one, is turned away here.
    if (connection->depth != 24 && connection->depth != 32) return nullptr;
    connection->context = XCreateGC(connection->display, connection->window, 0, nullptr);
    if (connection->context == nullptr) return nullptr;
    return std::unique_ptr<X11WindowPresent>(new X11WindowPresent(std::move(connection)));
}

X11WindowPresent::X11WindowPresent(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

X11WindowPresent::~X11WindowPresent() {
    if (connection_->context != nullptr) XFreeGC(connection_->display, connection_->context);
}

bool X11WindowPresent::Present(SDL_Surface* pixels, const std::vector<SDL_Rect>& rects) {
    Connection& x = *connection_;
    if (pixels == nullptr || !x.Fit(pixels)) return false;
    if (rects.empty()) {
        XPutImage(x.display, x.window, x.context, &x.image, 0, 0, 0, 0, static_cast<unsigned>(pixels->w),
                  static_cast<unsigned>(pixels->h));
    } else {
        for (const SDL_Rect& rect : rects) {
            XPutImage(x.display, x.window, x.context, &x.image, rect.x, rect.y, rect.x, rect.y,
                      static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
        }
    }
    // The puts may still sit in Xlib's buffer; this writes them out without waiting for a reply,
    // as XSync would.
    XFlush(x.display);
    return true;
}

#else

// Built without Xlib: every window's pixels go through SDL.
struct X11WindowPresent::Connection {};

std::unique_ptr<X11WindowPresent> X11WindowPresent::For(SDL_Window*) { return nullptr; }

X11WindowPresent::X11WindowPresent(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

X11WindowPresent::~X11WindowPresent() = default;

bool X11WindowPresent::Present(SDL_Surface*, const std::vector<SDL_Rect>&) { return false; }

#endif

}  // namespace backend
