// Measures the web page against its goals, in Debian's headless Chromium:
//   node bench/web_page.mjs [PAGE_DIR]      (default: build/web/page; run it under `taskset -c 0`
//                                            to hold the browser to one core)
// - size: index.html, velmora.js and velmora.wasm compressed with gzip -9 and brotli (the asset
//   pack apart), as a server would send them;
// - first frame: from the start of the page's navigation to the first frame on the canvas, five
//   fresh loads from a local server;
// - frame rate: the built-in tour played through, the last second before each of its shots one
//   step an animation frame, with the browser's own frame timing (requestAnimationFrame) and the
//   page's work per frame; the slowest stretch is the heaviest scene.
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
  for (const name of ['index.html', 'velmora.js', 'velmora.wasm']) {
    const bytes = fs.readFileSync(path.join(pageDir, name));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  const pack = fs.statSync(path.join(pageDir, 'velmora.data')).size;
  const packGzip = zlib.gzipSync(fs.readFileSync(path.join(pageDir, 'velmora.data')), { level: 9 }).length;
  const kb = (n) => (n / 1024).toFixed(0) + ' KiB';
  console.log(`size: page, script and wasm ${kb(raw)}; gzip -9 ${kb(gzip)}, brotli ${kb(brotli)} ` +
              `(goal 2048 KiB compressed); asset pack apart ${kb(pack)}, gzip -9 ${kb(packGzip)}`);
}

async function main() {
  sizes();
  const server = await serve(pageDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: chromiumArgs() });
  try {
    const firsts = [];
    for (let i = 0; i < 5; ++i) {
      const context = await browser.newContext({ viewport: { width: 768, height: 1024 } });
      const page = await context.newPage();
      await page.goto(origin + '/');
      firsts.push(await page.evaluate(() => window.velmora.firstFrame));
      await context.close();
    }
    console.log(`first frame: ${median(firsts).toFixed(0)} ms after the page is opened (median of five: ` +
                `${firsts.map((t) => t.toFixed(0)).join(', ')}; goal 1500 ms)`);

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
    await context.close();
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => { console.error(`web bench: ${e.message}`); process.exit(1); });
