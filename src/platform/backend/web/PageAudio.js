// The start of the page's sound (PageAudio.cpp holds the rest of its page half, and
// calls this). Browsers let sound start only in the handler of the player's first tap
// or key, but making the AudioContext stops the page while the browser asks for the
// sound device (35 ms in headless Chromium), which in that handler held the next
// frame back: so it is made while the page loads (as the game's wasm is fetched and
// compiled, before any frame), silent, and the first tap only resumes it.
mergeInto(LibraryManager.library, {
    $ParryAudioOpen: function () {
        const audio = {context: null, master: null, buffers: new Map(), channels: new Map(), volume: 1,
                       idleAsked: false, tapped: false};
        Module.parryAudio = audio;
        const Context = window.AudioContext || window.webkitAudioContext;
        if (Context === undefined) return;
        audio.context = new Context();
        audio.master = audio.context.createGain();
        audio.master.connect(audio.context.destination);
    },

    // After the wasm's fetch has started, when the page's script has run.
    ParryAudioStart__postset: "Module.preInit = [].concat(Module.preInit || [], [ParryAudioOpen]);",
    ParryAudioStart__deps: ["$ParryAudioOpen"],
    // Each tap or key resumes the sound where the browser held it; the first also
    // makes whatever sounds the idle time has not made yet, here between frames,
    // before any is played.
    ParryAudioStart: function () {
        if (Module.parryAudio === undefined) ParryAudioOpen();
        const audio = Module.parryAudio;
        const start = function () {
            if (audio.context === null) return;
            if (audio.context.state === "suspended") audio.context.resume();
            if (audio.tapped) return;
            audio.tapped = true;
            while (Module._parry_audio_idle(1) !== 0) {}
        };
        // A finger's activation comes as it lifts, a mouse's and a key's as they go down.
        for (const name of ["pointerdown", "pointerup", "touchend", "keydown"]) {
            window.addEventListener(name, start, {capture: true});
        }
    },
});
