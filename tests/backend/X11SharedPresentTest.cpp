// The game's own present on an X display: the bytes it says, and, on a private
// virtual display (Xvfb, skipped where it is not installed), what the server holds
// after a present and after a resize, and the displays it will not use, which send
// the window's pixels through SDL instead.

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/X11SharedPresent.h"
#include "platform/backend/sdl/X11Wire.h"
#include "platform/engine/Renderer.h"
#include "support/ChildProgram.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

// Last: the X headers define words such as None.
#include <SDL_syswm.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#if defined(PARRY_TEST_HAS_XLIB)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace {

using backend::x11::LocalDisplay;

// The expected results are a display number and a screen, with the screen 0 when the name gives
// none: ":12.1" is display 12, screen 1, while "unix:3" is display 3, screen 0. A host before the
// colon rules the name out even when it means this machine, as "localhost:0" does, because such a
// name asks for a network connection.
TEST(X11Wire, OnlyDisplaysOnThisMachinesSocketAreLocal) {
    struct Case {
        std::string_view name;
        std::optional<LocalDisplay> local;
    };
    const Case cases[] = {
        {":0", LocalDisplay{0, 0}},
        {":12.1", LocalDisplay{12, 1}},
        {"unix:3", LocalDisplay{3, 0}},
        {"unix:3.2", LocalDisplay{3, 2}},
        {"localhost:0", std::nullopt},
        {"127.0.0.1:1.0", std::nullopt},
        {"", std::nullopt},
        {":", std::nullopt},
        {":x", std::nullopt},
        {":1.", std::nullopt},
        {":-1", std::nullopt},
        {"/tmp/launch-q/org.x:0", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<LocalDisplay> parsed = backend::x11::ParseLocalDisplay(c.name);
        // Stops the test on a mismatch, so that the block below can dereference c.local: once
        // parsed holds a value, c.local holds one too.
        ASSERT_EQ(parsed.has_value(), c.local.has_value()) << c.name;
        if (parsed) {
            EXPECT_EQ(parsed->number, c.local->number) << c.name;
            EXPECT_EQ(parsed->screen, c.local->screen) << c.name;
        }
    }
}

// An authority file's entry, as the display library writes them.
void AppendEntry(std::vector<std::uint8_t>& file, std::uint16_t family, std::string_view address,
                 std::string_view number, std::string_view name, std::string_view data) {
    // Numbers in an authority file go high byte first whatever the machine's own order, so family
    // 256 becomes the bytes 1, 0.
    file.push_back(static_cast<std::uint8_t>(family >> 8));
    file.push_back(static_cast<std::uint8_t>(family));
    // Each field is its length in two bytes and then its characters, with no terminator: "here"
    // becomes 0, 4, 'h', 'e', 'r', 'e'. The order of this list is the order in the file, and a
    // reader can find the next entry only by walking all four lengths.
    for (const std::string_view field : {address, number, name, data}) {
        file.push_back(static_cast<std::uint8_t>(field.size() >> 8));
        file.push_back(static_cast<std::uint8_t>(field.size()));
        file.insert(file.end(), field.begin(), field.end());
    }
}

// Address families as the authority file numbers them. A local entry carries a host name as its
// address, and a wild one matches whatever the address.
constexpr std::uint16_t kLocal = 256;
constexpr std::uint16_t kWild = 65535;
constexpr std::uint16_t kInternet = 0;

// Each case is looked up as host "here", display 5. Where several entries are given, the wrong one
// stands first, so a lookup that simply took the first cookie in the file would fail.
TEST(X11Wire, TheCookieIsTheOneForThisDisplayOnThisMachine) {
    struct Entry {
        std::uint16_t family;
        std::string_view address;
        std::string_view number;
        std::string_view name;
        std::string_view data;
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::optional<std::string> cookie;
        // Set only for the case whose file loses its last byte after it is built.
        bool cut = false;
    };
    const Case cases[] = {
        {"another machine's first",
         {{kLocal, "elsewhere", "5", "MIT-MAGIC-COOKIE-1", "theirs"},
          {kLocal, "here", "5", "MIT-MAGIC-COOKIE-1", "ours"}},
         "ours"},
        {"another display's first",
         {{kLocal, "here", "4", "MIT-MAGIC-COOKIE-1", "four"}, {kLocal, "here", "5", "MIT-MAGIC-COOKIE-1", "five"}},
         "five"},
        {"a network address is not this socket", {{kInternet, "here", "5", "MIT-MAGIC-COOKIE-1", "net"}}, std::nullopt},
        {"any machine, any display", {{kWild, "", "", "MIT-MAGIC-COOKIE-1", "wild"}}, "wild"},
        {"another kind of authorisation",
         {{kLocal, "here", "5", "XDM-AUTHORIZATION-1", "xdm"}, {kLocal, "here", "5", "MIT-MAGIC-COOKIE-1", "magic"}},
         "magic"},
        {"a cut file", {{kLocal, "here", "5", "MIT-MAGIC-COOKIE-1", "lost"}}, std::nullopt, true},
        {"none", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> file;
        for (const Entry& entry : c.entries) {
            AppendEntry(file, entry.family, entry.address, entry.number, entry.name, entry.data);
        }
        // The last length still says 4 for "lost" but only three bytes follow it, so the lookup
        // has to notice that the field runs past the end and give no cookie.
        if (c.cut) file.pop_back();
        EXPECT_EQ(backend::x11::FindCookie(file, "here", 5), c.cookie) << c.what;
    }
}

// Drawable, graphics context and segment have four different bytes each, so a swapped byte or a
// misplaced field shows up in the comparison.
TEST(X11Wire, APutOfSharedPixelsIsFortyLittleEndianBytes) {
    backend::x11::ShmPut put;
    put.drawable = 0x01020304;
    put.gc = 0x05060708;
    // Both sizes need two bytes: 540 is 0x021c and goes out as 0x1c, 2, and 960 is 0x03c0 and goes
    // out as 0xc0, 3.
    put.imageWidth = 540;
    put.imageHeight = 960;
    put.sourceX = 10;
    put.sourceY = 20;
    put.width = 30;
    put.height = 40;
    put.x = 10;
    // Destinations are signed, unlike the sizes: -2 is 0xfffe in 16 bits, sent as 0xfe, 0xff.
    put.y = -2;
    put.depth = 24;
    put.segment = 0x0a0b0c0d;
    put.offset = 0x100;
    std::array<std::uint8_t, backend::x11::kShmPutImageSize> bytes{};
    // The extension's opcode is an argument and not a constant because an X server assigns it when
    // asked for the extension by name.
    backend::x11::PutShmPutImage(bytes.data(), 130, put);
    const std::array<std::uint8_t, 40> expected = {
        130,  3,    10,   0,                   // the extension, its put, ten words
        4,    3,    2,    1,    8,  7, 6,  5,  // window, graphics context
        0x1c, 2,    0xc0, 3,                   // the image: 540 x 960
        10,   0,    20,   0,    30, 0, 40, 0,  // the part of it
        10,   0,    0xfe, 0xff,                // where it goes
        24,   2,    0,    0,                   // depth, as pixels in a row, no event
        0x0d, 0x0c, 0x0b, 0x0a, 0,  1, 0,  0   // the segment, and where in it the image starts
    };
    EXPECT_EQ(bytes, expected);
}

// The step is the lowest set bit of the mask, here 0x10, so Id(n) is the base plus n times 0x10.
// Id(0x1ffff) fills the mask exactly; 0x20000 steps would be 0x200000, outside it, and gives 0.
// Zero serves as the failure value since no X resource has that id.
TEST(X11Wire, ResourceIdsAreTheServersBaseAndStepsOfItsMask) {
    backend::x11::Setup setup;
    setup.idBase = 0x04000000;
    setup.idMask = 0x001ffff0;
    EXPECT_EQ(setup.Id(1), 0x04000010u);
    EXPECT_EQ(setup.Id(2), 0x04000020u);
    EXPECT_EQ(setup.Id(0x1ffff), 0x041ffff0u);
    EXPECT_EQ(setup.Id(0x20000), 0u) << "past the last";
    EXPECT_EQ(setup.Id(0), 0u);
}

#if defined(PARRY_TEST_HAS_XLIB)

// Sixteen bytes, the same length as the wrong cookie written to bad(), so the two differ in
// content alone.
constexpr std::string_view kCookie = "0123456789abcdef";

// An authority file with one MIT-MAGIC-COOKIE-1 for display `number` of this machine.
void WriteAuthority(const std::filesystem::path& path, std::uint16_t family, const std::string& number,
                    std::string_view cookie) {
    // Zero-filled, with one byte held back from gethostname, so the name ends in a zero even if it
    // had to be cut.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    std::vector<std::uint8_t> file;
    AppendEntry(file, family, family == kWild ? "" : host, number, "MIT-MAGIC-COOKIE-1", cookie);
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read as soon as the function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// A private virtual display that lets in only clients with kCookie, and an
// authority file for them (XAUTHORITY, while it lives).
class VirtualDisplay {
public:
    // Whatever goes wrong in here leaves number_ empty, which is what up() tests; callers must
    // check it before they use the name.
    explicit VirtualDisplay(bool alsoTcp = false) {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
        // The server's own copy has to be written before it starts, when its display number is not
        // yet known, hence the wild family and no number.
        WriteAuthority(directory_.path() / "server", kWild, "", kCookie);
        // With -displayfd 1 the server picks a free display number itself and writes it to its
        // standard output, so tests running side by side do not collide.
        std::vector<std::string> arguments = {"-displayfd", "1",          "-screen",
                                              "0",          "640x480x24", "-nolisten",
                                              "tcp",        "-auth",      (directory_.path() / "server").string()};
        // Replaces the whole list, -auth included, so this variant is not given the cookie file.
        if (alsoTcp) arguments = {"-displayfd", "1", "-screen", "0", "640x480x24", "-listen", "tcp"};
        server_ = std::make_unique<testsupport::ChildProgram>("the virtual display", "/usr/bin/Xvfb", arguments);
        if (!server_->Started()) return;
        // The number is written once the server accepts connections, so this read also serves as
        // the wait for it to be ready.
        const std::optional<std::string> number = server_->ReadLine(std::chrono::seconds(10));
        if (!number) {
            ADD_FAILURE() << "the virtual display's number, within 10 s: " << server_->Transcript();
            return;
        }
        number_ = *number;
        // The two client files name this host and the display just learned and differ only in the
        // cookie.
        WriteAuthority(good(), kLocal, number_, kCookie);
        WriteAuthority(bad(), kLocal, number_, "fedcba9876543210");
        authority_.emplace("XAUTHORITY", good().c_str());
    }
    // Runs before the members are destroyed, so the server has been asked to stop and waited for
    // while its directory still exists. A server still running after 10 s fails the test; its exit
    // status is not looked at.
    ~VirtualDisplay() {
        if (server_ == nullptr || !server_->Started()) return;
        server_->Signal(SIGTERM);
        int status = 0;
        EXPECT_TRUE(server_->WaitForExit(std::chrono::seconds(10), status));
    }

    bool up() const { return !number_.empty(); }
    std::string name() const { return ":" + number_; }
    const std::string& number() const { return number_; }
    std::filesystem::path good() const { return directory_.path() / "good"; }
    std::filesystem::path bad() const { return directory_.path() / "bad"; }

private:
    // Declared first and so destroyed last, after the environment is put back and the server
    // object is gone.
    testsupport::TemporaryDirectory directory_;
    std::unique_ptr<testsupport::ChildProgram> server_;
    std::string number_;
    std::optional<testsupport::ScopedEnvironment> authority_;
};

// The pixel at (x, y) of `drawable` as the X server holds it, 0xRRGGBB.
std::uint32_t ServerPixel(Display* display, ::Window drawable, int x, int y) {
    XImage* image = XGetImage(display, drawable, x, y, 1, 1, AllPlanes, ZPixmap);
    // The marker is wider than 24 bits, so it cannot equal a real pixel, which is masked below; a
    // failed read therefore shows as a mismatch.
    if (image == nullptr) return 0xdeadbeef;
    const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xffffffu;
    XDestroyImage(image);
    return pixel;
}

void Fill(SDL_Surface* surface, SDL_Rect area, std::uint32_t rgb) {
    // SDL_MapRGB turns the colour into the surface's own pixel layout, so callers write 0xRRGGBB
    // whatever the format; 0xf0a010 is split into 0xf0, 0xa0 and 0x10.
    SDL_FillRect(surface, &area, SDL_MapRGB(surface->format, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff));
}

// SDL's X driver, started outside the leak checker's view: the extension libraries
// it loads leave a block of theirs behind when they are unloaded.
class SdlOnX {
public:
    // SDL chooses its driver when video is initialised, so the variable is set here, ahead of
    // Start. DISPLAY must also be set by then.
    SdlOnX() : driver_("SDL_VIDEODRIVER", "x11") {}
    bool Start(int width, int height) {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
        started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (started_) window_ = SDL_CreateWindow("present", 0, 0, width, height, SDL_WINDOW_SHOWN);
        SDL_SysWMinfo info;
        // SDL_GetWindowWMInfo reads the version from the structure to learn which layout the
        // caller was built with, so it has to be filled in first.
        SDL_VERSION(&info.version);
        if (window_ != nullptr && SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE) id_ = info.info.x11.window;
#if defined(__SANITIZE_ADDRESS__)
        // Nothing between the two calls returns early, so leak checking always comes back on, also
        // when SDL fails to start.
        __lsan_enable();
#endif
        return id_ != 0;
    }
    ~SdlOnX() {
        // Undoes only what Start achieved, the window before the subsystem that owns it.
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window() const { return window_; }
    ::Window id() const { return id_; }

private:
    testsupport::ScopedEnvironment driver_;
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    ::Window id_ = 0;
};

// Waits (at most 10 s) until `done` holds, pumping SDL's events meanwhile.
template <typename Done>
bool Within10Seconds(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // Without pumping, SDL would not handle the window events that the condition may be
        // waiting for.
        SDL_PumpEvents();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The locals are declared in order of dependence: server, DISPLAY, SDL's window, then the present
// on it. Destruction runs the other way, so the present goes while its window and the server still
// exist.
TEST(X11SharedPresent, TheServerHoldsTheRepaintedAreasAsDrawnAndTheRestAsItWasAlsoAfterAResize) {
    VirtualDisplay display;
    if (!display.up()) GTEST_SKIP() << "no Xvfb to stand in for a display";
    testsupport::ScopedEnvironment name("DISPLAY", display.name().c_str());
    SdlOnX sdl;
    ASSERT_TRUE(sdl.Start(64, 48)) << SDL_GetError();
    std::string why;
    std::unique_ptr<backend::X11SharedPresent> present = backend::X11SharedPresent::Open(sdl.window(), why);
    ASSERT_NE(present, nullptr) << why;
    // A second connection, so the pixels read back come from the server and not from anything the
    // present or SDL keeps on its side.
    Display* x = XOpenDisplay(display.name().c_str());
    ASSERT_NE(x, nullptr) << "the test's own look at the display";

    // The whole window first, until the window is on the screen to take it.
    SDL_Surface* pixels = present->surface();
    ASSERT_EQ(pixels->w, 64);
    Fill(pixels, {0, 0, 64, 48}, 0x204060);
    // A put to a window that is not yet visible is lost, so each try presents again instead of
    // only looking again. No areas means the whole surface, and (63, 47) is its last pixel.
    ASSERT_TRUE(Within10Seconds([&] {
        EXPECT_TRUE(present->Present(nullptr, 0, why)) << why;
        return ServerPixel(x, sdl.id(), 63, 47) == 0x204060;
    })) << "the window's first picture on the display";

    // One area repainted and sent; another drawn but not sent stays as it was.
    Fill(pixels, {8, 4, 10, 6}, 0xf0a010);
    Fill(pixels, {40, 30, 4, 4}, 0x10f010);
    // The second area would reach (80, 64) in a 64 x 48 window; only the 4 x 4 pixels filled below
    // are really there.
    const SDL_Rect sent[] = {{8, 4, 10, 6}, {60, 44, 20, 20}};  // the second runs past the window's edge
    Fill(pixels, {60, 44, 4, 4}, 0x0000f0);
    ASSERT_TRUE(present->Present(sent, 2, why)) << why;
    EXPECT_EQ(ServerPixel(x, sdl.id(), 8, 4), 0xf0a010u) << "the repainted area's corner";
    EXPECT_EQ(ServerPixel(x, sdl.id(), 17, 9), 0xf0a010u) << "its far corner";
    EXPECT_EQ(ServerPixel(x, sdl.id(), 18, 9), 0x204060u) << "just past it";
    EXPECT_EQ(ServerPixel(x, sdl.id(), 41, 31), 0x204060u) << "an area drawn but not sent";
    EXPECT_EQ(ServerPixel(x, sdl.id(), 63, 47), 0x0000f0u) << "an area cut at the window's edge";

    // Larger (a new segment) and smaller (the same one, with shorter rows).
    for (const SDL_Point size : {SDL_Point{96, 80}, SDL_Point{40, 30}}) {
        SDL_SetWindowSize(sdl.window(), size.x, size.y);
        // SDL_SetWindowSize is only a request, so the server itself is asked until it reports the
        // new size.
        ASSERT_TRUE(Within10Seconds([&] {
            XWindowAttributes attributes;
            return XGetWindowAttributes(x, sdl.id(), &attributes) != 0 && attributes.width == size.x &&
                   attributes.height == size.y;
        })) << "the window at "
            << size.x << "x" << size.y;
        ASSERT_TRUE(present->Resize(size.x, size.y, why)) << why;
        // Fetched again after every Resize, since the surface used before may no longer be the one
        // presented.
        pixels = present->surface();
        ASSERT_EQ(pixels->w, size.x);
        ASSERT_EQ(pixels->h, size.y);
        Fill(pixels, {0, 0, size.x, size.y}, 0x305070);
        ASSERT_TRUE(present->Present(nullptr, 0, why)) << why;
        // At 96 x 80 this covers x 89 to 95 and y 75 to 79, so x 88 must keep the background. If
        // the row length were still the old one, the block would land elsewhere and the corner
        // checks would miss it.
        Fill(pixels, {size.x - 7, size.y - 5, 7, 5}, 0xa0b0c0);
        const SDL_Rect corner{size.x - 7, size.y - 5, 7, 5};
        ASSERT_TRUE(present->Present(&corner, 1, why)) << why;
        EXPECT_EQ(ServerPixel(x, sdl.id(), size.x - 1, size.y - 1), 0xa0b0c0u) << size.x << "x" << size.y;
        EXPECT_EQ(ServerPixel(x, sdl.id(), size.x - 7, size.y - 5), 0xa0b0c0u) << size.x << "x" << size.y;
        EXPECT_EQ(ServerPixel(x, sdl.id(), size.x - 8, size.y - 1), 0x305070u) << size.x << "x" << size.y;
        EXPECT_EQ(ServerPixel(x, sdl.id(), 0, 0), 0x305070u) << size.x << "x" << size.y;
    }
    XCloseDisplay(x);
}

TEST(X11SharedPresent, ADisplayItCannotUseIsLeftToSdlWithTheReason) {
    VirtualDisplay display;
    if (!display.up()) GTEST_SKIP() << "no Xvfb to stand in for a display";
    testsupport::ScopedEnvironment name("DISPLAY", display.name().c_str());
    SdlOnX sdl;
    ASSERT_TRUE(sdl.Start(32, 32)) << SDL_GetError();
    struct Case {
        std::string displayName;
        std::filesystem::path authority;
        std::uint32_t window;
        std::string_view reason;
    };
    const auto window = static_cast<std::uint32_t>(sdl.id());
    // Each case gets one stage further than the one before: the name, the socket, the cookie, then
    // the window. The appended "9" turns display 5, say, into 59, where no server is expected.
    const Case cases[] = {
        {"localhost" + display.name(), display.good(), window, "is not one on this machine's socket"},
        {"unix:" + display.number() + "9", display.good(), window, "cannot reach the display's socket"},
        {display.name(), display.bad(), window, "the display refused the connection"},
        {display.name(), display.good(), 0x1234, "error"},  // no such window
    };
    for (const Case& c : cases) {
        // Overrides the good file that VirtualDisplay set, for this round of the loop only.
        testsupport::ScopedEnvironment authority("XAUTHORITY", c.authority.c_str());
        std::string why;
        EXPECT_EQ(backend::X11SharedPresent::Open(c.displayName.c_str(), c.window, 32, 32, why), nullptr)
            << c.displayName;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.displayName << ": " << why;
    }
}

// The clear colour at the middle of the screen, where the window is, as the server holds it.
std::uint32_t ScreenMiddle(const std::string& displayName) {
    Display* x = XOpenDisplay(displayName.c_str());
    if (x == nullptr) return 0xdeadbeef;
    // Reading the root window includes the windows shown on it, so no window id is needed. (320,
    // 240) is the middle of the 640 x 480 screen.
    const std::uint32_t pixel = ServerPixel(x, DefaultRootWindow(x), 320, 240);
    XCloseDisplay(x);
    return pixel;
}

TEST(X11SharedPresent, TheBackendPresentsItselfOnALocalDisplayAndThroughSdlOnAnotherOrWhenAsked) {
    struct Case {
        bool overTcp;
        const char* asked;  // PARRY_WINDOW_PRESENT
    };
    for (const Case& one : {Case{false, nullptr}, Case{true, nullptr}, Case{false, "sdl"}}) {
        const bool overTcp = one.overTcp;
        VirtualDisplay display(overTcp);
        if (!display.up()) GTEST_SKIP() << "no Xvfb to stand in for a display";
        // The same server under a network name, which the present's own name check turns down, so
        // the pixels have to take SDL's way.
        const std::string displayName = (overTcp ? "127.0.0.1" : "") + display.name();
        testsupport::ScopedEnvironment name("DISPLAY", displayName.c_str());
        testsupport::ScopedEnvironment driver("SDL_VIDEODRIVER", "x11");
        testsupport::ScopedEnvironment asked("PARRY_WINDOW_PRESENT", one.asked);
        // Must exist before the backend is created, because the choice of path is logged during
        // creation.
        platform::Log::Capture log;
        backend::SdlOptions options;
        options.width = 180;
        options.height = 320;
        options.audio = false;
        options.renderer = backend::RendererChoice::Software;
        std::string error;
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
        std::unique_ptr<backend::SdlBackend> sdl = backend::CreateSdlBackend(options, error);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
        if (!sdl && overTcp) GTEST_SKIP() << "the virtual display takes no TCP here: " << error;
        ASSERT_NE(sdl, nullptr) << error;
        // Expected for the network display alone; the case that asks for "sdl" must not log this
        // reason.
        EXPECT_EQ(log.Contains("the window's pixels go through SDL: the display \"127.0.0.1:"), overTcp) << displayName;
        // Channels are either 0 or full, so the float colours below map to exact bytes: 1.0 is
        // 0xff.
        const std::uint32_t shown = overTcp ? 0x00ff00u : 0xff00ffu;
        ASSERT_TRUE(Within10Seconds([&] {
            sdl->renderer()->BeginFrame(
                engine::Color{overTcp ? 0.0f : 1.0f, overTcp ? 1.0f : 0.0f, overTcp ? 0.0f : 1.0f, 1.0f});
            sdl->renderer()->EndFrame();
            sdl->Present();
            // Looks through the local name in every case, so the check does not depend on the path
            // being tested.
            return ScreenMiddle(display.name()) == shown;
        })) << displayName
            << ": the frame on the display";
    }
}

#endif

}  // namespace
