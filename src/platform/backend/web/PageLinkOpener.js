// The link opener's half in the page (PageLinkOpener.cpp calls it).
mergeInto(LibraryManager.library, {
    // A new tab that cannot reach back into the game's (no opener, no referrer).
    ParryOpenInNewTab: function (address) {
        window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
    },
});
