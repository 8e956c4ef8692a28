// The page's service worker: on the first visit it keeps every file of the page in a cache named
// after the build, and from then on serves them from there, so the game starts with no network
// and a reload downloads nothing. A new build has a new version: its worker fills a new cache and
// removes the old ones once it takes over.
'use strict';
const VERSION = '@VERSION@';
// Downloaded by the worker as it installs, each with its digest (the first 16 hex digits of its
// SHA-256). The page at the scope's root is index.html.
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
  if (!pack || pack.size !== blob.size || pack.sha256 !== (await digestOf(blob))) return false;
  await cache.put(address(name), new Response(blob, { headers: { 'Content-Type': 'application/octet-stream' } }));
  return true;
}

async function digestOf(blob) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await blob.arrayBuffer()));
  return Array.from(digest).map((b) => b.toString(16).padStart(2, '0')).join('').slice(0, 16);
}

// The worker's downloads ask with the server's validators first: a first visit's page has just
// downloaded the same files, so the browser's HTTP cache has them and a 304 carries no body. What
// comes back is kept only when it is this build's: a file the HTTP cache had from another build
// (a server that said unchanged about a changed file, or has no validators) is asked for again
// past that cache. `take` says whether the response is this build's. Resolves with it, or null.
async function askChecked(name, take) {
  for (const mode of ['no-cache', 'reload']) {
    const response = await fetch(new Request(address(name), { cache: mode }));
    if (!response.ok) throw new Error(`${name}: the server answered ${response.status}`);
    if (await take(response.clone())) return response;
  }
  return null;
}

// One of the page's files, this build's, at its own address or another (the scope's root).
async function pageFile(name, at = name) {
  const response = await askChecked(at, async (r) => (await digestOf(await r.blob())) === FILES[name]);
  if (!response) throw new Error(`${at}: the server sends no file of this build there`);
  return response;
}

// The worker's own download of a pack. A private window's HTTP cache keeps nothing above about
// 6 MiB, so the 1 x pack sent uncompressed comes whole again there.
async function download(cache, name) {
  const kept = await askChecked(name, async (r) => keep(cache, name, await r.blob()));
  if (!kept) throw new Error(`${name} is not this build's`);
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
    // Every file is checked before any is kept, so the cache never holds half a build's page.
    // The root comes as index.html from any common server, downloaded once for both names; from a
    // server that sends something else there, only index.html plays offline.
    const cache = await caches.open(CACHE);
    const root = await pageFile('index.html', './').catch((e) => console.warn(`velmora: ${e.message}`));
    const names = Object.keys(FILES).filter((name) => !(root && name === 'index.html'));
    const responses = await Promise.all(names.map((name) => pageFile(name)));
    if (root) {
      names.push('index.html', './');
      responses.push(root.clone(), root);
    }
    await Promise.all(names.map((name, i) => cache.put(address(name), responses[i])));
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
