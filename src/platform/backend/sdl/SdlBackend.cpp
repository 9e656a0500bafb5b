#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include "platform/Log.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/X11SharedPresent.h"
#include "platform/engine/FieldView.h"
#include "platform/engine/Input.h"

namespace backend {

namespace {

constexpr const char* kWithoutDisplay =
    "run with --headless to play without a window, or --offscreen to draw without one";

// Keys by the label on them (what the keyboard's layout makes them), so that X and Z
// are wherever the player's keyboard has them; the other keys (the arrows, the
// modifiers, Escape) by where they sit. The player's bindings make them the game's
// keys (engine::KeyBindings).
int CodeFor(const SDL_Keysym& key) {
    if (key.sym >= 'a' && key.sym <= 'z') return static_cast<int>(key.sym - 'a' + 'A');
    if (key.sym > ' ' && key.sym < 127) return static_cast<int>(key.sym);
    switch (key.sym) {
        case SDLK_SPACE: return engine::KeyCode::kSpace;
        case SDLK_RIGHT: return engine::KeyCode::kRight;
        case SDLK_LEFT: return engine::KeyCode::kLeft;
        case SDLK_UP: return engine::KeyCode::kUp;
        case SDLK_DOWN: return engine::KeyCode::kDown;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return engine::KeyCode::kEnter;
        case SDLK_TAB: return engine::KeyCode::kTab;
        case SDLK_BACKSPACE: return engine::KeyCode::kBackspace;
        default: break;
    }
    switch (key.scancode) {
        case SDL_SCANCODE_LALT: return engine::KeyCode::kLeftAlt;
        case SDL_SCANCODE_RALT: return engine::KeyCode::kRightAlt;
        case SDL_SCANCODE_LCTRL: return engine::KeyCode::kLeftControl;
        case SDL_SCANCODE_RCTRL: return engine::KeyCode::kRightControl;
        case SDL_SCANCODE_LSHIFT: return engine::KeyCode::kLeftShift;
        case SDL_SCANCODE_RSHIFT: return engine::KeyCode::kRightShift;
        case SDL_SCANCODE_ESCAPE: return engine::KeyCode::kEscape;
        default: return engine::KeyCode::kNone;
    }
}

// A gamepad's buttons: by default the bottom face button attacks and the right one
// parries, as X and Z do, and Start pauses, as Escape does (the player's bindings say
// what each does, and B is the menus' way back too); the direction pad moves the highlight between the buttons on show,
// and the bottom face button presses it too.
struct PadButton {
    int code = engine::KeyCode::kNone;
    std::optional<engine::PadCommand> command;
};
PadButton PadButtonFor(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return {engine::KeyCode::kPadA, engine::PadCommand::Press};
        case SDL_CONTROLLER_BUTTON_B: return {engine::KeyCode::kPadB, std::nullopt};
        case SDL_CONTROLLER_BUTTON_X: return {engine::KeyCode::kPadX, std::nullopt};
        case SDL_CONTROLLER_BUTTON_Y: return {engine::KeyCode::kPadY, std::nullopt};
        case SDL_CONTROLLER_BUTTON_BACK: return {engine::KeyCode::kPadBack, std::nullopt};
        case SDL_CONTROLLER_BUTTON_START: return {engine::KeyCode::kPadStart, std::nullopt};
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return {engine::KeyCode::kPadLeftShoulder, std::nullopt};
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return {engine::KeyCode::kPadRightShoulder, std::nullopt};
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return {engine::KeyCode::kPadLeftStick, std::nullopt};
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return {engine::KeyCode::kPadRightStick, std::nullopt};
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return {engine::KeyCode::kNone, engine::PadCommand::Up};
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return {engine::KeyCode::kNone, engine::PadCommand::Down};
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return {engine::KeyCode::kNone, engine::PadCommand::Left};
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return {engine::KeyCode::kNone, engine::PadCommand::Right};
        default: return {};
    }
}

// Whether a key of this keyboard has the printable character `code` on it.
bool KeyboardHas(int code) {
    const int label = code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
    return SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(label)) != SDL_SCANCODE_UNKNOWN;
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
    if (options.width < 0 || options.height < 0 || (options.offscreen && (options.width == 0 || options.height == 0))) {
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
    // The game handles SIGINT and SIGTERM itself, the way it handles a closed window.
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
    // Gamepads are welcome but not needed: without the subsystem the game still plays.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

    if (options.offscreen) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32);
        sdlRenderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (sdlRenderer_ == nullptr) {
            error = std::string("cannot draw offscreen (") + SDL_GetError() + "); run with --headless";
            return false;
        }
    } else {
        const SDL_Point size = WindowSizeFor(options);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                   size.y, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
        if (window_ == nullptr) {
            error = std::string("cannot open a window (") + SDL_GetError() + "); " + kWithoutDisplay;
            return false;
        }
        if (options.renderer != RendererChoice::OpenGl) {
            // The game's flat shapes, filled into the window's own pixels, cost less
            // than a software OpenGL, and need neither the OpenGL libraries nor their
            // memory (some 90 MB): the window's pixels go to the display as they
            // are, not through an OpenGL texture.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            // On an X display the game hands them over itself, through memory it
            // shares with the server, so that a frame allocates nothing
            // (X11SharedPresent); elsewhere, when that display will not have it, or
            // with PARRY_WINDOW_PRESENT=sdl (to compare the two), SDL does.
            std::string why;
            const char* present = std::getenv("PARRY_WINDOW_PRESENT");
            if (present == nullptr || std::string_view(present) != "sdl")
                xPresent_ = X11SharedPresent::Open(window_, why);
            if (xPresent_) {
                sdlRenderer_ = SDL_CreateSoftwareRenderer(xPresent_->surface());
                if (sdlRenderer_ == nullptr) xPresent_.reset();
            } else if (!why.empty()) {
                platform::Log::Line("the window's pixels go through SDL: " + why);
            }
            if (sdlRenderer_ == nullptr) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (sdlRenderer_ == nullptr && options.renderer != RendererChoice::Software) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        }
        if (sdlRenderer_ == nullptr) {
            error = std::string("cannot draw in the window (") + SDL_GetError() + "); " + kWithoutDisplay;
            return false;
        }
        SDL_SetWindowMinimumSize(window_, kSmallestWindow.x, kSmallestWindow.y);
        windowedSize_ = size;
    }
    bool vsyncClaimed = false;
    {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0) {
            if (info.name != nullptr) rendererName_ = info.name;
            vsyncClaimed = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        }
    }
    if (window_ != nullptr) {
        // The software renderer's pixels are the window's own, and the backend hands
        // them to the display itself, at once: whatever that renderer claims, only
        // another renderer's vsync is worth trying.
        sendsWindowPixels_ = rendererName_ == "software";
        vsync_ = vsyncClaimed && !sendsWindowPixels_;
#if defined(__linux__)
        // Sleeps end within microseconds of when they were asked to, not 50 later.
        prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
#endif
        AskForShortTurns();
        pacer_ =
            std::make_unique<FramePacer>(options.framesPerSecond, vsync_, SteadyNow(), SteadySleepUntil(), BusySpin());
    }

    // SDL's software renderer draws into a surface (the window's, or the offscreen
    // one) that keeps its pixels between frames; OpenGL's buffers do not.
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, RendererTarget());
    PlaceField();

    if (options.audio) {
        std::string reason;
        audio_ = SdlAudioDevice::Open(reason);
        if (!audio_) platform::Log::Line("no audio device (" + reason + "); playing silently");
    }
    if (!audio_) audio_ = std::make_unique<engine::SilentAudioDevice>();
    return true;
}

