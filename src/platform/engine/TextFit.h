#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// How a text is set in its box: the font size it is drawn at and its lines. A text
// is never drawn over its box's edges: a line that is too wide is first made a little
// smaller, then broken into lines at spaces, and made smaller, step by step, while it
// is still too wide or too tall.
struct FittedText {
    int pixelSize = 0;
    std::string lines;  // the text with a line break wherever a line ends
    int width = 0;      // of the widest line, pixels
    int height = 0;     // of all the lines, pixels (the last one by its font size)
    bool fits = false;  // false only when even the smallest size overflows
};

// What a backend's font says about a text: a line's width and the height of a line
// at a font size, in pixels.
struct TextMetrics {
    std::function<int(std::string_view line, int pixelSize)> lineWidth;
    std::function<int(int pixelSize)> lineHeight;
};

// Never smaller than this share of the size asked for, nor than kSmallestPixels.
inline constexpr float kSmallestShare = 0.4f;
// A text of one line is first made up to this much smaller before it is broken.
inline constexpr float kOneLineShare = 0.75f;
inline constexpr int kSmallestPixels = 6;

// Sets `text` (UTF-8; line breaks kept) in a box of `boxWidth` × `boxHeight` pixels,
// starting at `pixelSize`. `margin` pixels are kept free on every side (a rim).
FittedText FitText(std::string_view text, int boxWidth, int boxHeight, int pixelSize, int margin,
                   const TextMetrics& metrics);

}  // namespace engine
