// The browser test's phone checks (tools/lib/browser-test.mjs calls them): the page
// installs (the browser's own installability check) and starts offline from its
// service worker, a new build replaces the old one's cache and keeps the progress,
// leaving the page pauses the run, two fingers press two buttons, the browser's own
// gestures stay out of the game, the scenery reaches the screen's edges while the
// controls keep inside the safe area and follow rotation, and a refused save is said
// once while play goes on.
//
// Each check takes `t`, the main test's helpers: page, context, shots, until(condition),
// tap(name), load(), state(), consoleCommand(line).
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

// Waits until `check` (run in the page) holds, or fails saying what it waited for.
const waitFor = (page, what, check, timeout) =>
    page.waitForFunction(check, null, {timeout}).catch((error) => {
        throw new Error(`waited ${timeout} ms for ${what}: ${error.message.split("\n")[0]}`);
    });

const centreOf = (t, name) => t.page.evaluate((control) => window.parryCentreOf(control), name);
const presses = (t) => t.page.evaluate(() => window.parryPresses());
const pressesOf = (counts, name) => counts[name] || 0;

// The page as the browser shows it when the player leaves it and comes back:
// headless Chromium keeps every page visible, so its visibility is set here and the
// browser's own event sent, as a phone sends it when another app comes up.
export const setPageHidden = (page, hidden) => page.evaluate((isHidden) => {
    Object.defineProperty(document, "hidden", {configurable: true, get: () => isHidden});
    Object.defineProperty(document, "visibilityState", {configurable: true,
                                                        get: () => (isHidden ? "hidden" : "visible")});
    document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

// Waits for the service worker to control the page (it claims it once installed).
const controlled = (page) => waitFor(page, "the service worker to control the page",
    () => navigator.serviceWorker !== undefined && navigator.serviceWorker.controller !== null, 15000);

// The manifest parses with no errors and the browser finds the page installable. A
// browser profile of its own: the test's other pages are in private contexts, where
// nothing installs.
export async function checkInstallable(chromium, launchOptions, contextOptions, address) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "parry-install-"));
    const context = await chromium.launchPersistentContext(profile, {...launchOptions, ...contextOptions});
    try {
        const page = context.pages()[0] || await context.newPage();
        await page.goto(address);
        await controlled(page);
        const cdp = await context.newCDPSession(page);
        const manifest = await cdp.send("Page.getAppManifest");
        assert.ok(manifest.url.endsWith("/manifest.json"), "the page names its manifest: " + manifest.url);
        assert.deepEqual(manifest.errors, [], "the manifest parses with no errors");
        const parsed = JSON.parse(manifest.data);
        assert.equal(parsed.display, "fullscreen");
        assert.equal(parsed.orientation, "portrait");
        assert.ok(parsed.icons.some((icon) => icon.purpose === "maskable"), "a maskable icon");
        for (const icon of parsed.icons) {
            const response = await page.request.get(new URL(icon.src, manifest.url).href);
            assert.equal(response.status(), 200, icon.src);
            assert.equal(response.headers()["content-type"], "image/png", icon.src);
        }
        const {installabilityErrors} = await cdp.send("Page.getInstallabilityErrors");
        assert.deepEqual(installabilityErrors, [], "the browser finds the page installable");
        const persisted = await waitFor(page, "the answer to the request for persistent storage",
                                        () => typeof Module.parryStorePersisted === "boolean", 5000);
        console.log(`installable: manifest without errors, no installability errors; persistent storage ` +
                    `${(await persisted.jsonValue()) ? "granted" : "asked for (refused here)"}`);
    } finally {
        await context.close();
        fs.rmSync(profile, {recursive: true, force: true});
    }
}

// With the network gone, a reload starts the game from the service worker's cache
// and a run starts. Returns the time to the first frame of that offline start (ms).
export async function checkOffline(t) {
    await controlled(t.page);
    await t.context.setOffline(true);
    try {
        await t.page.reload();
        const firstFrame = await t.load();
        assert.equal(await t.page.evaluate(() => navigator.onLine), false, "the page really is offline");
        await t.tap("SelectScreen");
        await t.until("state scene == 1");
        await t.until("button AttackButton tappable");
        console.log(`offline: a reload started the game (first frame ${firstFrame.toFixed(0)} ms) and a run`);
        return firstFrame;
    } finally {
        await t.context.setOffline(false);
    }
}

