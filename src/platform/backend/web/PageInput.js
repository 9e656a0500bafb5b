// The input's half in the page (PageInput.cpp calls these): fingers, the mouse and
// the keys, queued as three numbers each until the next frame takes them.
mergeInto(LibraryManager.library, {
    // Listens to the canvas and the keys. A tap (kind 1) at canvas pixels x, y; a key
    // (kind 2) going down, as engine::Key's number.
    ParryInputStart: function () {
        const canvas = document.getElementById("field");
        const events = [];
        Module.parryEvents = events;
        const queueTap = function (clientX, clientY) {
            const box = canvas.getBoundingClientRect();
            if (box.width <= 0 || box.height <= 0) return;
            events.push(1, (clientX - box.left) * canvas.width / box.width,
                        (clientY - box.top) * canvas.height / box.height);
        };
        // One pointer event per finger: two thumbs press two buttons at once.
        canvas.addEventListener("pointerdown", function (event) {
            if (event.pointerType === "mouse" && event.button !== 0) return;
            event.preventDefault();
            queueTap(event.clientX, event.clientY);
        });
        canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });
        // Keys by the letter on them (event.key follows the keyboard's layout).
        const keys = {x: 0, X: 0, ArrowRight: 0, z: 1, Z: 1, ArrowLeft: 1, Escape: 4};
        window.addEventListener("keydown", function (event) {
            if (event.repeat) return;
            let key = keys[event.key];
            if (event.code === "AltLeft") key = 2;
            if (event.code === "ControlLeft") key = 3;
            if (key === undefined) return;
            event.preventDefault();
            events.push(2, key, 0);
        });
    },

    // Moves up to `most` queued events into `out`; returns how many.
    ParryInputTake: function (out, most) {
        const events = Module.parryEvents;
        const count = Math.min(most, Math.floor(events.length / 3));
        for (let index = 0; index < count * 3; ++index) HEAPF32[(out >> 2) + index] = events[index];
        events.splice(0, count * 3);
        return count;
    },
});
