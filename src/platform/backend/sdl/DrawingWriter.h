#pragma once

#include <string>

namespace engine {
struct ShapeRecipe;
}

namespace backend {

// Paints one drawing, centred, on a transparent square of `pixels` × `pixels` and
// writes it as a PNG (the game's icon, made from its own recipes). `extent` is the
// width of the drawing's units that fills the square; y grows upwards in them.
// False with a reason when it cannot be drawn or written.
bool WriteDrawingPng(const std::string& path, const engine::ShapeRecipe& drawing, float extent, int pixels,
                     std::string& error);

}  // namespace backend