// A new build deployed beside the old one: the page takes it, the old cache goes, and
// the progress stays.
export async function checkNewBuild(t, site) {
    const names = () => t.page.evaluate(() => caches.keys());
    const before = await names();
    assert.equal(before.length, 1, "one build is cached: " + before);
    const gold = (await t.state()).gold;
    const worker = path.join(site, "service-worker.js");
    const text = fs.readFileSync(worker, "utf8");
    const next = text.replace(/const build = "([^"]*)"/, "const build = \"$1-next\"");
    assert.notEqual(next, text, "the service worker names its build");
    fs.writeFileSync(worker, next);
    try {
        await t.page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
        // The new worker caches its build, then drops the old one's.
        const deadline = Date.now() + 15000;
        for (let keys = await names(); keys.length !== 1 || keys[0] === before[0]; keys = await names()) {
            assert.ok(Date.now() < deadline, "the new build replaces the old one's cache in 15 s: " + keys);
            await t.page.waitForTimeout(100);
        }
        await t.page.reload();
        await t.load();
        assert.equal((await t.state()).gold, gold, "the progress outlives the new build");
        console.log(`new build: cache ${before[0]} replaced by ${(await names())[0]}, ${gold} gold kept`);
    } finally {
        fs.writeFileSync(worker, text);
    }
}

// In a run: PARRY and ATTACK under two fingers at once both press, and a finger that
// lands beside ATTACK and slides across it presses nothing (a button acts as a
// finger lands on it, never as one moves or lifts).
export async function checkTwoFingers(t) {
    await t.until("button AttackButton tappable");
    await t.until("button BlockButton tappable");
    const parry = await centreOf(t, "BlockButton");
    const attack = await centreOf(t, "AttackButton");
    const cdp = await t.context.newCDPSession(t.page);
    const touch = (type, points) =>
        cdp.send("Input.dispatchTouchEvent", {type, touchPoints: points.map((point, id) => ({...point, id}))});
    const before = await presses(t);
    await touch("touchStart", [parry]);
    await touch("touchStart", [parry, attack]);
    await t.page.waitForTimeout(100);
    await touch("touchEnd", []);
    await t.page.waitForTimeout(100);
    const both = await presses(t);
    assert.equal(pressesOf(both, "BlockButton") - pressesOf(before, "BlockButton"), 1, "the first finger parries");
    assert.equal(pressesOf(both, "AttackButton") - pressesOf(before, "AttackButton"), 1,
                 "the second finger attacks while the first is down");

    const beside = {x: attack.x, y: attack.y - 160};
    await touch("touchStart", [beside]);
    for (const step of [0.25, 0.5, 0.75, 1.0]) {
        await touch("touchMove", [{x: attack.x, y: beside.y + (attack.y - beside.y) * step}]);
    }
    await touch("touchMove", [{x: attack.x + 120, y: attack.y}]);
    await touch("touchEnd", []);
    await t.page.waitForTimeout(100);
    const slid = await presses(t);
    assert.deepEqual(slid, both, "a finger sliding over a button presses nothing");
    await cdp.detach();
    console.log("two fingers: PARRY and ATTACK pressed together; a sliding finger pressed nothing");
}

