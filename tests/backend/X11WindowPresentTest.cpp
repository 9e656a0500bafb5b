// The window's own pixels reach an X display without SDL: on a private virtual display
// (Xvfb, skipped where it is not installed), what the server holds after a present is
// what was drawn, in the repainted areas, and only there.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl/X11WindowPresent.h"
#include "support/ChildProgram.h"
#include "support/ScopedEnvironment.h"

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The window's pixel at (x, y) as the X server holds it, 0xRRGGBB.
std::uint32_t ServerPixel(Display* display, Window window, int x, int y) {
    XSync(display, False);
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0xdeadbeef;
    const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xffffffu;
    XDestroyImage(image);
    return pixel;
}

void Fill(SDL_Surface* surface, SDL_Rect area, std::uint32_t rgb) {
    SDL_FillRect(surface, &area, SDL_MapRGB(surface->format, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff));
}

TEST(X11WindowPresent, TheServerHoldsTheRepaintedAreasAsDrawnAndNothingElseChanges) {
    const std::filesystem::path xvfb = "/usr/bin/Xvfb";
    if (!std::filesystem::exists(xvfb)) GTEST_SKIP() << "no Xvfb to stand in for a display";
    testsupport::ChildProgram server("the virtual display", xvfb,
                                     {"-displayfd", "1", "-screen", "0", "320x240x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server.Started());
    const std::optional<std::string> number = server.ReadLine(std::chrono::seconds(10));
    ASSERT_TRUE(number.has_value()) << "the virtual display's number, within 10 s: " << server.Transcript();
    testsupport::ScopedEnvironment display("DISPLAY", (":" + *number).c_str());
    testsupport::ScopedEnvironment driver("SDL_VIDEODRIVER", "x11");

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("present", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Surface* pixels = SDL_GetWindowSurface(window);
    ASSERT_NE(pixels, nullptr) << SDL_GetError();
    std::unique_ptr<backend::X11WindowPresent> present = backend::X11WindowPresent::For(window);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE);
    if (present == nullptr) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "built without Xlib, or a display this way cannot serve";
    }
    Display* x = info.info.x11.display;
    const Window xWindow = info.info.x11.window;

    // The whole window first, until the window is on the screen to take it.
    Fill(pixels, {0, 0, kWidth, kHeight}, 0x204060);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < deadline) {
        SDL_PumpEvents();
        ASSERT_TRUE(present->Present(pixels, {}));
        shown = ServerPixel(x, xWindow, kWidth - 1, kHeight - 1) == 0x204060;
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(shown) << "the window's first picture on the display, within 10 s";

    // One area repainted and sent; another drawn but not sent stays as it was.
    Fill(pixels, {8, 4, 10, 6}, 0xf0a010);
    Fill(pixels, {40, 30, 4, 4}, 0x10f010);
    ASSERT_TRUE(present->Present(pixels, {{8, 4, 10, 6}}));
    EXPECT_EQ(ServerPixel(x, xWindow, 8, 4), 0xf0a010u) << "the repainted area's corner";
    EXPECT_EQ(ServerPixel(x, xWindow, 17, 9), 0xf0a010u) << "its far corner";
    EXPECT_EQ(ServerPixel(x, xWindow, 18, 9), 0x204060u) << "just past it";
    EXPECT_EQ(ServerPixel(x, xWindow, 41, 31), 0x204060u) << "an area drawn but not sent";

    present.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    server.Signal(SIGTERM);
    int status = 0;
    EXPECT_TRUE(server.WaitForExit(std::chrono::seconds(10), status));
}

}  // namespace
#endif
