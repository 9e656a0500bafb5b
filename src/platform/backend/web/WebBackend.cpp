#include "platform/backend/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/backend/web/PageAddress.h"
#include "platform/engine/Input.h"

namespace {

// The bars beside the field, as on the desktop.
constexpr engine::Color kBars = engine::Color::Bytes(8, 14, 26, 255);
// At most this many events (three numbers each) are taken in one frame; the rest wait.
constexpr std::size_t kMostEvents = 64;
// Fitted texts kept before the cache starts again (a steady screen needs a few dozen).
constexpr std::size_t kMostFittedTexts = 512;

// What the page queues between frames, three numbers each: a tap (kind 1) at canvas
// pixels x, y; a key (kind 2) going down, as engine::Key's number.
constexpr int kTapEvent = 1;
constexpr int kKeyEvent = 2;

// Makes the page's canvas draw at the screen's own pixel density and listens to it.
EM_JS(void, ParryCanvasStart, (), {
    const canvas = document.getElementById("field");
    const events = [];
    Module.parryEvents = events;
    Module.parryContext = canvas.getContext("2d", {alpha: false});
    const queueTap = (clientX, clientY) => {
        const box = canvas.getBoundingClientRect();
        if (box.width <= 0 || box.height <= 0) return;
        events.push(1, (clientX - box.left) * canvas.width / box.width, (clientY - box.top) * canvas.height / box.height);
    };
    // One pointer event per finger: two thumbs press two buttons at once.
    canvas.addEventListener("pointerdown", (event) => {
        if (event.pointerType === "mouse" && event.button !== 0) return;
        event.preventDefault();
        queueTap(event.clientX, event.clientY);
    });
    canvas.addEventListener("contextmenu", (event) => event.preventDefault());
    // Keys by the letter on them (event.key follows the keyboard's layout).
    const keys = {x: 0, X: 0, ArrowRight: 0, z: 1, Z: 1, ArrowLeft: 1, Escape: 4, Backspace: 5};
    window.addEventListener("keydown", (event) => {
        if (event.repeat) return;
        let key = keys[event.key];
        if (event.code === "AltLeft") key = 2;
        if (event.code === "ControlLeft") key = 3;
        if (key === undefined) return;
        event.preventDefault();
        events.push(2, key, 0);
    });
});

// Gives the canvas as many pixels as it covers on the screen; writes its size and
// returns 1 when that changed.
EM_JS(int, ParryCanvasFit, (int* size), {
    const canvas = document.getElementById("field");
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    const changed = canvas.width !== width || canvas.height !== height;
    if (changed) {
        canvas.width = width;
        canvas.height = height;
    }
    HEAP32[size >> 2] = width;
    HEAP32[(size >> 2) + 1] = height;
    return changed ? 1 : 0;
});

// Moves up to `most` queued events into `out`; returns how many.
EM_JS(int, ParryTakeEvents, (float* out, int most), {
    const events = Module.parryEvents;
    const count = Math.min(most, Math.floor(events.length / 3));
    for (let index = 0; index < count * 3; ++index) HEAPF32[(out >> 2) + index] = events[index];
    events.splice(0, count * 3);
    return count;
});

EM_JS(void, ParryCanvasBegin, (float barR, float barG, float barB, float r, float g, float b, float a, int x, int y,
                               int width, int height), {
    const context = Module.parryContext;
    const css = (red, green, blue, alpha) =>
        "rgba(" + Math.round(red * 255) + "," + Math.round(green * 255) + "," + Math.round(blue * 255) + "," + alpha + ")";
    Module.parryCss = css;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.globalAlpha = 1;
    context.fillStyle = css(barR, barG, barB, 1);
    context.fillRect(0, 0, context.canvas.width, context.canvas.height);
    context.save();
    context.beginPath();
    context.rect(x, y, width, height);
    context.clip();
    context.translate(x, y);
    context.fillStyle = css(r, g, b, a);
    context.fillRect(0, 0, width, height);
});

// Triangles as engine::Vertex: x, y, r, g, b, a floats each. Neighbours of one
// colour (the mean of their corners) are filled as one path.
EM_JS(void, ParryCanvasTriangles, (const float* vertices, int count), {
    const context = Module.parryContext;
    const css = Module.parryCss;
    const at = vertices >> 2;
    let open = false;
    let r = -1, g = -1, b = -1, a = -1;
    for (let triangle = 0; triangle + 2 < count; triangle += 3) {
        const p = at + triangle * 6;
        const tr = (HEAPF32[p + 2] + HEAPF32[p + 8] + HEAPF32[p + 14]) / 3;
        const tg = (HEAPF32[p + 3] + HEAPF32[p + 9] + HEAPF32[p + 15]) / 3;
        const tb = (HEAPF32[p + 4] + HEAPF32[p + 10] + HEAPF32[p + 16]) / 3;
        const ta = (HEAPF32[p + 5] + HEAPF32[p + 11] + HEAPF32[p + 17]) / 3;
        if (ta <= 0) continue;
        if (!open || tr !== r || tg !== g || tb !== b || ta !== a) {
            if (open) context.fill();
            r = tr; g = tg; b = tb; a = ta;
            context.fillStyle = css(r, g, b, Math.min(1, a));
            context.beginPath();
            open = true;
        }
        context.moveTo(HEAPF32[p], HEAPF32[p + 1]);
        context.lineTo(HEAPF32[p + 6], HEAPF32[p + 7]);
        context.lineTo(HEAPF32[p + 12], HEAPF32[p + 13]);
        context.closePath();
    }
    if (open) context.fill();
});

EM_JS(void, ParryCanvasFont, (int pixelSize), {
    Module.parryContext.font = "bold " + pixelSize + "px \"DejaVu Sans\", sans-serif";
});

EM_JS(int, ParryCanvasMeasure, (const char* line, int length, int pixelSize), {
    const context = Module.parryContext;
    context.font = "bold " + pixelSize + "px \"DejaVu Sans\", sans-serif";
    return Math.ceil(context.measureText(UTF8ToString(line, length)).width);
});

// One line of text; `align` as engine::TextAlign (0 left, 1 centre, 2 right), `x`
// the line's left edge, centre or right edge, `y` its middle.
EM_JS(void, ParryCanvasText, (const char* line, int length, float x, float y, int align, int rim, float r, float g,
                              float b, float a), {
    const context = Module.parryContext;
    const text = UTF8ToString(line, length);
    context.textAlign = align === 0 ? "left" : align === 2 ? "right" : "center";
    context.textBaseline = "middle";
    context.globalAlpha = Math.max(0, Math.min(1, a));
    if (rim > 0) {
        context.lineJoin = "round";
        context.lineWidth = rim * 2;
        context.strokeStyle = "rgb(16,16,24)";
        context.strokeText(text, x, y);
    }
    context.fillStyle = Module.parryCss(r, g, b, 1);
    context.fillText(text, x, y);
    context.globalAlpha = 1;
});

EM_JS(void, ParryCanvasEnd, (), {
    Module.parryContext.restore();
    if (Module.parryFirstFrame === undefined) {
        Module.parryFirstFrame = performance.now();
        window.parryFirstFrameMs = Module.parryFirstFrame;
    }
});

EM_JS(void, ParryOpenInNewTab, (const char* address), {
    window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
});

int LineHeight(int pixelSize) { return static_cast<int>(std::lround(pixelSize * 1.17)); }
int RimFor(int pixelSize) { return std::max(1, (pixelSize + 8) / 16); }

}  // namespace

