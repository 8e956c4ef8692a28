// The page's service worker: on the first visit it keeps every file of the page in a cache named
// after the build, and from then on serves them from there, so the game starts with no network
// and a reload downloads nothing. A new build has a new version: its worker fills a new cache and
// removes the old ones once it takes over.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
// Kept once a page downloads them, not at install: the 2 x twins, which a 1 x screen never needs.
const KEPT_WHEN_FETCHED = @LATER@;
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

const keptWhenFetched = (url) => KEPT_WHEN_FETCHED.includes(new URL(url).pathname.split('/').pop());

// The page's own files come from the cache (the address's query, the page's mode, does not
// matter); anything else, and a file the cache lacks, from the network as usual. A file kept when
// fetched goes into the cache whole (a cut-short body is not kept).
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }).then((hit) => {
    if (hit || !keptWhenFetched(request.url)) return hit || fetch(request);
    return fetch(request).then((response) => {
      if (response.ok) event.waitUntil(cache.put(request.url, response.clone()).catch(() => {}));
      return response;
    });
  })));
});

// On a first visit the page downloads before this worker runs, so it hands over what it got of a
// file kept when fetched; the bytes are kept only when they are this build's, as its asset list
// (velmora.data.json) says: the same size and digest.
self.addEventListener('message', (event) => {
  const { keep, blob } = event.data || {};
  if (!KEPT_WHEN_FETCHED.includes(keep) || !(blob instanceof Blob)) return;
  const url = new URL(keep, self.registration.scope).href;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    if (await cache.match(url)) return;
    const list = await cache.match(new URL('velmora.data.json', self.registration.scope).href);
    const pack = list && (await list.json()).packs.find((p) => p.file === keep);
    if (!pack || pack.size !== blob.size) return;
    const digest = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', await blob.arrayBuffer())))
                     .map((b) => b.toString(16).padStart(2, '0')).join('').slice(0, 16);
    if (pack.sha256 !== digest) return;
    await cache.put(url, new Response(blob, { headers: { 'Content-Type': 'application/octet-stream' } }));
  })().catch(() => {}));
});
