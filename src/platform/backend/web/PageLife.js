// The page's life around the game (PageLife.cpp calls these): the service worker
// that keeps the game for offline starts, the page being hidden and shown again
// (another app, a locked screen, another tab), the screen kept on during a run, and
// the phone's buzz.
mergeInto(LibraryManager.library, {
    // Registers the service worker (where the page is served from a secure origin) and
    // listens to the page's visibility: on leaving, the sound stops and the game is
    // told at once (even when the browser runs no more frames for a hidden page); on
    // coming back, the sound that was playing plays on and a kept-on screen is asked
    // for again (the browser lets it go while the page is hidden).
    ParryLifeStart: function () {
        const life = {left: 0, visible: !document.hidden, wakeLock: null, wantAwake: false, wakeLocks: 0,
                      soundHeld: false};
        Module.parryLife = life;
        // After the page has loaded and drawn, so that the worker's fetching of the
        // whole build does not hold up the first frames.
        const register = function () {
            navigator.serviceWorker.register("service-worker.js").catch(function (error) {
                console.warn("the game cannot be kept for offline play: " + error);
            });
        };
        if ("serviceWorker" in navigator && window.isSecureContext) {
            const later = function () { setTimeout(register, 500); };
            if (document.readyState === "complete") later(); else window.addEventListener("load", later);
        }
        const audio = function () {
            return Module.parryAudio !== undefined ? Module.parryAudio.context : null;
        };
        const changed = function () {
            const visible = !document.hidden;
            if (visible === life.visible) return;
            life.visible = visible;
            const context = audio();
            if (!visible) {
                ++life.left;
                if (context !== null && context.state === "running") {
                    life.soundHeld = true;
                    context.suspend();
                }
                Module.ccall("parry_page_left", null, [], []);
                return;
            }
            if (life.soundHeld && context !== null) context.resume();
            life.soundHeld = false;
            if (life.wantAwake) _ParryLifeKeepAwake(1);
        };
        document.addEventListener("visibilitychange", changed);
        window.addEventListener("pagehide", changed);
        window.addEventListener("pageshow", changed);
    },

    // Keeps the screen on (1) or lets it sleep (0), where the browser has the Wake
    // Lock API; a refusal (battery saver, a hidden page) only means the screen may sleep.
    ParryLifeKeepAwake: function (on) {
        const life = Module.parryLife;
        life.wantAwake = on !== 0;
        if (!("wakeLock" in navigator)) return;
        if (!life.wantAwake) {
            if (life.wakeLock !== null) life.wakeLock.release().catch(function () {});
            life.wakeLock = null;
            return;
        }
        if (life.wakeLock !== null && !life.wakeLock.released) return;
        if (!life.visible) return;
        navigator.wakeLock.request("screen").then(function (lock) {
            if (!life.wantAwake) {
                lock.release().catch(function () {});
                return;
            }
            life.wakeLock = lock;
            ++life.wakeLocks;
        }).catch(function (error) {
            console.warn("the screen may sleep during the run: " + error);
        });
    },
    ParryLifeStart__deps: ["ParryLifeKeepAwake"],

    // A short buzz of the phone, where it has a vibrator and its player has not asked
    // for less motion.
    ParryLifeBuzz: function (milliseconds) {
        if (typeof navigator.vibrate !== "function") return;
        if (window.matchMedia !== undefined && window.matchMedia("(prefers-reduced-motion: reduce)").matches) return;
        navigator.vibrate(milliseconds);
    },
});
