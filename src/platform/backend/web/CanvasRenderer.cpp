/*
 * Records a frame as a list of commands and replays it to the page in the order it was drawn.
 * DrawTriangles and DrawText only append to shared buffers; EndFrame walks the commands, passing
 * vertices by address and each text line by line. Text is fitted to its box while recording,
 * through a cache that FittedPixelSize shares, so the size it reports is the size drawn.
 * BeginFrame has to come first, as it empties what the last frame left.
 */
#include "platform/backend/web/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

// The page half, in CanvasRenderer.js.
extern "C" {
void ParryCanvasStart();
int ParryCanvasFit(int* size);
void ParryCanvasBegin(float barR, float barG, float barB, float r, float g, float b, float a, int x, int y, int width,
                      int height);
void ParryCanvasTriangles(const float* vertices, int count);
void ParryCanvasFont(int pixelSize);
int ParryCanvasMeasure(const char* line, int length, int pixelSize);
void ParryCanvasText(const char* line, int length, float x, float y, int align, int rim, float r, float g, float b,
                     float a);
void ParryCanvasEnd();
}

namespace {

// The bars beside the field, as on the desktop.
constexpr engine::Color kBars = engine::Color::Bytes(8, 14, 26, 255);
// Fitted texts kept before the cache starts again (a steady screen needs a few dozen).
constexpr std::size_t kMostFittedTexts = 512;

// The step from one line to the next: size 20 gives 23.4, so 23. Fitting and drawing both take it
// from here, so lines are drawn as far apart as they were measured.
int LineHeight(int pixelSize) { return static_cast<int>(std::lround(pixelSize * 1.17)); }
// A sixteenth of the size to the nearest pixel, but at least 1: 20 gives 28 / 16 = 1, 24 gives 32
// / 16 = 2.
int RimFor(int pixelSize) { return std::max(1, (pixelSize + 8) / 16); }

}  // namespace

namespace backend {

CanvasRenderer::CanvasRenderer() { ParryCanvasStart(); }

bool CanvasRenderer::FitCanvas() {
    // The page fills in the width and height, then the four safe insets in the order of
    // SafeInsets' members.
    int size[6] = {0, 0, 0, 0, 0, 0};
    const bool changed = ParryCanvasFit(size) != 0;
    canvas_ = {size[0], size[1]};
    safe_ = {size[2], size[3], size[4], size[5]};
    return changed;
}

void CanvasRenderer::BeginFrame(engine::Color clear) {
    clear_ = clear;
    vertices_.clear();
    commands_.clear();
    textCount_ = 0;
}

void CanvasRenderer::DrawTriangles(const engine::Vertex* vertices, std::size_t count) {
    if (count == 0) return;
    // Triangles right after triangles join the last command, so 3 vertices and then 6 become one
    // run of 9. A text between them starts a new run, which keeps the drawing order.
    if (!commands_.empty() && !commands_.back().isText) {
        commands_.back().count += count;
    } else {
        commands_.push_back({false, vertices_.size(), count});
    }
    vertices_.insert(vertices_.end(), vertices, vertices + count);
}

const engine::FittedText& CanvasRenderer::Fit(const engine::TextDraw& text, int pixelSize) {
    const int boxWidth = static_cast<int>(std::lround(text.box.x));
    const int boxHeight = static_cast<int>(std::lround(text.box.y));
    // Size and box belong to the key because the same words fit differently in another box: "Go"
    // at 24 in 200 by 40 ends in 24x200x40.
    fitKey_.assign(text.text);
    fitKey_ += '\x1f';
    fitKey_ += std::to_string(pixelSize) + 'x' + std::to_string(boxWidth) + 'x' + std::to_string(boxHeight);
    if (const auto found = fitted_.find(fitKey_); found != fitted_.end()) return found->second;
    // This drops every fitted text at once, so a reference from an earlier Fit may not outlive the
    // next call. DrawText copies what it needs into its run for that reason.
    if (fitted_.size() >= kMostFittedTexts) fitted_.clear();
    const engine::TextMetrics metrics{
        [](std::string_view line, int size) {
            return line.empty() ? 0 : ParryCanvasMeasure(line.data(), static_cast<int>(line.size()), size);
        },
        [](int size) { return LineHeight(size); }};
    return fitted_.emplace(fitKey_, engine::FitText(text.text, boxWidth, boxHeight, pixelSize, 0, metrics))
        .first->second;
}

float CanvasRenderer::FittedPixelSize(const engine::TextDraw& text) {
    if (text.text.empty()) return text.pixelSize;
    return static_cast<float>(Fit(text, std::max(1, static_cast<int>(std::lround(text.pixelSize)))).pixelSize);
}

void CanvasRenderer::DrawText(const engine::TextDraw& text) {
    if (text.text.empty()) return;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.pixelSize)));
    const engine::FittedText& fitted = Fit(text, pixelSize);
    // Runs of earlier frames are overwritten, not freed, so only the first textCount_ entries
    // belong to this frame.
    if (textCount_ == texts_.size()) texts_.emplace_back();
    TextRun& run = texts_[textCount_];
    run.lines = fitted.lines;
    run.center = text.center;
    run.box = text.box;
    run.pixelSize = fitted.pixelSize;
    run.height = fitted.height;
    run.color = text.color;
    run.align = text.align;
    run.outline = text.outline;
    commands_.push_back({true, textCount_, 0});
    ++textCount_;
}

void CanvasRenderer::DrawTextRun(const TextRun& run) const {
    if (run.pixelSize <= 0) return;
    ParryCanvasFont(run.pixelSize);
    const float left = run.center.x - run.box.x * 0.5f;
    const float right = run.center.x + run.box.x * 0.5f;
    const float x = run.align == engine::TextAlign::Left    ? left
                    : run.align == engine::TextAlign::Right ? right
                                                            : run.center.x;
    const int align = static_cast<int>(run.align);
    const int lineHeight = LineHeight(run.pixelSize);
    const std::string_view lines(run.lines);
    const auto lineCount = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')) + 1;
    // The middle of the first line, with the whole block centred on the box: two lines of 23
    // around 100 start at 100 - 23 + 11.5 = 88.5, and the second is at 111.5.
    float y = run.center.y - static_cast<float>(lineHeight) * static_cast<float>(lineCount) * 0.5f +
              static_cast<float>(lineHeight) * 0.5f;
    std::size_t start = 0;
    while (start <= lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string_view::npos) end = lines.size();
        // An empty line draws nothing but still moves y on, as lineCount has counted it.
        if (end > start) {
            ParryCanvasText(lines.data() + start, static_cast<int>(end - start), x, y, align,
                            run.outline ? RimFor(run.pixelSize) : 0, run.color.r, run.color.g, run.color.b,
                            run.color.a);
        }
        y += static_cast<float>(lineHeight);
        start = end + 1;
    }
}

void CanvasRenderer::EndFrame() {
    ParryCanvasBegin(kBars.r, kBars.g, kBars.b, clear_.r, clear_.g, clear_.b, clear_.a, field_.x, field_.y,
                     field_.width, field_.height);
    for (const Command& command : commands_) {
        if (command.isText) {
            DrawTextRun(texts_[command.first]);
        } else {
            // The page gets the address of the first vertex's x and a count of vertices, not
            // floats, so its reading depends on the layout of engine::Vertex.
            ParryCanvasTriangles(&vertices_[command.first].position.x, static_cast<int>(command.count));
        }
    }
    ParryCanvasEnd();
}

}  // namespace backend
