#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/FramePacer.h"
#include "platform/backend/desktop/SdlModule.h"
#include "platform/backend/sdl/PngWriter.h"
#include "platform/backend/sdl/SdlWallClock.h"  // the clock that goes with a window

#include <SDL_rect.h>

#include "platform/engine/FieldView.h"
#include "platform/engine/Input.h"

struct SDL_Renderer;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;
struct SDL_Surface;
struct SDL_Window;

namespace backend {

class SdlRenderer;
class X11SharedPresent;

// The desktop backend: a window drawn with SDL's renderer (or offscreen), text from
// SDL_ttf, sound from SDL_mixer, keys, mouse and touch. Made by CreateSdlBackend.
class SdlBackend final : public Backend {
public:
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // The field's size: the largest 9:16 rectangle the window holds, centred in it.
    engine::ScreenSize ScreenSize() const override { return screen_; }
    // The window's drawing area, the field in its middle; a desktop window has no insets.
    engine::WindowLayout Window() const override { return layout_; }
    void NameKeys(engine::Input& input) const override;
    engine::Renderer* renderer() override;
    engine::AudioDevice* audio() override { return audio_.get(); }
    // Keys as they go down (not their repeats), through the player's bindings; F11 switches
    // fullscreen; a left click or a finger touching the window as a tap, once; a
    // resized window moves and scales the field; gamepads as they are plugged in,
    // their face buttons as the keys and their direction pad as menu moves.
    bool PumpEvents(engine::Input& input) override;
    // In a window, shows the frame at the moment the pacer has it due.
    void Present() override;
    // Waits until the next frame's work is due (windows only; see FramePacer).
    void FinishFrame(bool presented) override;
    bool TakeLostFrame() override;
    bool FollowsWallClock() const override { return true; }
    bool SaveScreenshot(const std::string& path, std::string& error) override;

    // The last frame drawn, as it was shown.
    bool CaptureFrame(RgbaImage& image, std::string& error);

    bool offscreen() const { return window_ == nullptr; }
    // The window's size in points when it was last not fullscreen, to open it so again.
    engine::ScreenSize WindowSize() const;
    bool vsync() const { return vsync_; }
    // The renderer's name as SDL reports it ("software", "opengl", ...).
    const std::string& rendererName() const { return rendererName_; }
    // Text textures made so far; steady frames do not add to it.
    std::uint64_t textTexturesCreated() const;

private:
    friend std::unique_ptr<SdlBackend> CreateSdlBackend(const SdlOptions& options, std::string& error);
    SdlBackend() = default;
    bool Start(const SdlOptions& options, std::string& error);
    static SDL_Point WindowSizeFor(const SdlOptions& options);
    void PlaceField();
    // What the software renderer draws into, asked for each frame.
    std::function<SDL_Surface*()> RendererTarget();
    // A window renderer again, for the window's `width` × `height` pixels: after a
    // resize, or when the game's own present stops.
    void RemakeWindowRenderer(int width, int height);
    // Gives the game's own present a surface of the window's new size.
    void FollowWindowSize();
    void ToggleFullscreen();
    void TapAtWindowPoint(engine::Input& input, float x, float y) const;
    void TapAtOutputPixel(engine::Input& input, float x, float y) const;

    static constexpr SDL_Point kPhoneWindow{540, 960};
    static constexpr SDL_Point kSmallestWindow{180, 320};

    engine::ScreenSize screen_;
    SDL_Point output_{0, 0};  // the window's drawing area, pixels
    engine::Viewport field_;  // where the field sits in it
    engine::WindowLayout layout_;
    SDL_Point windowedSize_{0, 0};           // points
    std::vector<SDL_GameController*> pads_;  // opened as they are plugged in
    bool padsStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // what an offscreen renderer draws into
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<engine::AudioDevice> audio_;
    bool videoStarted_ = false;
    bool textStarted_ = false;
    bool vsync_ = false;
    bool sendsWindowPixels_ = false;  // a window drawn by the software renderer: the backend presents its pixels
    bool closed_ = false;
    bool lostFrame_ = false;
    std::string rendererName_;
    std::unique_ptr<FramePacer> pacer_;
    std::vector<SDL_Rect> repainted_;             // the window's pixels the frame being presented changed
    std::unique_ptr<X11SharedPresent> xPresent_;  // the game's own present on an X display, when it has one
};

// Starts SDL and opens the window (or the offscreen target). Returns nullptr with a
// message for the player when that is impossible, such as when there is no display.
// Without an audio device the backend still starts, silent, and says so in the log.
std::unique_ptr<SdlBackend> CreateSdlBackend(const SdlOptions& options, std::string& error);

}  // namespace backend
