#include "platform/engine/TextFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Greedy breaking at spaces. False when a single word is wider than the box.
bool BreakIntoLines(std::string_view text, int width, int pixelSize, const TextMetrics& metrics, std::string& out,
                    int& widest, int& lineCount) {
    out.clear();
    widest = 0;
    lineCount = 0;
    bool allFit = true;
    std::size_t paragraphStart = 0;
    while (paragraphStart <= text.size()) {
        std::size_t paragraphEnd = text.find('\n', paragraphStart);
        if (paragraphEnd == std::string_view::npos) paragraphEnd = text.size();
        const std::string_view paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
        std::string line;
        std::size_t wordStart = 0;
        const auto endLine = [&] {
            if (!out.empty() || lineCount > 0) out.push_back('\n');
            out += line;
            widest = std::max(widest, metrics.lineWidth(line, pixelSize));
            ++lineCount;
            line.clear();
        };
        while (wordStart <= paragraph.size()) {
            std::size_t wordEnd = paragraph.find(' ', wordStart);
            if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
            const std::string_view word = paragraph.substr(wordStart, wordEnd - wordStart);
            // Runs of spaces inside a line are kept (a hint spaced out on purpose).
            if (word.empty() && !line.empty() && wordEnd < paragraph.size()) line.push_back(' ');
            if (!word.empty()) {
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                if (!line.empty() && metrics.lineWidth(candidate, pixelSize) > width) {
                    endLine();
                    candidate = std::string(word);
                }
                if (metrics.lineWidth(candidate, pixelSize) > width) allFit = false;
                line = std::move(candidate);
            }
            wordStart = wordEnd + 1;
        }
        endLine();
        paragraphStart = paragraphEnd + 1;
    }
    return allFit;
}

}  // namespace

FittedText FitText(std::string_view text, int boxWidth, int boxHeight, int pixelSize, int margin,
                   const TextMetrics& metrics) {
    FittedText fitted;
    const int width = std::max(1, boxWidth - 2 * margin);
    const int widthAvailable = width;
    const int height = std::max(1, boxHeight - 2 * margin);
    const int smallest =
        std::min(pixelSize, std::max(kSmallestPixels, static_cast<int>(std::lround(pixelSize * kSmallestShare))));
    // A little smaller on one line reads better than broken in two: a button's label.
    if (text.find('\n') == std::string_view::npos) {
        const int oneLineSmallest = std::max(smallest, static_cast<int>(std::lround(pixelSize * kOneLineShare)));
        for (int size = pixelSize; size >= oneLineSmallest;
             size = std::min(size - 1, static_cast<int>(std::floor(size * 0.94f)))) {
            const int width = metrics.lineWidth(text, size);
            if (width <= widthAvailable && size <= height) {
                fitted = {size, std::string(text), width, size, true};
                return fitted;
            }
        }
    }
    int size = pixelSize;
    while (true) {
        int widest = 0;
        int lineCount = 0;
        const bool wordsFit = BreakIntoLines(text, width, size, metrics, fitted.lines, widest, lineCount);
        fitted.pixelSize = size;
        fitted.width = widest;
        // The last line counts by its glyphs, not the gap a next line would leave.
        fitted.height = (lineCount - 1) * metrics.lineHeight(size) + size;
        fitted.fits = wordsFit && fitted.width <= width && fitted.height <= height;
        if (fitted.fits || size <= smallest) return fitted;
        // About 6 % smaller each step: a handful of steps for any text.
        size = std::max(smallest, std::min(size - 1, static_cast<int>(std::floor(size * 0.94f))));
    }
}

}  // namespace engine
