#pragma once

namespace engine {

// The field is a portrait 9:16 view. A window of any other shape shows all of it,
// as large as fits and centred: the play's logic sees only the field, so enemies
// still come in and leave beyond its edges whatever the window's shape. What lies
// around it (above and below on a tall window, beside it on a wide one) shows the
// scenery going on, never the play.
inline constexpr int kFieldAspectWidth = 9;
inline constexpr int kFieldAspectHeight = 16;

struct Viewport {
    int x = 0;  // of the field's top-left corner in the window, pixels
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool operator==(const Viewport&) const = default;
};

Viewport FieldViewport(int windowWidth, int windowHeight);

// How far in from each edge of the window a thumb or the eye finds nothing in the
// way (a notch, rounded corners, the system's bars), pixels.
struct SafeInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr bool operator==(const SafeInsets&) const = default;
};

// The whole window the game draws on: its size, where the field sits in it and its
// safe area. The scenery reaches the window's edges; the run's display and buttons
// keep to the safe area.
struct WindowLayout {
    int width = 0;
    int height = 0;
    Viewport field;
    SafeInsets safe;

    constexpr bool operator==(const WindowLayout&) const = default;
};

// The field placed in a window of this size with these insets: as large as the safe
// area holds, in its middle.
WindowLayout LayoutWindow(int windowWidth, int windowHeight, SafeInsets safe = {});

}  // namespace engine