namespace backend {

void CanvasRenderer::BeginFrame(engine::Color clear) {
    clear_ = clear;
    vertices_.clear();
    commands_.clear();
    textCount_ = 0;
}

void CanvasRenderer::DrawTriangles(const engine::Vertex* vertices, std::size_t count) {
    if (count == 0) return;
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
    fitKey_.assign(text.text);
    fitKey_ += '\x1f';
    fitKey_ += std::to_string(pixelSize) + 'x' + std::to_string(boxWidth) + 'x' + std::to_string(boxHeight);
    if (const auto found = fitted_.find(fitKey_); found != fitted_.end()) return found->second;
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

void CanvasRenderer::EndFrame() {
    ParryCanvasBegin(kBars.r, kBars.g, kBars.b, clear_.r, clear_.g, clear_.b, clear_.a, field_.x, field_.y,
                     field_.width, field_.height);
    for (const Command& command : commands_) {
        if (!command.isText) {
            ParryCanvasTriangles(&vertices_[command.first].position.x, static_cast<int>(command.count));
            continue;
        }
        const TextRun& run = texts_[command.first];
        if (run.pixelSize <= 0) continue;
        ParryCanvasFont(run.pixelSize);
        const float left = run.center.x - run.box.x * 0.5f;
        const float right = run.center.x + run.box.x * 0.5f;
        const float x = run.align == engine::TextAlign::Left    ? left
                        : run.align == engine::TextAlign::Right ? right
                                                                : run.center.x;
        const int align = static_cast<int>(run.align);
        const int lineHeight = LineHeight(run.pixelSize);
        const std::string_view lines(run.lines);
        std::size_t lineCount = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')) + 1;
        float y = run.center.y - static_cast<float>(lineHeight) * static_cast<float>(lineCount) * 0.5f +
                  static_cast<float>(lineHeight) * 0.5f;
        std::size_t start = 0;
        while (start <= lines.size()) {
            std::size_t end = lines.find('\n', start);
            if (end == std::string_view::npos) end = lines.size();
            if (end > start) {
                ParryCanvasText(lines.data() + start, static_cast<int>(end - start), x, y, align,
                                run.outline ? RimFor(run.pixelSize) : 0, run.color.r, run.color.g, run.color.b,
                                run.color.a);
            }
            y += static_cast<float>(lineHeight);
            start = end + 1;
        }
    }
    ParryCanvasEnd();
}

double PageClock::NextFrameSeconds() {
    const double now = emscripten_get_now();
    if (!started_) {
        started_ = true;
        lastMilliseconds_ = now;
        return kFirstStep;
    }
    const double elapsed = std::max(0.0, now - lastMilliseconds_) / 1000.0;
    lastMilliseconds_ = now;
    return std::min(elapsed, kLongestStep);
}

void PageLinkOpener::Open(const std::string& address) {
    if (const std::string refusal = platform::AddressRefusal(address, ReadWithPage(address)); !refusal.empty()) {
        platform::Log::Line("not opened: " + refusal);
        return;
    }
    ParryOpenInNewTab(address.c_str());
}

WebBackend::WebBackend() {
    events_.resize(kMostEvents * 3);
    ParryCanvasStart();
    PlaceField();
}

void WebBackend::PlaceField() {
    int size[2] = {0, 0};
    if (ParryCanvasFit(size) != 0) lostFrame_ = true;
    if (size[0] == canvasWidth_ && size[1] == canvasHeight_) return;
    canvasWidth_ = size[0];
    canvasHeight_ = size[1];
    field_ = engine::FieldViewport(canvasWidth_, canvasHeight_);
    renderer_.SetField(field_);
    lostFrame_ = true;
}

bool WebBackend::PumpEvents(engine::Input& input) {
    PlaceField();
    const int count = ParryTakeEvents(events_.data(), static_cast<int>(kMostEvents));
    for (int index = 0; index < count; ++index) {
        const float* event = &events_[static_cast<std::size_t>(index) * 3];
        const int kind = static_cast<int>(event[0]);
        if (kind == kKeyEvent) {
            const int key = static_cast<int>(event[1]);
            if (key >= 0 && key < static_cast<int>(engine::Key::Count)) input.QueueKeyDown(static_cast<engine::Key>(key));
        } else if (kind == kTapEvent) {
            // The bars beside the field take no taps.
            const engine::Vec2 onField{event[1] - static_cast<float>(field_.x), event[2] - static_cast<float>(field_.y)};
            if (onField.x < 0.0f || onField.y < 0.0f || onField.x >= static_cast<float>(field_.width) ||
                onField.y >= static_cast<float>(field_.height)) {
                continue;
            }
            input.QueueTapAt(onField);
        }
    }
    return true;
}

bool WebBackend::TakeLostFrame() {
    const bool lost = lostFrame_;
    lostFrame_ = false;
    return lost;
}

bool WebBackend::SaveScreenshot(const std::string& /*path*/, std::string& error) {
    error = "the page cannot write files; take the browser's own screenshot";
    return false;
}

}  // namespace backend