SdlRenderer::KeptTarget SdlBackend::RendererTarget() {
    if (rendererName_ != "software") return {};
    if (surface_ != nullptr) return [this] { return surface_; };
    return [this] { return xPresent_ ? xPresent_->surface() : SDL_GetWindowSurface(window_); };
}

void SdlBackend::RemakeWindowRenderer(int width, int height) {
    // The renderer draws into one surface for its whole life: a new one comes with
    // the new surface, and with it new text textures.
    renderer_.reset();
    SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
    std::string why;
    if (xPresent_ && xPresent_->Resize(width, height, why)) {
        sdlRenderer_ = SDL_CreateSoftwareRenderer(xPresent_->surface());
    }
    if (sdlRenderer_ == nullptr) {
        if (xPresent_) {
            platform::Log::Line("the window's pixels go through SDL from now on: " + why);
            xPresent_.reset();
        }
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, RendererTarget());
    PlaceField();
    lostFrame_ = true;
}

void SdlBackend::FollowWindowSize() {
    if (!xPresent_) return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    const SDL_Surface* pixels = xPresent_->surface();
    if (width <= 0 || height <= 0 || (pixels != nullptr && pixels->w == width && pixels->h == height)) return;
    RemakeWindowRenderer(width, height);
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    renderer_.reset();  // its text textures and fonts go before the renderer and SDL_ttf
    if (textStarted_) TTF_Quit();
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (sdlRenderer_ != nullptr) SDL_DestroyRenderer(sdlRenderer_);
    xPresent_.reset();  // after the renderer that draws into its pixels
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Left up by a sound device that could not be opened (see SdlAudioDevice::Open).
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

engine::Renderer* SdlBackend::renderer() { return renderer_.get(); }

SDL_Point SdlBackend::WindowSizeFor(const SdlOptions& options) {
    if (options.width > 0 && options.height > 0) return {options.width, options.height};
    // A portrait window as tall as a phone's, or at most about 90 % of the display's
    // usable height.
    SDL_Rect usable{0, 0, kPhoneWindow.x, kPhoneWindow.y * 10 / 9};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kPhoneWindow.x, kPhoneWindow.y * 10 / 9};
    const int height = std::max(kSmallestWindow.y, std::min(kPhoneWindow.y, usable.h * 9 / 10));
    return {height * engine::kFieldAspectWidth / engine::kFieldAspectHeight, height};
}