// The browser's own touch gestures do nothing over the game: a double tap does not
// zoom, a long press opens no menu and selects nothing, a pull down from the top
// neither scrolls nor reloads the page.
export async function checkGestures(t) {
    const cdp = await t.context.newCDPSession(t.page);
    const spot = {x: 195, y: 300};
    await t.page.evaluate(() => {
        window.parryMenus = 0;
        window.parryStillHere = true;
        // Last in line: a menu that nothing before it stopped.
        window.addEventListener("contextmenu", (event) => { if (!event.defaultPrevented) ++window.parryMenus; });
    });
    for (let tapCount = 0; tapCount < 2; ++tapCount) {
        await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [spot]});
        await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
        await t.page.waitForTimeout(60);
    }
    await t.page.waitForTimeout(400);
    assert.equal(await t.page.evaluate(() => window.visualViewport.scale), 1, "a double tap does not zoom");

    await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [spot]});
    await t.page.waitForTimeout(1200);
    await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
    await t.page.waitForTimeout(200);
    // Headless Chromium opens no menu for a long touch of its own; the event a phone
    // sends then is sent here, and the page must refuse it.
    const refused = await t.page.evaluate((at) => {
        const menu = new MouseEvent("contextmenu", {bubbles: true, cancelable: true, clientX: at.x, clientY: at.y});
        document.elementFromPoint(at.x, at.y).dispatchEvent(menu);
        return menu.defaultPrevented;
    }, spot);
    assert.equal(refused, true, "the page refuses a long press's menu");
    assert.equal(await t.page.evaluate(() => window.parryMenus), 0, "a long press opens no menu");
    assert.equal(await t.page.evaluate(() => String(window.getSelection())), "", "a long press selects nothing");

    await cdp.send("Input.synthesizeScrollGesture", {x: 195, y: 40, yDistance: 500, gestureSourceType: "touch",
                                                     speed: 2000});
    await t.page.waitForTimeout(300);
    const after = await t.page.evaluate(() => ({
        stillHere: window.parryStillHere === true, scrolled: window.scrollY, scale: window.visualViewport.scale,
        overscroll: getComputedStyle(document.body).overscrollBehaviorY,
        selectable: getComputedStyle(document.body).userSelect,
        touch: getComputedStyle(document.getElementById("field")).touchAction,
    }));
    assert.deepEqual(after, {stillHere: true, scrolled: 0, scale: 1, overscroll: "none", selectable: "none",
                             touch: "none"}, "a pull down changes nothing");
    await cdp.detach();
    console.log("gestures: no zoom, no long-press menu, no selection, no pull to refresh");
}

// The canvas covers the whole screen, so the scenery reaches under a notch and a
// home bar (in landscape, beside), while each of `controls` keeps inside the safe
// area; both follow the page's size and turns.
export async function checkSafeArea(t, controls) {
    const cdp = await t.context.newCDPSession(t.page);
    const viewport = t.page.viewportSize();
    const canvas = () => t.page.evaluate(() => {
        const field = document.getElementById("field");
        const box = field.getBoundingClientRect();
        return {left: box.left, top: box.top, right: box.right, bottom: box.bottom, pixels: field.height,
                css: box.height, ratio: window.devicePixelRatio};
    });
    // The canvas has as many pixels as it covers once the game has run a frame.
    const settled = () => waitFor(t.page, "the canvas to take the pixels it covers", () => {
        const field = document.getElementById("field");
        return Math.abs(field.height - Math.round(field.clientHeight * window.devicePixelRatio)) <= 1 &&
               Math.abs(field.width - Math.round(field.clientWidth * window.devicePixelRatio)) <= 1;
    }, 5000);
    // The page reads a changed safe area within its next frames (it watches the safe
    // area's probe, and its size is unchanged), so each control is given a moment.
    const buttonInside = async (box) => {
        for (const control of controls) {
            await t.page.waitForFunction(([name, inside]) => {
                const at = window.parryCentreOf(name);
                return at.x > inside.left && at.x < inside.right && at.y > inside.top && at.y < inside.bottom;
            }, [control, box], {timeout: 2000}).catch(() => {});
            const at = await centreOf(t, control);
            assert.ok(at.x > box.left && at.x < box.right && at.y > box.top && at.y < box.bottom,
                      `${control} ${JSON.stringify(at)} lies inside ${JSON.stringify(box)}`);
        }
    };
    try {
        await cdp.send("Emulation.setSafeAreaInsetsOverride", {insets: {top: 47, bottom: 34, left: 0, right: 0}});
        await settled();
        const portrait = await canvas();
        assert.equal(portrait.top, 0, "the scenery goes on under the notch");
        assert.equal(portrait.bottom, viewport.height, "and under the home bar");
        await buttonInside({left: 0, top: 47, right: viewport.width, bottom: viewport.height - 34});

        await t.page.setViewportSize({width: viewport.height, height: viewport.width});
        await cdp.send("Emulation.setSafeAreaInsetsOverride", {insets: {top: 0, bottom: 21, left: 47, right: 47}});
        await settled();
        const landscape = await canvas();
        assert.equal(landscape.left, 0, "the scenery goes on beside the notch");
        assert.equal(landscape.right, viewport.height);
        assert.equal(landscape.bottom, viewport.width);
        await buttonInside({left: 47, top: 0, right: viewport.height - 47, bottom: viewport.width - 21});
        await t.page.waitForTimeout(300);
        await t.page.screenshot({path: path.join(t.shots, "landscape.png")});
        console.log(`safe area: the canvas ${JSON.stringify(portrait)} upright, ${JSON.stringify(landscape)} turned`);
    } finally {
        await cdp.send("Emulation.setSafeAreaInsetsOverride", {insets: {}});
        await t.page.setViewportSize(viewport);
        await cdp.detach();
    }
    await settled();
}

