// The browser build in headless Chromium, on a phone-sized touch screen: the page
// loads without a console error, a tap answers the consent panel, the credits show
// the remote text (fetched) and open their links in a new tab, PLAY leads into a run,
// a tap on the ATTACK button kills a skeleton, and a reload finds the gold, the
// kill total and the options chosen (a volume, larger text, a key) kept; and the phone's checks of browser-test-phone.mjs: installable,
// offline, a new build, the pause on leaving, two fingers, the browser's gestures,
// the safe area and a refused save; and the runs of browser-test-runs.mjs: SHARE's
// download, WATCH LAST RUN, OPEN A RUN and the refusals. Nothing leaves this machine: every outside
// address is answered here. Run by tools/browser-test, which builds and serves the page.
//
// Environment: PARRY_PAGE (the served page's address), PARRY_CHROMIUM (the browser),
// PARRY_SHOTS (a folder for the screenshots), PARRY_PLAYWRIGHT (playwright-core's
// folder), PARRY_BUSY_SECONDS (how long to watch a busy field for its frame times),
// PARRY_PIXEL_RATIO (the screen's pixels per CSS pixel, 3 as on most phones),
// PARRY_SITE (the served folder, a copy of the build the test may redeploy), PARRY_GAME
// (the desktop game, which plays the page's shared run back).
import assert from "node:assert/strict";
import path from "node:path";
import {createRequire} from "node:module";
import * as phone from "./browser-test-phone.mjs";
import {checkRuns} from "./browser-test-runs.mjs";

const require = createRequire(import.meta.url);
const {chromium} = require(process.env.PARRY_PLAYWRIGHT);

const page_address = process.env.PARRY_PAGE;
const shots = process.env.PARRY_SHOTS;
const busySeconds = Number(process.env.PARRY_BUSY_SECONDS || "10");

// The stand-in advert network in the page, as on the desktop: the store's video pays
// 50 gold, kept across a reload, and the death panel's video brings the run back
// with the pause overlay open (PauseMenu2). Each request carries the consent panel's
// answer (the earlier tap refused personalised adverts). Starts at the menu, right
// after a (re)load, while the menu's first request waits for its answer.
async function advertsInThePage({page, consoleCommand, state, stored, until, tap, load}) {
    const answer = async (what) => {
        const reply = (await consoleCommand("ad " + what)).trim();
        assert.equal(reply, `{"ad":"${what}"}`, `the network takes "ad ${what}"`);
    };
    const videoReady = async () => {
        await until("state advertPending == true", 5000);
        await answer("fill");
        const now = await state();
        assert.equal(now.advertLoaded, true, "a filled request leaves a video loaded");
        assert.equal(now.advertNonPersonalised, true, "the request carried the consent panel's answer");
    };
    const watchToTheReward = async () => {
        await until("state advertShowing == true", 5000);
        await until("button AdvertClose tappable", 5000);
        await answer("reward");
        await until(`text AdvertCountdown == "Reward earned!"`, 5000);
        await tap("AdvertClose");
        await until("state advertShowing == false", 5000);
    };

    await videoReady();
    const gold = (await state()).gold;
    await tap("ItemStore");
    await tap("ViewPurchaseables");
    await tap("BuyCharacter_WithAchievement");
    await until("state advertShowing == true", 5000);
    await page.waitForTimeout(300);
    await page.screenshot({path: path.join(shots, "advert.png")});
    await watchToTheReward();
    await until(`state gold == ${gold + 50}`, 5000);
    await until(`text StoreGoldText == "${gold + 50}"`, 5000);
    const paid = await stored("gold");
    assert.equal(paid.value, gold + 50, "the store's video pays 50 gold");
    assert.equal(paid.saved, true);
    await page.reload();
    await load();
    assert.equal((await state()).gold, gold + 50, "the video's gold survives a reload");
    console.log(`the store's video paid 50 gold: ${gold} to ${gold + 50}, kept across a reload`);

    await videoReady();
    await tap("SelectScreen");
    await until("state scene == 1");
    await until("state playerAlive == false", 60000);
    await tap("Display_Reward_Video_Continue");
    await watchToTheReward();
    await until("button closePauseMenu tappable", 5000);
    const back = await state();
    assert.equal(back.gamePaused, true, "the continue video opens the pause overlay");
    assert.equal(back.timeScale, 0, "time stays stopped until RESUME");
    assert.equal(back.health, 1, "the player is back with one point");
    console.log("the continue video brought the run back with the pause overlay open");
}

