#pragma once

// What the desktop backend offers the game when it is built as the window module
// (parry-pirate-sdl.so, opened by the game only for a window or an offscreen run,
// so that a headless run never maps SDL, its mixer and codecs, SDL_ttf or libpng).
// This header sees no SDL: the game's binary includes it to call into the module.

#include <memory>
#include <string>

#include "platform/engine/World.h"

namespace engine {
class Clock;
struct ShapeRecipe;
}  // namespace engine

namespace backend {

class Backend;

// How a window draws: SDL's software renderer, OpenGL (which may itself be drawn in
// software, by Mesa, on a machine without a graphics driver), or whichever of the
// two costs less.
enum class RendererChoice { Auto, Software, OpenGl };

struct SdlOptions {
    // Window size in screen points; 0 × 0 opens a portrait window that fits the
    // display. Offscreen, the size of the picture.
    int width = 540;
    int height = 960;
    std::string title = "Parry Pirate";
    // Draw into memory with SDL's dummy video driver and software renderer: no
    // window and no display needed, and the same frame gives the same pixels on any
    // machine (screenshots in CI).
    bool offscreen = false;
    // Play sound on the default output device (the game runs silent without one).
    bool audio = true;
    RendererChoice renderer = RendererChoice::Auto;
    double framesPerSecond = 60.0;  // a window's rate; offscreen frames come as fast as asked for
};

// The module's entry points, as plain functions so that the game reaches them
// through one looked-up symbol. Every object they make is destroyed through its
// virtual destructor, inside the module.
struct SdlModule {
    // Changes whenever this table does: a module from another build is refused.
    int version = 0;
    // CreateSdlBackend: the window (or offscreen target), or nullptr with a message.
    std::unique_ptr<Backend> (*createBackend)(const SdlOptions& options, std::string& error) = nullptr;
    // The real-time clock that goes with a window.
    std::unique_ptr<engine::Clock> (*createWallClock)() = nullptr;
    // SdlBackend::WindowSize of a backend the module made.
    engine::ScreenSize (*windowSize)(const Backend& backend) = nullptr;
    // WriteDrawingPng (the game's icon).
    bool (*writeDrawingPng)(const std::string& path, const engine::ShapeRecipe& drawing, float extent, int pixels,
                            std::string& error) = nullptr;
};

inline constexpr int kSdlModuleVersion = 1;
// The name the module's table is found by: a function returning it.
inline constexpr char kSdlModuleEntry[] = "ParryPirateSdlModule";
using SdlModuleEntry = const SdlModule*();

}  // namespace backend

extern "C" const backend::SdlModule* ParryPirateSdlModule();