// In a run: leaving the page opens the pause panel at once and stops the sound;
// coming back shows the panel with the sound playing on, and only RESUME and its
// countdown go back into the run. The screen is kept on in play, not while paused.
export async function checkPauseOnLeave(t, shotName) {
    await t.until("state gamePaused == false");
    await t.until("button PauseMenu tappable");
    const awake = () => t.page.evaluate(() => {
        const life = Module.parryLife;
        return life.wakeLock !== null && !life.wakeLock.released;
    });
    const sound = () => t.page.evaluate(() => Module.parryAudio.context && Module.parryAudio.context.state);
    await waitFor(t.page, "the screen to be kept on in play", () => Module.parryLife.wakeLock !== null, 5000);
    assert.equal(await awake(), true, "the screen is kept on during play");
    const soundBefore = await sound();

    await setPageHidden(t.page, true);
    const away = await t.state();
    assert.equal(away.gamePaused, true, "leaving the page pauses the run at once");
    assert.equal(away.timeScale, 0);
    await waitFor(t.page, "the sound to stop while the page is hidden",
                  () => Module.parryAudio.context === null || Module.parryAudio.context.state !== "running", 2000);
    await waitFor(t.page, "the screen to be let go while the page is hidden",
                  () => Module.parryLife.wakeLock === null || Module.parryLife.wakeLock.released, 2000);
    await t.page.waitForTimeout(1000);
    await setPageHidden(t.page, false);
    await t.page.waitForTimeout(700);
    const back = await t.state();
    assert.equal(back.gamePaused, true, "coming back shows the pause panel");
    assert.equal(back.timeScale, 0);
    assert.equal(back.gameTime, away.gameTime, "no game time passed while away or since");
    await t.until("button closePauseMenu tappable");
    if (soundBefore === "running") {
        await waitFor(t.page, "the sound to play on once the page is back",
                      () => Module.parryAudio.context.state === "running", 2000);
    }
    assert.equal(await awake(), false, "the screen may sleep while paused");
    if (shotName) await t.page.screenshot({path: path.join(t.shots, shotName)});

    await t.tap("closePauseMenu");
    await t.page.waitForTimeout(1000);
    assert.equal((await t.state()).timeScale, 0, "the countdown runs before the game does");
    await t.until("state gamePaused == false", 5000);
    await waitFor(t.page, "the screen to be kept on again once the run goes on",
                  () => Module.parryLife.wakeLock !== null && !Module.parryLife.wakeLock.released, 5000);
    console.log(`pause on leaving: paused at once, sound ${soundBefore} → held → back, ` +
                "resumed through RESUME and the countdown");
}

// Opens the game in `page` and waits for its first frame; gives the console's wait
// and a finger's tap on a named control there.
async function openGame(page, address) {
    await page.goto(address);
    await waitFor(page, "the game's first frame",
                  () => window.parryFirstFrameMs !== undefined && window.parryConsole !== undefined, 30000);
    const until = (condition) => page.waitForFunction(
        (line) => !window.parryConsole("expect " + line).includes("\"error\""), condition,
        {timeout: 15000, polling: 16}).catch((error) => {
        throw new Error(`waited 15 s for ${condition}: ${error.message.split("\n")[0]}`);
    });
    const tap = async (name) => {
        await until(`button ${name} tappable`);
        const at = await page.evaluate((control) => window.parryCentreOf(control), name);
        await page.touchscreen.tap(at.x, at.y);
    };
    return {until, tap};
}