// The frames' times and the sounds' making, from the page's log (window.parryFrameLog):
// the worst frames of the first 30 s after the first frame (the menu before the first
// tap included), the menu's frames and the run's, the busy field's since `busyFrom`,
// and where each sound was made: between which frames, or inside one. A start to
// start that spans one of the test's `screenshots` (the page's clock from and to) is
// said apart. Figures only: speed is judged from them, not asserted.
function reportFrames(logged, firstFrame, busyFrom, busySeconds, screenshots) {
    const first = logged.frames - logged.log.length + 1;  // the number of the log's first frame
    const frames = logged.log.map(([start, ms, inRun], at) => {
        const previous = at > 0 ? logged.log[at - 1][0] : NaN;
        const shot = screenshots.some(([from, to]) => from < start && to > previous);
        return {number: first + at, start, ms, inRun, interval: start - previous, shot};
    });
    const seconds = (time) => `${((time - firstFrame) / 1000).toFixed(2)} s`;
    const spread = (values) => {
        const sorted = values.filter((value) => !Number.isNaN(value)).sort((a, b) => a - b);
        if (sorted.length === 0) return "none";
        const at = (share) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * share))].toFixed(2);
        return `median ${at(0.5)} ms, 95th ${at(0.95)} ms, worst ${sorted[sorted.length - 1].toFixed(2)} ms`;
    };
    const times = (label, chosen) => console.log(
        `${label} (${chosen.length} frames): ran ${spread(chosen.map((frame) => frame.ms))}; ` +
        `start to start ${spread(chosen.map((frame) => frame.interval))}`);
    const worst = (chosen, of) => chosen.reduce((most, frame) => (of(frame) > of(most) ? frame : most), chosen[0]);
    const where = (frame) => `frame ${frame.number} at ${seconds(frame.start)}, ${frame.inRun ? "run" : "menu"}`;

    if (first !== 1) console.log(`(the log keeps the last ${logged.log.length} of ${logged.frames} frames)`);
    const early = frames.filter((frame) => frame.start - firstFrame < 30000);
    const timed = early.filter((frame) => !Number.isNaN(frame.interval));
    if (timed.length > 0) {
        const slowest = early.slice().sort((a, b) => b.ms - a.ms).slice(0, 3);
        const longest = worst(timed, (frame) => frame.interval);
        const unheld = timed.filter((frame) => !frame.shot);
        const longestUnheld = unheld.length > 0 ? worst(unheld, (frame) => frame.interval) : undefined;
        console.log(`the first 30 s after the first frame (${early.length} frames): the slowest ran ` +
                    slowest.map((frame) => `${frame.ms.toFixed(2)} ms (${where(frame)})`).join(", ") +
                    `; the longest start to start ${longest.interval.toFixed(2)} ms (to ${where(longest)}` +
                    `${longest.shot ? ", held by a screenshot" : ""})` +
                    (longest.shot && longestUnheld !== undefined
                         ? `, ${longestUnheld.interval.toFixed(2)} ms without the test's screenshots ` +
                           `(to ${where(longestUnheld)})`
                         : ""));
    }
    times("menu", frames.filter((frame) => !frame.inRun));
    times("run", frames.filter((frame) => frame.inRun));
    times(`the busy field, ${busySeconds} s of the built-in player`, frames.filter((frame) => frame.start >= busyFrom));

    const made = (where) => logged.sounds.filter((sound) => sound.in === where).length;
    const longestMaking = Math.max(0, ...logged.sounds.map((sound) => sound.milliseconds));
    console.log(`sounds: ${logged.sounds.length} made, ${made("idle")} in idle time, ${made("tap")} on the first tap, ` +
                `${made("frame")} inside a frame; the longest took ${longestMaking.toFixed(2)} ms`);
    for (const sound of logged.sounds) {
        const before = frames.filter((frame) => frame.start <= sound.start).pop();
        const after = frames.find((frame) => frame.start > sound.start);
        let place;
        if (before !== undefined && sound.start < before.start + before.ms) {
            place = `inside frame ${before.number}`;
        } else {
            place = before !== undefined ? `${(sound.start - before.start - before.ms).toFixed(1)} ms after frame ` +
                                           `${before.number} ended` : "before the logged frames";
            if (after !== undefined) {
                place += `, ${(after.start - sound.start - sound.milliseconds).toFixed(1)} ms before frame ` +
                         `${after.number} began`;
            }
        }
        const how = {idle: "in idle time", tap: "on the first tap", frame: "when first played"}[sound.in];
        console.log(`  ${sound.name}: ${sound.milliseconds.toFixed(2)} ms ${how} at ${seconds(sound.start)}, ${place}`);
    }
}

