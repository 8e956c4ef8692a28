// The page's service worker: on the first visit it keeps every file of the page in a cache named
// after the build, and from then on serves them from there, so the game starts with no network
// and a reload downloads nothing. A new build has a new version: its worker fills a new cache and
// removes the old ones once it takes over.
'use strict';
const VERSION = '@VERSION@';
// Downloaded by the worker as it installs.
const FILES = @FILES@;
// Kept as it installs too, but downloaded by it only when nobody else does: the 1 x pack, which a
// first visit's page is downloading already and hands over, and an unchanged pack of an older
// build, which is taken from that build's cache.
const HANDED_OVER = @HANDED_OVER@;
// Kept once a page downloads them, not at install: the 2 x twins, which a 1 x screen never needs.
const KEPT_WHEN_FETCHED = @LATER@;
const PACKS = [...HANDED_OVER, ...KEPT_WHEN_FETCHED];
const CACHE = 'velmora-' + VERSION;

const address = (name) => new URL(name, self.registration.scope).href;
const packName = (url) => PACKS.find((name) => name === new URL(url).pathname.split('/').pop());
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A pack's bytes are kept only when they are this build's, as its asset list (velmora.data.json)
// says: the same size and digest. A cut-short or another build's download never is. Resolves
// with whether the cache holds the pack now.
async function keep(cache, name, blob) {
  if (await cache.match(address(name))) return true;
  const list = await cache.match(address('velmora.data.json'));
  const pack = list && (await list.json()).packs.find((p) => p.file === name);
  if (!pack || pack.size !== blob.size) return false;
  const digest = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', await blob.arrayBuffer())))
                   .map((b) => b.toString(16).padStart(2, '0')).join('').slice(0, 16);
  if (pack.sha256 !== digest) return false;
  await cache.put(address(name), new Response(blob, { headers: { 'Content-Type': 'application/octet-stream' } }));
  return true;
}

// The worker's own download of a pack, past the browser's HTTP cache.
async function download(cache, name) {
  const response = await fetch(new Request(address(name), { cache: 'reload' }));
  if (!response.ok) throw new Error(`${name}: the server answered ${response.status}`);
  if (!(await keep(cache, name, await response.blob()))) throw new Error(`${name} is not this build's`);
}

// A pack a new build has not changed comes from the old build's cache, not from the network.
async function carryOver(cache, name) {
  for (const key of await caches.keys()) {
    if (!key.startsWith('velmora-') || key === CACHE) continue;
    const old = await (await caches.open(key)).match(address(name));
    if (old && (await keep(cache, name, await old.blob()))) return;
  }
}

// On a first visit the page started downloading the pack before this worker was there, and hands
// the bytes over once it has them (the 'message' handler keeps them). The worker waits while a
// page is open and downloads the pack itself once none is: one closed before its download ended.
// A page reloading is briefly gone, so only a second look without one counts.
async function handedOver(cache, name) {
  for (let pageless = 0; !(await cache.match(address(name)));) {
    const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
    pageless = pages.length ? 0 : pageless + 1;
    if (pageless >= 2) return download(cache, name);
    await pause(500);
  }
}

// Resolves once install has the page's files in the cache. A pack can be handed over before
// that, even before the install event, and its bytes are checked against the asset list among them.
let filesKept;
const filesInCache = new Promise((resolve) => { filesKept = resolve; });

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // Each file is asked for afresh, past the browser's HTTP cache, so the cache holds this build.
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
    filesKept();
    for (const name of PACKS) await carryOver(cache, name);
    // With an older build's worker in charge the pages are that build's: none downloads this one's.
    const pagesHandOver = !self.registration.active;
    for (const name of HANDED_OVER) {
      if (!(await cache.match(address(name)))) await (pagesHandOver ? handedOver(cache, name) : download(cache, name));
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('velmora-') && k !== CACHE)
                                                  .map((k) => caches.delete(k))))
                    .then(() => self.clients.claim()));
});

// The page's own files come from the cache (the address's query, the page's mode, does not
// matter); anything else, and a file the cache lacks, from the network as usual. A pack the cache
// lacks is kept once fetched whole and checked.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }).then((hit) => {
    const name = packName(request.url);
    if (hit || !name) return hit || fetch(request);
    return fetch(request).then((response) => {
      if (response.ok) event.waitUntil(response.clone().blob().then((blob) => keep(cache, name, blob)).catch(() => {}));
      return response;
    });
  })));
});

// A page hands over a pack it downloaded past the worker: its first visit's, or the twins' then.
self.addEventListener('message', (event) => {
  const { keep: name, blob } = event.data || {};
  if (!PACKS.includes(name) || !(blob instanceof Blob)) return;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    if (!(await cache.match(address('velmora.data.json')))) await filesInCache;
    await keep(cache, name, blob);
  })().catch(() => {}));
});