// In a run: a kill buzzes the phone briefly, unless the player's system asks for
// reduced motion.
export async function checkBuzz(t) {
    await t.page.evaluate(() => {
        window.parryBuzzes = [];
        navigator.vibrate = (pattern) => window.parryBuzzes.push(pattern) > 0;
    });
    const score = (await t.state()).score;
    await t.until(`state score > ${score}`, 20000);
    await t.page.waitForTimeout(100);
    const felt = await t.page.evaluate(() => window.parryBuzzes.slice());
    assert.ok(felt.includes(15), "a kill buzzes: " + JSON.stringify(felt));
    await t.page.emulateMedia({reducedMotion: "reduce"});
    try {
        await t.page.evaluate(() => { window.parryBuzzes = []; });
        const later = (await t.state()).score;
        await t.until(`state score > ${later}`, 20000);
        await t.page.waitForTimeout(100);
        assert.deepEqual(await t.page.evaluate(() => window.parryBuzzes), [], "reduced motion: no buzz");
    } finally {
        await t.page.emulateMedia({reducedMotion: null});
    }
    console.log(`buzz: ${JSON.stringify(felt)} ms for the kills, none under reduced motion`);
}

// A page whose storage refuses every write (full, or a private window's): the game
// says so once, on the page, and plays on with the progress of this visit.
export async function checkStorageRefused(browser, contextOptions, address) {
    const context = await browser.newContext(contextOptions);
    const problems = [];
    const said = [];
    try {
        await context.addInitScript(() => {
            Storage.prototype.setItem = function () {
                throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
            };
        });
        const page = await context.newPage();
        page.on("pageerror", (error) => problems.push("page error: " + error.message));
        page.on("console", (message) => {
            if (message.type() === "error") problems.push("console error: " + message.text());
            if (message.text().includes("cannot be saved")) said.push(message.text());
        });
        const {until, tap} = await openGame(page, address);
        await tap("GiveConsent0");
        await until("state consentAsked == 1");
        const notice = await page.evaluate(() => {
            const element = document.getElementById("notice");
            return {hidden: element.hidden, shown: element.classList.contains("shown"), text: element.textContent};
        });
        assert.equal(notice.hidden, false, "the page says that progress is not saved");
        assert.equal(notice.shown, true);
        assert.match(notice.text, /cannot be saved/);
        const stored = JSON.parse((await page.evaluate(() => window.parryConsole("stored consentAsked"))).trim());
        assert.equal(stored.saved, false, "the console reports the answer as not saved");
        // Play goes on, and more refused writes say nothing more.
        await tap("SelectScreen");
        await until("state scene != 0");
        await page.waitForTimeout(500);
        assert.equal(said.length, 1, "said once: " + said.join(" | "));
        assert.deepEqual(problems, [], "no page errors while the storage refuses");
        console.log("refused storage: said once on the page (\"" + notice.text + "\"); play went on");
    } finally {
        await context.close();
    }
}

// Screenshots of the menu, a run and the pause on leaving at another phone's size,
// with a page whose player has answered the consent and been through training.
export async function shootAtSize(browser, contextOptions, address, shots, width, height) {
    const context = await browser.newContext({...contextOptions, viewport: {width, height}});
    try {
        await context.addInitScript(() => {
            if (localStorage.getItem("parry-pirate/tutorialComplete") === null) {
                localStorage.setItem("parry-pirate/tutorialComplete", "1");
                localStorage.setItem("parry-pirate/consentAsked", "1");
            }
        });
        const page = await context.newPage();
        const {until, tap} = await openGame(page, address);
        const size = `${width}x${height}`;
        await until("button SelectScreen tappable");
        await page.waitForTimeout(800);
        await page.screenshot({path: path.join(shots, `menu-${size}.png`)});
        await tap("SelectScreen");
        await until("button PauseMenu tappable");
        await page.evaluate(() => window.parryAutoplay(1.0));
        await page.waitForTimeout(3000);
        await page.screenshot({path: path.join(shots, `run-${size}.png`)});
        await setPageHidden(page, true);
        await setPageHidden(page, false);
        await until("button closePauseMenu tappable");
        await page.waitForTimeout(300);
        await page.screenshot({path: path.join(shots, `pause-on-leave-${size}.png`)});
    } finally {
        await context.close();
    }
}