void SdlBackend::PlaceField() {
    // On a high-density screen the window has more pixels than points; the game
    // lays itself out in pixels.
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_, &width, &height) != 0 || width <= 0 || height <= 0) return;
    output_ = {width, height};
    layout_ = engine::LayoutWindow(width, height);
    field_ = layout_.field;
    screen_ = {field_.width, field_.height};
    // The game draws the whole window: the field and the scenery around it.
    renderer_->SetField({0, 0, width, height});
}

void SdlBackend::ToggleFullscreen() {
    if (window_ == nullptr) return;
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Whether or not a size change follows (a display without a window manager sends
    // none), the next frame is drawn whole for the window as it now stands.
    FollowWindowSize();
    PlaceField();
    lostFrame_ = true;
}

engine::ScreenSize SdlBackend::WindowSize() const { return {windowedSize_.x, windowedSize_.y}; }

void SdlBackend::NameKeys(engine::Input& input) const { input.keyboardHas = &KeyboardHas; }

std::uint64_t SdlBackend::textTexturesCreated() const { return renderer_->textCache().texturesCreated(); }

bool SdlBackend::PumpEvents(engine::Input& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: closed_ = true; break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
                        windowedSize_ = {event.window.data1, event.window.data2};
                    }
                    PlaceField();
                }
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_RESIZED || event.window.event == SDL_WINDOWEVENT_RESTORED ||
                    event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                    lostFrame_ = true;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: lostFrame_ = true; break;
            case SDL_KEYDOWN:
                if (event.key.repeat != 0) break;
                if (event.key.keysym.sym == SDLK_F11) {
                    ToggleFullscreen();
                } else if (const int code = CodeFor(event.key.keysym); code != engine::KeyCode::kNone) {
                    input.NoteKeyboard();
                    input.QueuePressed(code);
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // Pads plugged in before the start arrive this way too.
                if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                    pads_.push_back(pad);
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (auto pad = pads_.begin(); pad != pads_.end(); ++pad) {
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*pad)) == event.cdevice.which) {
                        SDL_GameControllerClose(*pad);
                        pads_.erase(pad);
                        break;
                    }
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN: {
                const PadButton pressed = PadButtonFor(event.cbutton.button);
                if (pressed.code != engine::KeyCode::kNone) input.QueuePressed(pressed.code);
                if (pressed.command) input.QueuePad(*pressed.command);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // Touches arrive as SDL_FINGERDOWN; the click SDL makes from them is skipped.
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                    TapAtWindowPoint(input, static_cast<float>(event.button.x) + 0.5f,
                                     static_cast<float>(event.button.y) + 0.5f);
                }
                break;
            case SDL_FINGERDOWN:
                input.NoteTouchScreen();
                TapAtOutputPixel(input, event.tfinger.x * static_cast<float>(output_.x),
                                 event.tfinger.y * static_cast<float>(output_.y));
                break;
            default: break;
        }
    }
    // The shared pixels follow the window's size once, after every event of the
    // frame is read; a window whose size changed without a word (a renderer reset,
    // a missed event) is laid out again and drawn whole.
    if (window_ != nullptr) FollowWindowSize();
    int width = 0;
    int height = 0;
    if (window_ != nullptr && SDL_GetRendererOutputSize(sdlRenderer_, &width, &height) == 0 &&
        (width != output_.x || height != output_.y) && width > 0 && height > 0) {
        PlaceField();
        lostFrame_ = true;
    }
    return !closed_;
}

