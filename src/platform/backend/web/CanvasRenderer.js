// The canvas renderer's half in the page (CanvasRenderer.cpp calls these): the
// canvas with the id "field" and its 2D context, sized to the screen's pixels and
// drawn one recorded frame at a time.
mergeInto(LibraryManager.library, {
    // Takes the page's canvas and its context, without an alpha channel (the frame
    // covers every pixel), and watches for what changes the canvas's fit: the page's
    // size, the screen's turn, the safe area (the probe's padding is its insets).
    ParryCanvasStart: function () {
        const canvas = document.getElementById("field");
        Module.parryContext = canvas.getContext("2d", {alpha: false});
        Module.parryCss = function (red, green, blue, alpha) {
            return "rgba(" + Math.round(red * 255) + "," + Math.round(green * 255) + "," + Math.round(blue * 255) +
                   "," + alpha + ")";
        };
        // The canvas's size in pixels and the safe area's insets as last read; read
        // again only once something above changed, since asking the page for a style
        // or a size costs a frame a style and layout pass whenever anything moved.
        const fit = {stale: true, ratio: 0, width: 1, height: 1, insets: [0, 0, 0, 0]};
        Module.parryFit = fit;
        const changed = function () { fit.stale = true; };
        window.addEventListener("resize", changed);
        window.addEventListener("orientationchange", changed);
        if (window.screen && window.screen.orientation) window.screen.orientation.addEventListener("change", changed);
        if (window.ResizeObserver !== undefined) {
            const watch = new ResizeObserver(changed);
            watch.observe(canvas);
            const probe = document.getElementById("safe-area");
            if (probe) watch.observe(probe, {box: "border-box"});
        }
    },

    // Gives the canvas as many pixels as it covers on the screen; writes its size and
    // then the safe area's insets (left, top, right, bottom) in its pixels, from the
    // page's probe of the safe area; returns 1 when the size changed.
    ParryCanvasFit: function (size) {
        const canvas = Module.parryContext.canvas;
        const fit = Module.parryFit;
        const ratio = window.devicePixelRatio || 1;
        if (fit.stale || fit.ratio !== ratio) {
            fit.stale = false;
            fit.ratio = ratio;
            fit.width = Math.max(1, Math.round(canvas.clientWidth * ratio));
            fit.height = Math.max(1, Math.round(canvas.clientHeight * ratio));
            const probe = document.getElementById("safe-area");
            const style = probe ? window.getComputedStyle(probe) : null;
            fit.insets = ["left", "top", "right", "bottom"].map(function (side) {
                const value = style ? parseFloat(style.getPropertyValue("padding-" + side)) : 0;
                return isFinite(value) ? Math.max(0, Math.round(value * ratio)) : 0;
            });
        }
        const changed = canvas.width !== fit.width || canvas.height !== fit.height;
        if (changed) {
            canvas.width = fit.width;
            canvas.height = fit.height;
        }
        HEAP32[size >> 2] = fit.width;
        HEAP32[(size >> 2) + 1] = fit.height;
        for (let side = 0; side < 4; ++side) HEAP32[(size >> 2) + 2 + side] = fit.insets[side];
        return changed ? 1 : 0;
    },

    // The bars over the whole canvas, then the field's ground, clipped to the field
    // and with the field's corner as the origin until ParryCanvasEnd.
    ParryCanvasBegin: function (barR, barG, barB, r, g, b, a, x, y, width, height) {
        const context = Module.parryContext;
        const css = Module.parryCss;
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
    },

    // Triangles as engine::Vertex: x, y, r, g, b, a floats each. Neighbours of one
    // colour (the mean of their corners) are filled as one path, so no seams show
    // between them. Each triangle is left open: fill() closes every shape itself,
    // while Chromium's closePath() takes longer the longer the path already is (the
    // menu's frames, with a path of some four thousand triangles, took 33 ms).
    ParryCanvasTriangles: function (vertices, count) {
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
        }
        if (open) context.fill();
    },

    ParryCanvasFont: function (pixelSize) {
        Module.parryContext.font = "bold " + pixelSize + "px \"DejaVu Sans\", sans-serif";
    },

    // The width in pixels of `length` bytes of UTF-8 at `line`, in the game's font.
    ParryCanvasMeasure: function (line, length, pixelSize) {
        const context = Module.parryContext;
        context.font = "bold " + pixelSize + "px \"DejaVu Sans\", sans-serif";
        return Math.ceil(context.measureText(UTF8ToString(line, length)).width);
    },

    // One line of text; `align` as engine::TextAlign (0 left, 1 centre, 2 right), `x`
    // the line's left edge, centre or right edge, `y` its middle; `rim` the width of
    // its dark outline, 0 for none.
    ParryCanvasText: function (line, length, x, y, align, rim, r, g, b, a) {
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
    },

    // Ends the frame; the first one's time (from the page's navigation) is kept for
    // the tests and tools as window.parryFirstFrameMs.
    ParryCanvasEnd: function () {
        Module.parryContext.restore();
        if (Module.parryFirstFrame === undefined) {
            Module.parryFirstFrame = performance.now();
            window.parryFirstFrameMs = Module.parryFirstFrame;
        }
    },
});
