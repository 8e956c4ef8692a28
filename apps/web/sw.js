// The page's service worker: on the first visit it keeps every file of the page in a cache named
// after the build, and from then on serves them from there, so the game starts with no network
// and a reload downloads nothing. A new build has a new version: its worker fills a new cache and
// removes the old ones once it takes over.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'velmora-' + VERSION;

self.addEventListener('install', (event) => {
  // Each file is asked for afresh, past the browser's HTTP cache, so the cache holds this build.
  event.waitUntil(caches.open(CACHE)
                    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
                    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('velmora-') && k !== CACHE)
                                                  .map((k) => caches.delete(k))))
                    .then(() => self.clients.claim()));
});

// The page's own files come from the cache (the address's query, the page's mode, does not
// matter); anything else, and a file the cache lacks, from the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
                      .then((cache) => cache.match(request, { ignoreSearch: true }))
                      .then((hit) => hit || fetch(request)));
});
