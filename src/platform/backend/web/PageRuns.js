// The page half of the runs (PageRuns.cpp calls these): SHARE's download, and the
// recordings the player opens, picked with OPEN A RUN (a file input behind a button
// on the menu) or dropped anywhere on the page. A file is judged by its size before
// a byte of it is read; its bytes then go to the game as they are, which checks them.
mergeInto(LibraryManager.library, {
    ParryRunsStart: function (mostBytes) {
        const open = function (file) {
            if (file === undefined || file === null) return;
            if (Module.ccall("parry_run_fits", "number", ["string", "number"], [file.name, file.size]) === 0) return;
            file.arrayBuffer().then(function (buffer) {
                const bytes = new Uint8Array(buffer);
                // Read while the size was judged; a file changed meanwhile is judged again.
                if (bytes.length > mostBytes &&
                    Module.ccall("parry_run_fits", "number", ["string", "number"], [file.name, bytes.length]) === 0) {
                    return;
                }
                const copy = _malloc(Math.max(bytes.length, 1));
                HEAPU8.set(bytes, copy);
                Module.ccall("parry_run_open", null, ["string", "number", "number"], [file.name, copy, bytes.length]);
                _free(copy);
            }).catch(function (error) {
                console.warn("the run could not be read: " + error);
            });
        };
        const picker = document.getElementById("run-file");
        const opener = document.getElementById("open-run");
        if (picker !== null && opener !== null) {
            opener.addEventListener("click", function () {
                // The game's keys (Space, Enter among them) stay the game's, not the button's.
                opener.blur();
                picker.click();
            });
            picker.addEventListener("change", function () {
                open(picker.files[0]);
                // The same file picked again is a new opening.
                picker.value = "";
            });
        }
        document.addEventListener("dragover", function (event) { event.preventDefault(); });
        document.addEventListener("drop", function (event) {
            event.preventDefault();
            if (event.dataTransfer !== null && event.dataTransfer.files.length > 0) open(event.dataTransfer.files[0]);
        });
        // For the tests: the page's own way in, as a picked file takes it.
        window.parryOpenRun = function (name, text) { open(new File([text], name)); };
        window.parryRuns = function () {
            return JSON.parse(Module.ccall("parry_runs_report", "string", [], []));
        };
    },

    // SHARE: the run's recording as a download of that name.
    ParryRunsDownload: function (name, text, length) {
        const bytes = HEAPU8.slice(text, text + length);
        const blob = new Blob([bytes], {type: "application/x-parry-pirate-recording"});
        const link = document.createElement("a");
        link.href = URL.createObjectURL(blob);
        link.download = UTF8ToString(name);
        link.hidden = true;
        document.body.appendChild(link);
        link.click();
        link.remove();
        // The browser has taken the file by then.
        setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    },

    ParryRunsShowOpener: function (shown) {
        const opener = document.getElementById("open-run");
        if (opener !== null) opener.hidden = shown === 0;
    },
});