const problems = [];
const launchOptions = {
    executablePath: process.env.PARRY_CHROMIUM,
    headless: true,
    // Root in a container has no sandbox to give the renderer.
    args: ["--no-sandbox", "--disable-gpu"],
};
const browser = await chromium.launch(launchOptions);
let failed = false;
try {
    const phoneScreen = {
        viewport: {width: 390, height: 844},
        deviceScaleFactor: Number(process.env.PARRY_PIXEL_RATIO || "3"),
        isMobile: true,
        hasTouch: true,
    };
    const context = await browser.newContext(phoneScreen);
    // A first visit that has been through the training scenes already (PLAY opens the
    // run itself) with some gold. Kept as it is on a reload.
    await context.addInitScript(() => {
        if (localStorage.getItem("parry-pirate/tutorialComplete") === null) {
            localStorage.setItem("parry-pirate/tutorialComplete", "1");
            localStorage.setItem("parry-pirate/gold", "37");
            // A damaged entry counts as never saved, and stops nothing.
            localStorage.setItem("parry-pirate/highscore", "12 pieces of eight");
        }
    });
    // Every address off this machine (the remote text, the links) gets this answer.
    const news = "Ahoy from the test";
    await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
        route.fulfill({status: 200, contentType: "text/plain", body: news,
                       headers: {"Access-Control-Allow-Origin": "*"}}));
    const page = await context.newPage();
    page.on("console", (message) => {
        if (message.type() === "error") problems.push("console error: " + message.text());
    });
    page.on("pageerror", (error) => problems.push("page error: " + error.message));
    page.on("requestfailed", (request) => problems.push("request failed: " + request.url()));

    const consoleCommand = (line) => page.evaluate((command) => window.parryConsole(command), line);
    const state = async () => {
        const reply = await consoleCommand("state");
        return JSON.parse(reply.trim().split("\n").pop());
    };
    const stored = async (key) => JSON.parse((await consoleCommand("stored " + key)).trim());
    // Waits, while the page plays on, until the console's condition holds.
    const until = (condition, timeout = 15000) =>
        page.waitForFunction((line) => !window.parryConsole("expect " + line).includes("\"error\""), condition,
                             {timeout, polling: 16});
    const tap = async (name) => {
        await until(`button ${name} tappable`);
        const at = await page.evaluate((control) => window.parryCentreOf(control), name);
        assert.ok(at.x !== undefined, `${name} is on the page`);
        await page.touchscreen.tap(at.x, at.y);
    };
    // A screenshot holds the page's next frame back while the browser takes it: the
    // page's clock around each one taken while the frames are logged, so that the
    // frames' report can tell those waits from the game's own.
    const screenshotTimes = [];
    const shoot = async (name) => {
        const from = await page.evaluate(() => performance.now());
        await page.screenshot({path: path.join(shots, name)});
        screenshotTimes.push([from, await page.evaluate(() => performance.now())]);
    };
    const load = async () => {
        await page.waitForFunction(() => window.parryFirstFrameMs !== undefined && window.parryConsole !== undefined,
                                   null, {timeout: 30000});
        return page.evaluate(() => window.parryFirstFrameMs);
    };

    await page.goto(page_address);
    const firstFrame = await load();
    console.log(`first frame ${firstFrame.toFixed(0)} ms after the page was asked for`);
    const start = await state();
    assert.equal(start.gold, 37, "the stored gold is read at the start");
    assert.equal(start.highScore, 0, "a damaged entry reads as never saved");

    // The consent panel comes first; a finger answers it.
    await until("button GiveConsent0 tappable");
    await page.waitForTimeout(500);  // the panel's entrance settles
    await shoot("consent.png");
    await tap("GiveConsent0");
    // That first tap lets the page's sound start.
    await page.waitForFunction(() => Module.parryAudio.context !== null && Module.parryAudio.context.state === "running",
                               null, {timeout: 5000});
    await until("state consentAsked == 1");
    await until("button SelectScreen tappable");
    await page.waitForTimeout(800);
    await shoot("menu.png");
    const phoneTest = {page, context, shots, until, tap, load, state, consoleCommand};
    await phone.checkInstallable(chromium, launchOptions, phoneScreen, page_address);

    // The player's settings in the page: a slider, a switch and a key of the page's
    // keyboard, kept in the page's storage (checked again after the reload below).
    await tap("OpenSettings");
    await tap("MusicVolumeDown");
    await tap("LargerTextToggle");
    await tap("OpenKeys");
    await tap("ChooseAttackKey");
    await until("state choosingKey == true");
    await page.keyboard.press("q");
    await until("state attackKey == Q");
    await tap("CloseKeys");
    await tap("CloseSettings");
    const chosen = await state();
    assert.equal(chosen.musicVolume, 90, "the music slider moved a step");
    assert.equal(chosen.largerText, true, "larger text is on");
    console.log("options: music 90 %, larger text, Q attacks");

    // The credits show the remote text, and their links open in a new tab.
    await tap("Credits");
    await until(`text CreditsNews == "${news}"`);
    const [opened] = await Promise.all([context.waitForEvent("page"), tap("PartnerPolicy")]);
    await opened.waitForLoadState();
    assert.match(opened.url(), /^https?:\/\//, "the link opens a web address");
    assert.equal(await opened.evaluate(() => window.opener), null, "the new tab has no hold on the game");
    await opened.close();
    await tap("BackToMenu");

    // PLAY leads into a run.
    await tap("SelectScreen");
    await until("state scene == 1");
    await until("button AttackButton tappable");

    // The first skeleton within the blade's reach falls to a tap on ATTACK.
    const before = await state();
    await until("tagged Enemy x < -0.3", 20000);
    await tap("AttackButton");
    await until(`state totalskeletonkilled == ${before.totalskeletonkilled + 1}`, 5000);
    await page.waitForTimeout(300);
    await shoot("run.png");

    // A busy field: the built-in player fights on while the run grows; then the frames
    // since the page opened are timed, the menu's and the run's, and the making of
    // each sound placed among them.
    const busyFrom = await page.evaluate(() => performance.now());
    await page.evaluate(() => window.parryAutoplay(1.0));
    await page.waitForTimeout(busySeconds * 1000);
    reportFrames(await page.evaluate(() => window.parryFrameLog()), firstFrame, busyFrom, busySeconds, screenshotTimes);
    console.log("the field then: " + (await consoleCommand("state")).trim().slice(0, 400));
    await page.screenshot({path: path.join(shots, "busy.png")});

    // The phone's habits, with the built-in player keeping the run going.
    await phone.checkBuzz(phoneTest);
    await phone.checkPauseOnLeave(phoneTest, "pause-on-leave.png");
    await phone.checkGestures(phoneTest);
    await phone.checkTwoFingers(phoneTest);

    // The built-in player would go on earning gold between reading the storage and the
    // reload: the run is paused first, so what is read is what the reload must find.
    const fighting = await state();
    if (fighting.scene === 1 && !fighting.gamePaused) {
        await consoleCommand("key Escape");
        await until("state gamePaused == true", 5000);
    }
    const gold = await stored("gold");
    const kills = await stored("totalskeletonkilled");
    assert.ok(kills.value >= 1, "the kill is stored");
    assert.ok(gold.value >= 37, "the gold is stored");
    assert.equal(gold.saved, true);
    assert.equal(kills.saved, true);

    // A reload reads the page's storage back.
    await page.reload();
    await load();
    const again = await state();
    assert.equal(again.totalskeletonkilled, kills.value, "the kill total survives a reload");
    assert.equal(again.gold, gold.value, "the gold survives a reload");
    assert.equal(again.consentAsked, 1, "the consent answer survives a reload");
    assert.equal(again.musicVolume, 90, "the music volume survives a reload");
    assert.equal(again.largerText, true, "larger text survives a reload");
    assert.equal(again.attackKey, "Q", "the chosen key survives a reload");
    console.log(`after the reload: ${again.gold} gold, ${again.totalskeletonkilled} skeletons killed`);

    await advertsInThePage({page, consoleCommand, state, stored, until, tap, load});
    assert.deepEqual(problems, [], "the page reported no errors");

    // Back to the menu from the run the adverts left paused.
    await tap("BackToMainMenu");
    await until("button SelectScreen tappable");
    // PLAY on the field, OPTIONS at the safe area's top right corner.
    await phone.checkSafeArea(phoneTest, ["SelectScreen", "OpenSettings"]);
    // Installed and offline: a start without the network, then a new build deployed.
    await phone.checkOffline(phoneTest);
    await phone.checkNewBuild(phoneTest, process.env.PARRY_SITE);
    await checkRuns(browser, phoneScreen, page_address, shots);
    await phone.checkStorageRefused(browser, phoneScreen, page_address);
    await phone.shootAtSize(browser, phoneScreen, page_address, shots, 412, 915);
    assert.deepEqual(problems, [], "the page reported no errors");
} catch (error) {
    failed = true;
    for (const open of browser.contexts().flatMap((context) => context.pages())) {
        await open.screenshot({path: path.join(shots, "failed.png")}).catch(() => {});
        const ui = await open.evaluate(() => window.parryConsole && window.parryConsole("ui")).catch(() => "");
        console.error("the page's controls at the failure: " + ui);
    }
    console.error("browser test: FAILED: " + (error.stack || error));
    for (const problem of problems) console.error("  " + problem);
} finally {
    await browser.close();
}
if (failed) process.exit(1);
console.log("browser test: passed");