void SdlBackend::TapAtWindowPoint(engine::Input& input, float x, float y) const {
    // Mouse positions come in window points; the field is laid out in pixels.
    float pointsToPixelsX = 1.0f;
    float pointsToPixelsY = 1.0f;
    if (window_ != nullptr) {
        int pointsWide = 0;
        int pointsHigh = 0;
        SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
        if (pointsWide > 0 && pointsHigh > 0) {
            pointsToPixelsX = static_cast<float>(output_.x) / static_cast<float>(pointsWide);
            pointsToPixelsY = static_cast<float>(output_.y) / static_cast<float>(pointsHigh);
        }
    }
    TapAtOutputPixel(input, x * pointsToPixelsX, y * pointsToPixelsY);
}

void SdlBackend::TapAtOutputPixel(engine::Input& input, float x, float y) const {
    // Controls stand anywhere in the window, beside the field too.
    if (x < 0.0f || y < 0.0f || x >= static_cast<float>(output_.x) || y >= static_cast<float>(output_.y)) return;
    input.QueueTapAt({x, y});
}

void SdlBackend::Present() {
    if (pacer_) {
        // The renderer carries out the frame's queued drawing now, which costs from one
        // millisecond to several, so that what is left of the present (handing the
        // pixels to the display) is short and can be timed to the moment it is due.
        SDL_RenderFlush(sdlRenderer_);
        pacer_->PresentDue();
    }
    if (sendsWindowPixels_) {
        // Only the areas the frame repainted go to the display, not the whole window
        // each time a cloud moves. The queued drawing is done (the flush above, as a
        // window always has a pacer), which is all the software renderer's present
        // does besides sending every pixel.
        if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) return;
        renderer_->RepaintedRects(repainted_);
        if (xPresent_) {
            std::string why;
            if (xPresent_->Present(repainted_.data(), repainted_.size(), why)) return;
            // This frame is not shown; the next is drawn whole, through SDL.
            platform::Log::Line("the window's pixels go through SDL from now on: " + why);
            xPresent_.reset();
            int width = 0;
            int height = 0;
            SDL_GetWindowSizeInPixels(window_, &width, &height);
            RemakeWindowRenderer(width, height);
            return;
        }
        if (repainted_.empty()) {
            SDL_UpdateWindowSurface(window_);
        } else {
            SDL_UpdateWindowSurfaceRects(window_, repainted_.data(), static_cast<int>(repainted_.size()));
        }
        return;
    }
    SDL_RenderPresent(sdlRenderer_);
}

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
    // The whole window, bars and all.
    renderer_->Redraw();
    image.width = output_.x;
    image.height = output_.y;
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    SDL_RenderSetViewport(sdlRenderer_, nullptr);
    const bool read =
        SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4) == 0;
    renderer_->SetField({0, 0, output_.x, output_.y});
    if (!read) {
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
