// The saved progress's half in the page (PageStore.cpp calls these): entries in the
// page's localStorage, and the page's word to the player when it refuses them.
mergeInto(LibraryManager.library, {
    // Asks the browser to keep the page's storage when space runs short (it may say
    // no, and then keeps it as any site's); the answer is Module.parryStorePersisted.
    ParryStoreStart: function () {
        Module.parryStorePersisted = null;
        if (navigator.storage === undefined || navigator.storage.persist === undefined) return;
        navigator.storage.persist().then(function (granted) {
            Module.parryStorePersisted = granted;
        }).catch(function () {
            Module.parryStorePersisted = false;
        });
    },

    // Every saved entry as "key=value" lines (keys without the prefix); the caller
    // frees it.
    ParryStoreRead: function (prefixText) {
        const prefix = UTF8ToString(prefixText);
        let lines = "";
        try {
            for (let index = 0; index < localStorage.length; ++index) {
                const name = localStorage.key(index);
                if (name !== null && name.startsWith(prefix)) {
                    lines += name.substring(prefix.length) + "=" + localStorage.getItem(name) + "\n";
                }
            }
        } catch (error) {
            console.warn("the page's storage cannot be read: " + error);
        }
        const size = lengthBytesUTF8(lines) + 1;
        const text = _malloc(size);
        stringToUTF8(lines, text, size);
        return text;
    },

    // 1 when the page kept the value, 0 when it refused it.
    ParryStoreWrite: function (name, value) {
        try {
            localStorage.setItem(UTF8ToString(name), String(value));
            return 1;
        } catch (error) {
            console.warn("the page's storage refused a value: " + error);
            return 0;
        }
    },

    // Tells the player, over the game and without stopping it, that progress is not
    // being saved: a line at the top of the page that fades after a few seconds.
    ParryStoreSayRefused: function (message) {
        const notice = document.getElementById("notice");
        if (notice === null) return;
        notice.textContent = UTF8ToString(message);
        notice.hidden = false;
        notice.classList.add("shown");
        setTimeout(function () { notice.classList.remove("shown"); }, 6000);
    },
});
