// The input's half in the page (PageInput.cpp calls these): fingers, the mouse and
// the keys, queued as three numbers each until the next frame takes them.
mergeInto(LibraryManager.library, {
    // Listens to the canvas and the keys. A tap (kind 1) at canvas pixels x, y; a key
    // (kind 2) going down, as engine::KeyCode's number; a finger touching (kind 3).
    // Returns 1 where the device points with a finger (a phone, a tablet).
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
            if (event.pointerType === "touch") events.push(3, 0, 0);
            queueTap(event.clientX, event.clientY);
        });
        canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });
        // Keys by the letter on them (event.key follows the keyboard's layout), the
        // modifiers by where they sit, as engine::KeyCode numbers them; the player's
        // bindings make them the game's keys.
        const named = {" ": 32, Enter: 256, Tab: 257, Backspace: 258, Escape: 259,
                       ArrowLeft: 260, ArrowRight: 261, ArrowUp: 262, ArrowDown: 263};
        const byPlace = {ShiftLeft: 264, ShiftRight: 265, ControlLeft: 266, ControlRight: 267,
                         AltLeft: 268, AltRight: 269};
        window.addEventListener("keydown", function (event) {
            if (event.repeat) return;
            let code = byPlace[event.code];
            if (code === undefined) code = named[event.key];
            if (code === undefined && event.key.length === 1) {
                const character = event.key.toUpperCase().charCodeAt(0);
                if (character > 32 && character < 127) code = character;
            }
            if (code === undefined) return;
            event.preventDefault();
            events.push(2, code, 0);
        });
        const coarse = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
        return coarse ? 1 : 0;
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
