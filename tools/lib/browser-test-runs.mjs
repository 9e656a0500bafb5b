// The browser test's runs (tools/lib/browser-test.mjs calls it): a run ended in the
// page is SHAREd as a download whose recording the desktop game plays back to the
// same score, WATCH LAST RUN shows it in the page, a recording made by the desktop
// game picked with OPEN A RUN plays in the page to the desktop's score, a damaged one
// dropped on the page and one too large are refused on "THIS RUN CANNOT BE PLAYED",
// and none of it changes the page's saved progress. A context of its own, so that
// its progress is its own.
//
// Environment: PARRY_GAME (the desktop game, which checks the recordings).
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const game = process.env.PARRY_GAME;

// The desktop game's replay of a recording: its result line, parsed.
function desktopReplay(file) {
    const output = execFileSync(game, ["--headless", "--replay", file], {encoding: "utf8", timeout: 60000});
    return JSON.parse(output.trim().split("\n").pop()).replay;
}

// Everything the page keeps in its storage.
const savedProgress = (page) => page.evaluate(() => {
    const entries = {};
    for (let index = 0; index < localStorage.length; ++index) {
        const name = localStorage.key(index);
        entries[name] = localStorage.getItem(name);
    }
    return entries;
});

export async function checkRuns(browser, contextOptions, address, shots) {
    const started = Date.now();
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "parry-runs-"));
    const context = await browser.newContext({...contextOptions, acceptDownloads: true});
    await context.addInitScript(() => {
        if (localStorage.getItem("parry-pirate/tutorialComplete") === null) {
            localStorage.setItem("parry-pirate/tutorialComplete", "1");
            localStorage.setItem("parry-pirate/consentAsked", "1");
        }
    });
    try {
        const page = await context.newPage();
        const problems = [];
        page.on("pageerror", (error) => problems.push("page error: " + error.message));
        const consoleCommand = (line) => page.evaluate((command) => window.parryConsole(command), line);
        const state = async () => JSON.parse((await consoleCommand("state")).trim().split("\n").pop());
        const runs = () => page.evaluate(() => window.parryRuns());
        const until = (condition, timeout = 15000) =>
            page.waitForFunction((line) => !window.parryConsole("expect " + line).includes("\"error\""), condition,
                                 {timeout, polling: 16}).catch((error) => {
                throw new Error(`waited ${timeout} ms for ${condition}: ${error.message.split("\n")[0]}`);
            });
        const untilRuns = (what, check, timeout = 15000, argument = null) =>
            page.waitForFunction(check, argument, {timeout, polling: 16}).catch((error) => {
                throw new Error(`waited ${timeout} ms for ${what}: ${error.message.split("\n")[0]}`);
            });
        const tap = async (name) => {
            await until(`button ${name} tappable`);
            const at = await page.evaluate((control) => window.parryCentreOf(control), name);
            await page.touchscreen.tap(at.x, at.y);
        };
        await page.goto(address);
        await page.waitForFunction(() => window.parryRuns !== undefined && window.parryConsole !== undefined, null,
                                   {timeout: 30000});

        // A short run the built-in player loses, ended without a continue.
        await tap("SelectScreen");
        await until("state scene == 1");
        await page.evaluate(() => window.parryAutoplay(0.0));
        await until("state playerAlive == false", 60000);
        await tap("DoNotContinue");
        await until("button ShareLastRun tappable");
        const ended = await state();

        // SHARE: a download named as the desktop names a shared run, said on the panel.
        const [download] = await Promise.all([page.waitForEvent("download", {timeout: 10000}), tap("ShareLastRun")]);
        const name = download.suggestedFilename();
        assert.match(name, new RegExp(`^parry-pirate-\\d{4}-\\d{2}-\\d{2}-score-${ended.score}-v[0-9.]+\\.rec$`), name);
        const shared = path.join(folder, name);
        await download.saveAs(shared);
        // The note is one text of two lines: the console's list of texts writes it escaped.
        await untilRuns("the note of the download", (note) => window.parryConsole("ui").includes(note), 5000,
                        JSON.stringify("Downloaded as\n" + name).slice(1, -1));
        await page.waitForTimeout(300);
        await page.screenshot({path: path.join(shots, "share.png")});
        const played = desktopReplay(shared);
        assert.equal(played.matched, true, "the desktop plays the page's run as it went: " + JSON.stringify(played));
        assert.equal(played.score, ended.score, "the desktop's replay ends on the page's score");
        console.log(`SHARE downloaded ${name} (${fs.statSync(shared).size} bytes); the desktop plays it back: ` +
                    `score ${played.score}, kills ${played.kills}, matched`);

        // WATCH LAST RUN shows it in the page until Escape, then the end panel is back.
        await tap("WatchLastRun");
        await until("state replayShowing == true", 5000);
        await page.waitForTimeout(500);
        await consoleCommand("key Escape");
        await until("state replayShowing == false", 5000);
        await until("button ShareLastRun tappable", 5000);
        assert.equal(JSON.parse((await runs()).lastResult).replay.stopped, true, "Escape stopped the replay");

        // On the menu, OPEN A RUN.
        await tap("BackToMainMenu");
        await until("button SelectScreen tappable");

        await untilRuns("OPEN A RUN on the menu", () => !document.getElementById("open-run").hidden, 5000);
        await page.waitForTimeout(500);
        await page.screenshot({path: path.join(shots, "menu-open-run.png")});
        const before = await savedProgress(page);

        // A run made by the desktop game, picked with OPEN A RUN, plays to the desktop's
        // score (short: ten seconds of a run).
        const made = path.join(folder, "desktop.rec");
        execFileSync(game, ["--headless", "--seed", "7", "--scene", "1", "--set", "consentAsked=1",
                            "--autoplay=fair", "--frames", "600", "--data-dir", path.join(folder, "data"),
                            "--record", made], {timeout: 60000});
        const expected = desktopReplay(made);
        const [chooser] = await Promise.all([page.waitForEvent("filechooser", {timeout: 5000}),
                                             page.tap("#open-run")]);
        await chooser.setFiles(made);
        await until("state replayShowing == true", 5000);
        await untilRuns("the opener to step aside", () => document.getElementById("open-run").hidden, 5000);
        await page.waitForTimeout(3000);
        await page.screenshot({path: path.join(shots, "opened-run.png")});
        await until("state replayShowing == false", 30000);
        const watched = JSON.parse((await runs()).lastResult).replay;
        assert.equal(watched.matched, true, "the desktop's run plays in the page as it went: " + JSON.stringify(watched));
        assert.equal(watched.score, expected.score, "the page's replay ends on the desktop's score");
        assert.equal(watched.kills, expected.kills);
        console.log(`a desktop run picked with OPEN A RUN played in the page: score ${watched.score}, ` +
                    `kills ${watched.kills}, matched, as the desktop plays it`);

        // Refused: another version's (dropped on the page), a truncated one, one too large.
        const text = fs.readFileSync(made, "utf8");
        const drop = (fileName, contents) => page.evaluate(([dropped, body]) => {
            const transfer = new DataTransfer();
            transfer.items.add(new File([body], dropped));
            document.dispatchEvent(new DragEvent("drop", {dataTransfer: transfer, bubbles: true, cancelable: true}));
        }, [fileName, contents]);
        const refusals = [
            ["foreign.rec", () => drop("foreign.rec", text.replace(/^version .*$/m, "version 0.0.1")),
             "it was recorded by version 0.0.1 of the game"],
            ["cut.rec", () => drop("cut.rec", text.slice(0, text.lastIndexOf("end "))), "the file is truncated"],
            ["huge.rec", () => page.evaluate(() => window.parryOpenRun("huge.rec", "#".repeat(2 * 1024 * 1024 + 1))),
             "larger than the 2 MB a recording may take"],
        ];
        for (const [fileName, open, reason] of refusals) {
            await open();
            await untilRuns(`the refusal of ${fileName}`, () => window.parryRuns().refusalShowing, 5000);
            const refused = await runs();
            assert.ok(refused.refusal.includes(`"${fileName}" cannot be played`), refused.refusal);
            assert.ok(refused.refusal.includes(reason), refused.refusal);
            assert.equal(refused.replayShowing, false);
            if (fileName === "foreign.rec") {
                await page.waitForTimeout(300);
                await page.screenshot({path: path.join(shots, "refused-run.png")});
            }
            await page.touchscreen.tap(195, 422);
            await untilRuns("the refusal to go", () => !window.parryRuns().refusalShowing, 5000);
        }
        await until("button SelectScreen tappable");
        console.log("refused on THIS RUN CANNOT BE PLAYED: another version's, a truncated one, one over 2 MB");

        assert.deepEqual(await savedProgress(page), before, "the opened runs left the saved progress as it was");
        assert.deepEqual(problems, [], "the page reported no errors");
        console.log(`the page's saved progress (${Object.keys(before).length} entries) unchanged by the opened runs; ` +
                    `the runs' checks took ${((Date.now() - started) / 1000).toFixed(1)} s`);
    } finally {
        await context.close();
        fs.rmSync(folder, {recursive: true, force: true});
    }
}
