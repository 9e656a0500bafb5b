#pragma once

#include <string>

#include "platform/engine/World.h"

namespace engine {
class AudioDevice;
class Input;
class Renderer;
}  // namespace engine

namespace backend {

// What the frame loop needs from the machine: the screen's size, somewhere to draw,
// something to play sound on, and the events that happened since the last frame.
class Backend {
public:
    virtual ~Backend() = default;

    // The field's size in pixels, which the game reads as the screen's; it follows a
    // window that is resized.
    virtual engine::ScreenSize ScreenSize() const = 0;
    // The whole window drawn on, with the field in it and its safe area; taps come in
    // its pixels. Without a window of its own, the field is the window.
    virtual engine::WindowLayout Window() const {
        const engine::ScreenSize screen = ScreenSize();
        return {screen.width, screen.height, {0, 0, screen.width, screen.height}, {}};
    }
    // Writes the names of the keys that attack and parry into `input`, for the hints.
    virtual void NameKeys(engine::Input&) const {}
    // Where frames are drawn; nullptr when nothing is drawn (headless).
    virtual engine::Renderer* renderer() = 0;
    // Where sound plays; nullptr to stay silent.
    virtual engine::AudioDevice* audio() = 0;
    // Moves the keys and taps that happened since the last call into `input`.
    // Returns false once the player has closed the window.
    virtual bool PumpEvents(engine::Input& input) = 0;
    // Shows the frame just drawn.
    virtual void Present() {}
    // Ends every frame, presented or not: returns when the next one is due.
    virtual void FinishFrame(bool /*presented*/) {}
    // Whether what was shown was lost since the last call (the window was uncovered
    // or resized), so that the next frame is drawn even if nothing changed.
    virtual bool TakeLostFrame() { return false; }
    // Whether frames follow the wall clock (a window) or a fixed step (headless).
    virtual bool FollowsWallClock() const = 0;
    // Writes the last drawn frame as a PNG; false with a reason when it cannot.
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
};

}  // namespace backend
