#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <optional>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include "platform/Log.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/engine/Input.h"

namespace backend {

namespace {

constexpr const char* kWithoutDisplay =
    "run with --headless to play without a window, or --offscreen to draw without one";

std::optional<engine::Key> KeyFor(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_X: return engine::Key::X;
        case SDL_SCANCODE_Z: return engine::Key::Z;
        case SDL_SCANCODE_LALT: return engine::Key::LeftAlt;
        case SDL_SCANCODE_LCTRL: return engine::Key::LeftControl;
        case SDL_SCANCODE_ESCAPE: return engine::Key::Escape;
        default: return std::nullopt;
    }
}

[[maybe_unused]] bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

std::unique_ptr<SdlBackend> CreateSdlBackend(const SdlOptions& options, std::string& error) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    if (!backend->Start(options, error)) return nullptr;
    return backend;
}

bool SdlBackend::Start(const SdlOptions& options, std::string& error) {
    if (options.width <= 0 || options.height <= 0) {
        error = "the window needs a positive width and height";
        return false;
    }
    if (options.offscreen) {
        // Overrides SDL_VIDEODRIVER too: offscreen means no display, whatever is set.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
#if defined(__linux__)
    else if (!HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY") && !HasEnvironment("SDL_VIDEODRIVER")) {
        error = std::string("no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); ") + kWithoutDisplay;
        return false;
    }
#endif
#if defined(__linux__)
    // The game reads keys, never typed text: X's input method need not parse the
    // locale's whole table of compose sequences first (a quarter of the work
    // before the first frame). A table the player chose is kept.
    if (!options.offscreen) setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
    // Ctrl+C in the terminal ends the game at once, also while the console waits for a line.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A touch is a tap, and the mouse click SDL makes up for it is skipped below; a
    // real click must not come back as a made-up touch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = options.offscreen ? std::string("cannot draw offscreen (") + SDL_GetError() + "); run with --headless"
                                  : std::string("no display found (") + SDL_GetError() + "); " + kWithoutDisplay;
        return false;
    }
    videoStarted_ = true;
    if (TTF_Init() != 0) {
        error = std::string("cannot start text drawing (") + TTF_GetError() + ")";
        return false;
    }
    textStarted_ = true;

    if (options.offscreen) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32);
        sdlRenderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (sdlRenderer_ == nullptr) {
            error = std::string("cannot draw offscreen (") + SDL_GetError() + "); run with --headless";
            return false;
        }
    } else {
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            error = std::string("cannot open a window (") + SDL_GetError() + "); " + kWithoutDisplay;
            return false;
        }
        if (options.renderer != RendererChoice::OpenGl) {
            // The game's flat shapes cost SDL's own rasteriser less than a software
            // OpenGL, and it needs neither the OpenGL libraries nor their memory
            // (some 90 MB): the window's pixels go to the display as they are,
            // not through an OpenGL texture.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (sdlRenderer_ == nullptr && options.renderer != RendererChoice::Software) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        }
        if (sdlRenderer_ == nullptr) {
            error = std::string("cannot draw in the window (") + SDL_GetError() + "); " + kWithoutDisplay;
            return false;
        }
        SDL_RendererInfo info;
        vsync_ = SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
#if defined(__linux__)
        // Sleeps end within microseconds of when they were asked to, not 50 later.
        prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
#endif
        pacer_ = std::make_unique<FramePacer>(options.framesPerSecond, vsync_, SteadyNow(), SteadySleepUntil());
    }
    {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && info.name != nullptr) rendererName_ = info.name;
    }

    // On a high-density screen the window has more pixels than points; the game
    // lays itself out in pixels.
    if (SDL_GetRendererOutputSize(sdlRenderer_, &screen_.width, &screen_.height) != 0) {
        screen_ = {options.width, options.height};
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);

    if (options.audio) {
        std::string reason;
        audio_ = SdlAudioDevice::Open(reason);
        if (!audio_) platform::Log::Line("no audio device (" + reason + "); playing silently");
    }
    if (!audio_) audio_ = std::make_unique<engine::SilentAudioDevice>();
    return true;
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    renderer_.reset();  // its text textures and fonts go before the renderer and SDL_ttf
    if (textStarted_) TTF_Quit();
    if (sdlRenderer_ != nullptr) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

engine::Renderer* SdlBackend::renderer() { return renderer_.get(); }

std::uint64_t SdlBackend::textTexturesCreated() const { return renderer_->textCache().texturesCreated(); }

bool SdlBackend::PumpEvents(engine::Input& input) {
    // Mouse positions come in window points; the game works in pixels.
    float pointsToPixelsX = 1.0f;
    float pointsToPixelsY = 1.0f;
    if (window_ != nullptr) {
        int pointsWide = 0;
        int pointsHigh = 0;
        SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
        if (pointsWide > 0 && pointsHigh > 0) {
            pointsToPixelsX = static_cast<float>(screen_.width) / static_cast<float>(pointsWide);
            pointsToPixelsY = static_cast<float>(screen_.height) / static_cast<float>(pointsHigh);
        }
    }

    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED) {
                    lostFrame_ = true;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                lostFrame_ = true;
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat == 0) {
                    if (const auto key = KeyFor(event.key.keysym.scancode)) input.QueueKeyDown(*key);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches arrive as SDL_FINGERDOWN; the click SDL makes from them is skipped.
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                    input.QueueTapAt({(static_cast<float>(event.button.x) + 0.5f) * pointsToPixelsX,
                                      (static_cast<float>(event.button.y) + 0.5f) * pointsToPixelsY});
                }
                break;
            case SDL_FINGERDOWN:
                input.QueueTapAt({event.tfinger.x * static_cast<float>(screen_.width),
                                  event.tfinger.y * static_cast<float>(screen_.height)});
                break;
            default:
                break;
        }
    }
    return !closed_;
}

void SdlBackend::Present() { SDL_RenderPresent(sdlRenderer_); }

void SdlBackend::FinishFrame(bool presented) {
    if (!pacer_) return;
    pacer_->FrameDone(presented);
    if (vsync_ && pacer_->vsyncRejected()) {
        // From now on the pacer alone decides when frames are shown.
        SDL_RenderSetVSync(sdlRenderer_, 0);
        vsync_ = false;
        platform::Log::Line("vsync does not hold the frame rate here; the game paces itself");
    }
}

bool SdlBackend::TakeLostFrame() {
    const bool lost = lostFrame_;
    lostFrame_ = false;
    return lost;
}

bool SdlBackend::CaptureFrame(RgbaImage& image, std::string& error) {
    // What was presented may be gone from the window's buffer: draw the frame again.
    renderer_->Redraw();
    image.width = screen_.width;
    image.height = screen_.height;
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4) !=
        0) {
        error = std::string("cannot read the frame back (") + SDL_GetError() + ")";
        return false;
    }
    return true;
}

bool SdlBackend::SaveScreenshot(const std::string& path, std::string& error) {
    RgbaImage image;
    return CaptureFrame(image, error) && PngWriter::Write(path, image, error);
}

}  // namespace backend
