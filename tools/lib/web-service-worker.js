// The page's service worker (tools/web writes it into the build as
// service-worker.js, with the build's own name in place of PARRY_BUILD): it keeps
// every file of one build in a cache named after that build, answers the page from
// there, so the game starts without a network, and takes a new build when one is
// deployed. Saved progress is the page's storage, which no cache change touches.
const build = "PARRY_BUILD";
const cacheName = "parry-pirate-" + build;
const cachePrefix = "parry-pirate-";
// The build's files, relative to this script. "./" is the page as an installed
// game opens it.
const files = [
    "./", "index.html", "parry-pirate.js", "parry-pirate.wasm", "manifest.json",
    "icon-192.png", "icon-512.png", "icon-maskable-512.png",
];

self.addEventListener("install", (event) => {
    // Each file from the server itself, not from the browser's HTTP cache, so that one
    // cache never mixes two builds.
    event.waitUntil(caches.open(cacheName)
        .then((cache) => cache.addAll(files.map((file) => new Request(file, {cache: "reload"}))))
        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    // The builds before this one go; the next start of the page is this build.
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names
            .filter((name) => name.startsWith(cachePrefix) && name !== cacheName)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
    // The build's files from its cache; anything else (or a file the cache lost) from
    // the network as usual.
    event.respondWith(caches.open(cacheName)
        .then((cache) => cache.match(request, {ignoreSearch: request.mode === "navigate"}))
        .then((kept) => kept || fetch(request)));
});
