#pragma once

namespace engine {

// The field is a portrait 9:16 view. A window of any other shape shows all of it,
// as large as fits and centred, with bars on the sides (a wide window) or above and
// below (a tall one): the game sees only the field, so enemies still come in and
// leave beyond its edges whatever the window's shape.
inline constexpr int kFieldAspectWidth = 9;
inline constexpr int kFieldAspectHeight = 16;

struct Viewport {
    int x = 0;  // of the field's top-left corner in the window, pixels
    int y = 0;
    int width = 0;
    int height = 0;
};

Viewport FieldViewport(int windowWidth, int windowHeight);

}  // namespace engine
