// Measures the web page against its goals, in Debian's headless Chromium:
//   node bench/web_page.mjs [PAGE_DIR]      (default: build/web/page; run it under `taskset -c 0`
//                                            to hold the browser to one core)
// - size: the page's files but the packs (index.html, boot.js, velmora.js, velmora.wasm, sw.js,
//   the manifest and icons) compressed with gzip -9 and brotli, as a server would send them; the
//   asset packs apart (velmora.data for every screen, velmora-2x.data, the 2 x twins, for a screen
//   drawn at 2 x only);
// - first frame: from the start of the page's navigation to the first frame on the canvas, five
//   fresh loads from scripts/serve-web.mjs at 1 x and five at 2 x;
// - bytes on a reload: what the server sends when a visited page is loaded again, with the
//   service worker and with only the browser's HTTP cache, at 1 x and at 2 x;
// - frame rate: the built-in tour played through, the last second before each of its shots one
//   step an animation frame, with the browser's own frame timing (requestAnimationFrame) and the
//   page's work per frame; the slowest stretch is the heaviest scene;
// - the photo's longest frame: the most work one frame took, and the longest gap between two
//   animation frames, in the stretches of the tour where a photo is taken and shown.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from '../tests/web/node_modules/playwright-core/index.mjs';
import { serve } from '../scripts/serve-web.mjs';
import { chromiumArgs, findChromium } from '../tests/web/browser_tour.mjs';

const pageDir = process.argv[2] || 'build/web/page';
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function sizes() {
  let raw = 0, gzip = 0, brotli = 0;
  const page = ['index.html', 'boot.js', 'velmora.js', 'velmora.wasm', 'sw.js', 'manifest.webmanifest',
                'favicon.png', 'apple-touch-icon.png', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
  for (const name of page) {
    const bytes = fs.readFileSync(path.join(pageDir, name));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  const kb = (n) => (n / 1024).toFixed(0) + ' KiB';
  const packs = ['velmora.data', 'velmora-2x.data'].map((name) => {
    const bytes = fs.readFileSync(path.join(pageDir, name));
    return `${name} ${kb(bytes.length)}, gzip -9 ${kb(zlib.gzipSync(bytes, { level: 9 }).length)}`;
  });
  console.log(`size: the page but the packs ${kb(raw)}; gzip -9 ${kb(gzip)}, brotli ${kb(brotli)} ` +
              `(goal 2048 KiB compressed); the packs apart: ${packs.join('; ')}`);
}

// Bytes of response bodies the server sends, counted as they go out.
function countBytes(server) {
  const counter = { bytes: 0, requests: 0 };
  server.prependListener('request', (req, res) => {
    const end = res.end.bind(res);
    counter.requests++;
    res.end = (body, ...rest) => {
      if (body && req.method !== 'HEAD') counter.bytes += body.length;
      return end(body, ...rest);
    };
  });
  return counter;
}

async function reloadBytes(browser, origin, counter, serviceWorkers, deviceScaleFactor) {
  const context = await browser.newContext({ viewport: { width: 768, height: 1024 }, serviceWorkers, deviceScaleFactor });
  const page = await context.newPage();
  await page.goto(origin + '/');
  await page.evaluate(() => window.velmora.firstFrame);
  // The worker keeps the twins' pack once the page hands it over.
  if (serviceWorkers === 'allow') {
    await page.evaluate(async (twins) => {
      await navigator.serviceWorker.ready;
      while (twins && !await caches.match('velmora-2x.data')) await new Promise((resolve) => setTimeout(resolve, 100));
    }, deviceScaleFactor > 1);
  }
  await page.waitForTimeout(500);
  const before = { ...counter };
  await page.reload();
  await page.evaluate(() => window.velmora.firstFrame);
  await page.waitForTimeout(500);
  await context.close();
  return { bytes: counter.bytes - before.bytes, requests: counter.requests - before.requests };
}

async function main() {
  sizes();
  const server = await serve(pageDir);
  const counter = countBytes(server);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: chromiumArgs() });
  try {
    for (const scale of [1, 2]) {
      const firsts = [];
      for (let i = 0; i < 5; ++i) {
        const context = await browser.newContext({ viewport: { width: 768, height: 1024 }, deviceScaleFactor: scale,
                                                   serviceWorkers: 'block' });
        const page = await context.newPage();
        await page.goto(origin + '/');
        firsts.push(await page.evaluate(() => window.velmora.firstFrame));
        await context.close();
      }
      console.log(`first frame at ${scale} x: ${median(firsts).toFixed(0)} ms after the page is opened (median of ` +
                  `five: ${firsts.map((t) => t.toFixed(0)).join(', ')}; goal 1500 ms)`);
    }
    for (const scale of [1, 2]) {
      const withWorker = await reloadBytes(browser, origin, counter, 'allow', scale);
      const withCache = await reloadBytes(browser, origin, counter, 'block', scale);
      console.log(`bytes on a reload at ${scale} x: ${withWorker.bytes} in ${withWorker.requests} requests with the ` +
                  `service worker, ${withCache.bytes} in ${withCache.requests} with the HTTP cache alone`);
    }

    const context = await browser.newContext({ viewport: { width: 768, height: 1024 } });
    const page = await context.newPage();
    await page.goto(origin + '/?drive');
    await page.evaluate(() => window.velmora.started);
    const groups = await page.evaluate(() => window.velmora.measure(window.velmora.actions()));
    let slowest = null;
    for (const g of groups) {
      const fps = 1000 * g.frames / g.intervalMs;
      g.fps = fps;
      if (!slowest || fps < slowest.fps) slowest = g;
      console.log(`  ${(g.name || '(after the last shot)').padEnd(34)} ${fps.toFixed(1).padStart(5)} fps, ` +
                  `work ${(g.workMs / g.frames).toFixed(1)} ms a frame (worst ${g.worstWorkMs.toFixed(1)} ms), ` +
                  `${g.frames} frames`);
    }
    const all = groups.reduce((a, g) => ({ frames: a.frames + g.frames, ms: a.ms + g.intervalMs }), { frames: 0, ms: 0 });
    console.log(`frame rate: ${(1000 * all.frames / all.ms).toFixed(1)} fps over the tour; the slowest stretch ` +
                `(${slowest.name || 'the end'}) ${slowest.fps.toFixed(1)} fps (goal 60)`);
    const photo = groups.filter((g) => /flash|card/.test(g.name));
    const work = Math.max(...photo.map((g) => g.worstWorkMs)), gap = Math.max(...photo.map((g) => g.worstIntervalMs));
    console.log(`photo: the longest frame ${work.toFixed(1)} ms of work, the longest gap between frames ` +
                `${gap.toFixed(1)} ms, over the ${photo.length} stretches where a photo is taken and shown (goal 33 ms)`);
    await context.close();
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => { console.error(`web bench: ${e.message}`); process.exit(1); });
