// The page half of the game's entry point (WebMain.cpp calls these): the test and
// tool hooks on the window, and where the canvas lies on the page.
mergeInto(LibraryManager.library, {
    // window.parryConsole(line) runs one console command and gives its reply;
    // window.parryCentreOf(name) gives where the named control's middle is on the page
    // (CSS pixels, JSON); window.parryFrameLog() the last two minutes' frame times and
    // when each sound was made (parry_frame_log in WebMain.cpp says how);
    // window.parryAutoplay(skill) hands the keys to the built-in player, skill 0 to 1;
    // window.parryPresses() how many times each control was pressed by a tap (JSON, by
    // object name).
    ParryExposeHooks: function () {
        window.parryConsole = function (line) {
            return Module.ccall("parry_console", "string", ["string"], [line]);
        };
        window.parryCentreOf = function (name) {
            return JSON.parse(Module.ccall("parry_centre_of", "string", ["string"], [name]));
        };
        window.parryFrameLog = function () { return JSON.parse(Module.ccall("parry_frame_log", "string", [], [])); };
        window.parryAutoplay = function (skill) { Module.ccall("parry_autoplay", null, ["number"], [skill]); };
        window.parryPresses = function () { return JSON.parse(Module.ccall("parry_presses", "string", [], [])); };
    },

    ParryDevicePixelRatio: function () { return window.devicePixelRatio || 1; },
    ParryCanvasLeft: function () { return document.getElementById("field").getBoundingClientRect().left; },
    ParryCanvasTop: function () { return document.getElementById("field").getBoundingClientRect().top; },
});
