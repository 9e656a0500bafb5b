/*
 * Pushes made-up controller and keyboard events into SDL's queue, pumps them through a real
 * offscreen backend, and compares the input that one frame then holds. PadButton and Key build the
 * events, AfterEvent turns one event into a Frame, and the test's table pairs a pad button with
 * the key it must equal. The rows share one backend, but each event gets an engine::Input of its
 * own, so that object carries no key from one row to the next.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Input.h"

namespace {

struct Frame {
    std::vector<engine::Key> keys;
    std::vector<engine::PadCommand> pad;
};

// What one event becomes, through the backend, in the frame's input.
Frame AfterEvent(backend::SdlBackend& sdl, SDL_Event event) {
    EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    engine::Input input;
    EXPECT_TRUE(sdl.PumpEvents(input));
    std::vector<engine::Input::Tap> taps;
    input.BeginFrame(taps);
    Frame frame;
    // Keys are collected in the order of their enum values, so two Frames compare equal whenever
    // the same keys are down.
    for (int key = 0; key < static_cast<int>(engine::Key::Count); ++key) {
        if (input.KeyDown(static_cast<engine::Key>(key))) frame.keys.push_back(static_cast<engine::Key>(key));
    }
    input.TakePadCommands(frame.pad);
    return frame;
}

SDL_Event PadButton(Uint8 button) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = button;
    event.cbutton.state = SDL_PRESSED;
    return event;
}

SDL_Event Key(SDL_Keycode label, SDL_Scancode where) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    // Both the label and the physical place are filled in, as in a real key press, so the result
    // does not hang on which of the two the backend reads.
    event.key.keysym.sym = label;
    event.key.keysym.scancode = where;
    return event;
}

// A pad's buttons reach the game as the keys do: the same keys go down in the same
// frame, so everything that reads the keys (the player, the pause, the recorder)
// reads the pad too.
TEST(Gamepad, ItsButtonsArriveAsTheKeysDo) {
    backend::SdlOptions options;
    options.offscreen = true;
    options.audio = false;
    std::string error;
    auto sdl = backend::CreateSdlBackend(options, error);
    if (!sdl) GTEST_SKIP() << "SDL cannot start offscreen here: " << error;

    using engine::PadCommand;
    struct Row {
        const char* name;
        SDL_Event pad;
        // With no key given, the pad is compared with an empty Frame: the button must then put no
        // key down at all.
        std::optional<SDL_Event> sameAsKey;
        std::vector<PadCommand> commands;
        std::vector<engine::Key> moreKeys = {};  // beside the key's own
    };
    const Row rows[] = {
        {"the bottom face button attacks (and presses a lit button)",
         PadButton(SDL_CONTROLLER_BUTTON_A),
         Key(SDLK_x, SDL_SCANCODE_X),
         {PadCommand::Press}},
        {"the right face button parries, and is the menus' way back",
         PadButton(SDL_CONTROLLER_BUTTON_B),
         Key(SDLK_z, SDL_SCANCODE_Z),
         {},
         {engine::Key::GamepadB}},
        {"Start pauses", PadButton(SDL_CONTROLLER_BUTTON_START), Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), {}},
        {"the pad's up moves the highlight", PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP), std::nullopt, {PadCommand::Up}},
        {"the pad's down too", PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN), std::nullopt, {PadCommand::Down}},
        {"a button the game does not use does nothing", PadButton(SDL_CONTROLLER_BUTTON_GUIDE), std::nullopt, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Frame fromPad = AfterEvent(*sdl, row.pad);
        Frame fromKeys = row.sameAsKey ? AfterEvent(*sdl, *row.sameAsKey) : Frame{};
        // These go after the key's own, and the comparison minds the order, so an extra key must
        // stand later in engine::Key than the key it accompanies: Z, then GamepadB.
        fromKeys.keys.insert(fromKeys.keys.end(), row.moreKeys.begin(), row.moreKeys.end());
        EXPECT_EQ(fromPad.keys, fromKeys.keys);
        EXPECT_EQ(fromPad.pad, row.commands);
    }

    // Plugging in and pulling out a pad that is not there is harmless.
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // SDL reads this field as a device index when a pad is added, but as an instance id when one
    // is removed.
    added.cdevice.which = 99;
    EXPECT_TRUE(AfterEvent(*sdl, added).keys.empty());
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 99;
    EXPECT_TRUE(AfterEvent(*sdl, removed).keys.empty());
}

}  // namespace
