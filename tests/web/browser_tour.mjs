// Plays the built-in tour in the web page in a real headless Chromium and holds it to the headless
// runner's run of the same tour: events.log line for line, every shot pixel for pixel.
//
//   node browser_tour.mjs --page DIR --headless DIR --out DIR [--chromium PATH]
//
// Two runs in the browser: ?script=tour (the page plays the tour itself at the fixed step) and
// ?drive (this program sends every touch as a real pointer event on the canvas and steps the game
// between them). Both must match the headless run; a third, ?script=tour&renderer=webgl, draws
// the shots with WebGL and is held to them within the GPU's figures. The page must log no error
// to the console and ask for nothing but its own files. Besides: the page as a player opens it,
// its loading when a download fails, offline play from a plain static server (each file sent
// whole once on a first visit, the 1 x pack kept even so when the page closes early, and a new
// build's worker taking over), and the server's validators. Exit 0 when all holds, 1 with the differences otherwise.
import { execFileSync, spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from '../../scripts/serve-web.mjs';

const DESIGN_W = 768, DESIGN_H = 1024;

function parseArgs(argv) {
  const args = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    args[argv[i].slice(2)] = argv[i + 1];
  }
  for (const need of ['page', 'headless', 'out'])
    if (!args[need]) throw new Error(`--${need} is needed`);
  return args;
}

// The browser on PATH (or the one given); users' browsers may live elsewhere than Debian's.
export function findChromium(given) {
  if (given) return given;
  if (process.env.VELMORA_CHROMIUM) return process.env.VELMORA_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = path.join(dir, name);
      try { fs.accessSync(p, fs.constants.X_OK); return p; } catch {}
    }
  }
  return null;
}

export function chromiumArgs() {
  // The machine's network is closed: no background connections, no component updates. WebGL
  // comes from SwiftShader, the GPU on the CPU, wherever there is no GPU.
  const args = ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium will not start as root without it
  return args;
}

// RGBA pixels of an 8-bit, non-interlaced RGB or RGBA PNG (what both encoders write).
export function decodePng(bytes) {
  let pos = 8, width = 0, height = 0, colorType = 0;
  const idat = [];
  while (pos < bytes.length) {
    const length = bytes.readUInt32BE(pos), type = bytes.toString('ascii', pos + 4, pos + 8);
    const data = bytes.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      colorType = data[9];
      if (data[8] !== 8 || data[12] !== 0 || (colorType !== 2 && colorType !== 6))
        throw new Error('only 8-bit, non-interlaced RGB or RGBA PNGs are read here');
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const channels = colorType === 6 ? 4 : 3, stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = line[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    [prev, line] = [line, prev];
  }
  return { width, height, pixels: out };
}

// The differences between two runs' folders: events.log line for line, shots pixel for pixel.
// With `until` ({ time, shots }), only the events up to that time and those shots are held alike.
export function compareRuns(expectedDir, actualDir, label, until = null) {
  const problems = [];
  const upTo = (lines) => (until ? lines.filter((l) => l && parseFloat(l) <= until.time + 1e-9) : lines);
  const expected = upTo(fs.readFileSync(path.join(expectedDir, 'events.log'), 'utf8').split('\n'));
  const actual = upTo(fs.readFileSync(path.join(actualDir, 'events.log'), 'utf8').split('\n'));
  for (let i = 0; i < Math.max(expected.length, actual.length); ++i) {
    if (expected[i] !== actual[i]) {
      problems.push(`${label}: events.log line ${i + 1}: expected "${expected[i] ?? '(end)'}", got "${actual[i] ?? '(end)'}"`);
      if (problems.length > 10) break;
    }
  }
  // The shots, and the photos the game saved (their PNG encoders differ, their pixels must not).
  const pictures = (dir) => [
    ...fs.readdirSync(path.join(dir, 'shots')).filter((n) => n.endsWith('.png') &&
                                                         (!until || until.shots.includes(n.slice(0, -4))))
      .map((n) => `shots/${n}`),
    ...(until ? [] : fs.readdirSync(path.join(dir, 'writable')).filter((n) => n.endsWith('.png'))
      .map((n) => `writable/${n}`)),
  ].sort();
  const want = pictures(expectedDir), got = pictures(actualDir);
  if (want.join() !== got.join()) problems.push(`${label}: pictures differ: expected ${want.join(' ')}, got ${got.join(' ')}`);
  for (const name of want.filter((n) => got.includes(n))) {
    const a = decodePng(fs.readFileSync(path.join(expectedDir, name)));
    const b = decodePng(fs.readFileSync(path.join(actualDir, name)));
    if (a.width !== b.width || a.height !== b.height) {
      problems.push(`${label}: ${name}: ${b.width}x${b.height}, expected ${a.width}x${a.height}`);
      continue;
    }
    let differing = 0, first = -1, worst = 0;
    for (let i = 0; i < a.pixels.length; i += 4) {
      let d = 0;
      for (let k = 0; k < 4; ++k) d = Math.max(d, Math.abs(a.pixels[i + k] - b.pixels[i + k]));
      if (d > 0) {
        if (first < 0) first = i / 4;
        ++differing;
        worst = Math.max(worst, d);
      }
    }
    if (differing > 0) {
      problems.push(`${label}: ${name}: ${differing} pixels differ (at most by ${worst}), the first at ` +
                    `(${first % a.width}, ${Math.floor(first / a.width)})`);
    }
  }
  return problems;
}

// How far the GPU's pixels are from the software renderer's (RGBA bytes of one size): the worst
// channel's mean difference, and the share of pixels with every channel within 8.
function differenceFigures(want, got) {
  const sums = [0, 0, 0, 0];
  let within = 0;
  for (let i = 0; i < want.length; i += 4) {
    let d = 0;
    for (let k = 0; k < 4; ++k) {
      const e = Math.abs(want[i + k] - got[i + k]);
      sums[k] += e;
      d = Math.max(d, e);
    }
    if (d <= 8) ++within;
  }
  const n = want.length / 4;
  return { mean: Math.max(...sums) / n, share: within / n };
}
// The figures a GPU's picture is held to: a mean difference of at most 1.5 levels in each channel
// and at least 99 % of pixels with every channel within 8.
const withinFigures = ({ mean, share }) => mean <= 1.5 && share >= 0.99;

// The GPU's shots held to the software renderer's: the same names and sizes, and the figures above.
export function compareWithinFigures(expectedDir, actualDir, label) {
  const problems = [];
  const names = (dir) => fs.readdirSync(path.join(dir, 'shots')).filter((n) => n.endsWith('.png')).sort();
  const want = names(expectedDir), got = names(actualDir);
  if (want.join() !== got.join()) problems.push(`${label}: shots differ: expected ${want.join(' ')}, got ${got.join(' ')}`);
  let worstMean = 0, fewestWithin = 1;
  for (const name of want.filter((n) => got.includes(n))) {
    const a = decodePng(fs.readFileSync(path.join(expectedDir, 'shots', name)));
    const b = decodePng(fs.readFileSync(path.join(actualDir, 'shots', name)));
    if (a.width !== b.width || a.height !== b.height) {
      problems.push(`${label}: ${name}: ${b.width}x${b.height}, expected ${a.width}x${a.height}`);
      continue;
    }
    const { mean, share } = differenceFigures(a.pixels, b.pixels);
    worstMean = Math.max(worstMean, mean);
    fewestWithin = Math.min(fewestWithin, share);
    if (!withinFigures({ mean, share }))
      problems.push(`${label}: ${name}: mean difference ${mean.toFixed(3)}, ${(100 * share).toFixed(3)} % within 8`);
  }
  console.log(`${label}: ${got.length} shots, worst channel mean ${worstMean.toFixed(3)}, ` +
              `fewest pixels within 8 ${(100 * fewestWithin).toFixed(4)} %`);
  return problems;
}

// Opens the page in a fresh context; collects console errors and any request off the page's site,
// and keeps the paths of those on it (`requested`).
export async function openPage(browser, origin, query, problems, options = {}) {
  const context = await browser.newContext({ viewport: { width: DESIGN_W, height: DESIGN_H }, deviceScaleFactor: 1,
                                             ...options });
  const page = await context.newPage();
  const requested = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console error (${query}): ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error (${query}): ${e.message}`));
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(origin + '/')) {
      requested.push(new URL(url).pathname);
      return route.continue();
    }
    problems.push(`the page asked the network for ${url}`);
    return route.abort();
  });
  await page.goto(`${origin}/${query}`);
  return { context, page, requested };
}

async function saveRun(page, run, dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(path.join(dir, 'shots'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'events.log'), run.events);
  for (const name of run.shots) {
    const png = await page.evaluate((n) => window.velmora.shotPng(n), name);
    fs.writeFileSync(path.join(dir, 'shots', name + '.png'), Buffer.from(png, 'base64'));
  }
  fs.mkdirSync(path.join(dir, 'writable'), { recursive: true });
  for (const name of run.files) {
    const bytes = await page.evaluate((n) => window.velmora.runFile(n), name);
    fs.writeFileSync(path.join(dir, 'writable', name), Buffer.from(bytes, 'base64'));
  }
}

// The tour with real pointer events: every touch goes through Chromium's input to the canvas, the
// first finger as the mouse, the others as touch points of a touch screen (the page takes each
// pointer as a finger of its own).
// Chromium carries a pointer's place as a single-precision number of page pixels, so a touch the
// script puts between those values (a drag's in-between points) reaches the game a little off.
// The run plays on to the end, and is held to the headless one up to the first such touch:
// `until` says how far ({ time, shots, touch }, or null when every touch came through exactly).
async function driveTour(page) {
  await page.evaluate(() => window.velmora.started);
  const actions = await page.evaluate(() => window.velmora.actions());
  const box = await page.locator('#velmora').boundingBox();
  const [w, h] = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  const at = (x, y) => [box.x + x * box.width / w, box.y + (h - y) * box.height / h];
  const f = Math.fround;
  const exact = (x, y) => {
    const [px, py] = at(x, y);
    return f((f(px) - box.x) * w / box.width) === x && f(h - f((f(py) - box.y) * h / box.height)) === y;
  };
  const dt = 1 / 60;
  let steps = 0, until = null;
  const shots = [];
  let waiting = false;  // touches sent since the last step
  let pointer = null;  // where the mouse is
  const touches = new Map();  // finger (2 and up) -> the touch point where it is
  let cdp = null;
  const touch = async (type) => {
    cdp = cdp || await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: [...touches.values()] });
  };
  for (const [kind, a, b, finger] of actions) {
    if (kind === 'down' || kind === 'move' || kind === 'up') {
      if (!until && !exact(a, b)) until = { time: steps * dt, shots: [...shots], touch: `${kind} ${a} ${b}` };
      const [x, y] = at(a, b);
      if (finger > 1) {
        // A touch event lists every point down; its end lists none, so it lifts them all.
        if (kind === 'up') touches.delete(finger);
        else touches.set(finger, { x, y, id: finger });
        if (kind === 'up' && touches.size > 0) throw new Error(`finger ${finger} lifted while other touch points stay down`);
        await touch(kind === 'down' ? 'touchStart' : kind === 'move' ? 'touchMove' : 'touchEnd');
        waiting = true;
        continue;
      }
      // Chromium reports a move even to where the mouse already is; a press or release there
      // must not add one the script does not have.
      if (kind === 'move' || !pointer || pointer[0] !== x || pointer[1] !== y) await page.mouse.move(x, y);
      pointer = [x, y];
      if (kind === 'down') await page.mouse.down();
      if (kind === 'up') await page.mouse.up();
      waiting = true;
    } else if (kind === 'steps') {
      await page.evaluate((n) => window.velmora.step(n), a);
      steps += a;
      waiting = false;
    } else if (kind === 'shot') {
      if (!await page.evaluate((n) => window.velmora.shot(n), a)) throw new Error(`the shot ${a} was not written`);
      shots.push(a);
    } else {
      await page.evaluate((hidden) => window.velmora.background(hidden), kind === 'background');
    }
  }
  // As a script that ends on a touch, the last touch still reaches the game.
  if (waiting) await page.evaluate(() => window.velmora.step(1));
  const run = await page.evaluate(() => window.velmora.finish());
  run.until = until;
  return run;
}

// The page as a player opens it: frames keep coming; the first touch lets the title's music play
// through Web Audio (the MP3 decoded by the browser); a finger's touch lands where it was made;
// hiding the page sends the game to the background (the music pauses) and showing it brings it
// back; the design area stays whole and 3 : 4 in any window; a share without a share sheet offers
// the photo as a download; the WebGL context taken away, the game plays on in a canvas, and given
// back, it draws with WebGL again; the game's folder survives a reload. A 1 x screen never
// downloads the 2 x pictures.
async function playPage(browser, origin, problems) {
  const { context, page, requested } = await openPage(browser, origin, '', problems, { hasTouch: true });
  const logged = [];
  page.on('console', (m) => logged.push(m.text()));
  await page.evaluate(() => window.velmora.firstFrame);
  // The GPU draws, and only the frames that change are shown: the loading screen's counter moves
  // a few times a second, so most animation frames show nothing new.
  const renderer = await page.evaluate(() => window.velmora.renderer);
  if (renderer !== 'webgl2' && renderer !== 'webgl') problems.push(`play: the page draws with ${renderer}, not WebGL`);
  const shown = await page.evaluate(() => new Promise((resolve) => {
    const before = window.velmora.stats().frames, start = performance.now();
    let ticks = 0;
    const tick = () => {
      if (++ticks < 90) return requestAnimationFrame(tick);
      resolve({ ticks, shown: window.velmora.stats().frames - before, seconds: (performance.now() - start) / 1000 });
    };
    requestAnimationFrame(tick);
  }));
  console.log(`play (${renderer}): ${shown.shown} of ${shown.ticks} animation frames shown on the loading screen`);
  // Below 20 animation frames a second every frame may well change; that says nothing.
  if (shown.seconds < 4.5 && shown.shown > shown.ticks / 2)
    problems.push(`play: ${shown.shown} of ${shown.ticks} animation frames were shown on the loading screen`);
  await page.waitForFunction(() => typeof VelWeb !== 'undefined' && VelWeb.music, null, { timeout: 30000 });
  const box = await page.locator('#velmora').boundingBox();
  await page.mouse.click(box.x + box.width * 0.1, box.y + box.height * 0.5);
  const until = async (what, test) => {
    try {
      await page.waitForFunction(test, null, { timeout: 5000 });
    } catch {
      problems.push(`play: ${what}`);
    }
  };
  await until('the music did not start after the first touch',
              () => VelWeb.audio.ctx.state === 'running' && VelWeb.music.source);

  // A finger, not only the mouse: the title, once its buttons have spun in, logs where a touch
  // ends, in design points.
  await page.waitForTimeout(3000);
  await page.touchscreen.tap(box.x + 100 * box.width / DESIGN_W, box.y + (DESIGN_H - 500) * box.height / DESIGN_H);
  await page.waitForTimeout(200);
  if (!logged.includes('100.000000 500.000000')) problems.push('play: a finger\'s touch did not reach the game where it was made');

  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await until('hiding the page did not pause the music', () => !VelWeb.music.playing && !VelWeb.music.source);
  const framesHidden = (await page.evaluate(() => window.velmora.stats())).frames;
  await page.waitForTimeout(300);
  if ((await page.evaluate(() => window.velmora.stats())).frames !== framesHidden)
    problems.push('play: frames were drawn while the page was hidden');
  await setHidden(false);
  await until('showing the page again did not resume the music', () => VelWeb.music.playing && VelWeb.music.source);

  for (const [w, h] of [[1280, 720], [400, 900], [768, 1024]]) {
    await page.setViewportSize({ width: w, height: h });
    const b = await page.locator('#velmora').boundingBox();
    const whole = b.x >= -0.5 && b.y >= -0.5 && b.x + b.width <= w + 0.5 && b.y + b.height <= h + 0.5;
    const fits = Math.abs(b.width - w) < 1 || Math.abs(b.height - h) < 1;
    if (!whole || !fits || Math.abs(b.width * 4 - b.height * 3) > 4)
      problems.push(`play: in a ${w}x${h} window the game shows at ${JSON.stringify(b)}`);
  }

  const [download] = await Promise.all([
    page.waitForEvent('download', { timeout: 5000 }).catch(() => null),
    page.evaluate(() => {
      const text = (s) => { const p = Module._malloc(lengthBytesUTF8(s) + 1); stringToUTF8(s, p, lengthBytesUTF8(s) + 1); return p; };
      const png = [137, 80, 78, 71, 13, 10, 26, 10];
      const ptr = Module._malloc(png.length);
      HEAPU8.set(png, ptr);
      if (navigator.canShare) navigator.canShare = () => false;  // as where no share sheet takes files
      _velweb_share(text('Title'), text('https://example.invalid/app'), text('desc'), text('cap'),
                    text('screenshot1.png'), ptr, png.length);
    }),
  ]);
  if (!download || download.suggestedFilename() !== 'screenshot1.png')
    problems.push('play: a share without a share sheet did not offer the photo as a download');

  const stats = await page.evaluate(() => window.velmora.stats());
  if (stats.frames < 20) problems.push(`play: only ${stats.frames} frames were drawn`);

  // The browser takes the WebGL context away: the game says so once and goes on drawing into a
  // canvas, which shows the frame and takes the touches.
  const lostBefore = logged.length;
  const lose = await page.evaluate((name) => {
    const gl = document.getElementById('velmora').getContext(name);
    const ext = gl && gl.getExtension('WEBGL_lose_context');
    if (!ext) return false;
    globalThis.loseContextForTest = ext;
    ext.loseContext();
    return true;
  }, renderer);
  const toCanvas = lose && await page.waitForFunction(() => window.velmora.renderer === 'canvas', null, { timeout: 5000 })
    .then(() => true, () => false);
  if (!lose) {
    problems.push('play: WEBGL_lose_context is not there to lose the context with');
  } else if (!toCanvas) {
    problems.push('play: after the WebGL context was lost the page did not say it draws with the canvas');
  } else {
    const framesLost = (await page.evaluate(() => window.velmora.stats())).frames;
    await page.waitForTimeout(1500);
    const after = await page.evaluate(() => {
      const c = document.getElementById('velmora');
      const pixels = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let lit = 0;
      for (let i = 0; i < pixels.length; i += 4) lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 60;
      return { frames: window.velmora.stats().frames, lit: lit / (pixels.length / 4) };
    });
    if (after.frames <= framesLost) problems.push('play: no frame was shown after the WebGL context was lost');
    if (after.lit < 0.2) problems.push(`play: the canvas shows little after the loss (${(after.lit * 100).toFixed(1)} % lit)`);
    const said = logged.slice(lostBefore).filter((l) => l.includes('WebGL context was lost'));
    if (said.length !== 1) problems.push(`play: the loss of the WebGL context was said ${said.length} times, not once`);
    // Where the touch lands, to within half a point: the canvas holds the screen's pixels.
    const touched = () => logged.filter((l) => {
      const m = /^(\S+) (\S+)$/.exec(l);
      return m && Math.abs(m[1] - 100) < 0.5 && Math.abs(m[2] - 500) < 0.5;
    }).length;
    const tapLands = async () => {
      const touchedBefore = touched();
      const b = await page.locator('#velmora').boundingBox();
      await page.touchscreen.tap(b.x + 100 * b.width / DESIGN_W, b.y + (DESIGN_H - 500) * b.height / DESIGN_H);
      await page.waitForTimeout(200);
      return touched() === touchedBefore + 1;
    };
    if (!(await tapLands())) problems.push('play: a touch on the canvas after the loss did not reach the game once');

    // The browser gives the context back: the page draws with WebGL again in the WebGL canvas,
    // the frame its GPU draws is the software renderer's within the GPU's figures, and it plays on.
    const backBefore = logged.length;
    await page.evaluate(() => globalThis.loseContextForTest.restoreContext());
    const back = await page.waitForFunction((name) => window.velmora.renderer === name, renderer, { timeout: 5000 })
      .then(() => true, () => false);
    if (!back) {
      problems.push(`play: after the WebGL context came back the page draws with ${
        await page.evaluate(() => window.velmora.renderer)}, not ${renderer}`);
    } else {
      const framesBack = (await page.evaluate(() => window.velmora.stats())).frames;
      await page.waitForTimeout(1000);
      // Both frames read and held to each other in the page, between two of its frames.
      const shown = await page.evaluate(`((name) => {
        const differenceFigures = ${differenceFigures};
        const c = document.getElementById('velmora');
        const gl = c.getContext(name);
        const gpu = window.velmora.frame(false), software = window.velmora.frame(true);
        const looked = { frames: window.velmora.stats().frames, drawing: !!gl && !gl.isContextLost(),
                         gpu: gpu && [gpu.width, gpu.height], software: software && [software.width, software.height] };
        if (!gpu || !software || gpu.rgba.length !== software.rgba.length) return looked;
        let lit = 0;
        for (let i = 0; i < gpu.rgba.length; i += 4) lit += gpu.rgba[i] + gpu.rgba[i + 1] + gpu.rgba[i + 2] > 60;
        return { ...looked, figures: differenceFigures(software.rgba, gpu.rgba), lit: lit / (gpu.rgba.length / 4) };
      })(${JSON.stringify(renderer)})`);
      if (shown.frames <= framesBack) problems.push('play: no frame was shown after the WebGL context came back');
      if (!shown.drawing) problems.push('play: the canvas shown after the WebGL context came back has no live WebGL context');
      const said = logged.slice(backBefore).filter((l) => l.includes('WebGL context is back'));
      if (said.length !== 1) problems.push(`play: the WebGL context's return was said ${said.length} times, not once`);
      if (!shown.figures) {
        problems.push(`play: the frame drawn after the WebGL context came back cannot be held to the software ` +
                      `renderer's (the GPU's ${shown.gpu}, the software renderer's ${shown.software})`);
      } else {
        const { figures, lit } = shown;
        const text = `worst channel mean ${figures.mean.toFixed(3)}, ${(100 * figures.share).toFixed(4)} % within 8, ` +
                     `${(100 * lit).toFixed(1)} % lit`;
        console.log(`play (${renderer} again): the GPU's frame beside the software renderer's: ${text}`);
        if (!withinFigures(figures) || lit < 0.2)
          problems.push(`play: after the WebGL context came back the GPU's frame is off the software renderer's (${text})`);
      }
      if (!(await tapLands())) problems.push('play: a touch after the WebGL context came back did not reach the game once');
    }
  }

  // What the game writes into its folder is still there on the next visit.
  await page.evaluate(() => {
    FS.writeFile('/velmora/kept-check.txt', 'kept');
    _velweb_persist();
  });
  await page.waitForTimeout(500);
  await page.reload();
  await page.evaluate(() => window.velmora.started);
  const kept = await page.evaluate(() => {
    try { return FS.readFile('/velmora/kept-check.txt', { encoding: 'utf8' }); } catch { return null; }
  });
  if (kept !== 'kept') problems.push('play: a file written into the game\'s folder was gone on the next visit');
  if (requested.includes('/velmora-2x.data')) problems.push('play: the page at 1 x downloaded the 2 x pictures');
  await context.close();
}

// A phone at three device pixels a CSS pixel: the canvas's backing store holds the pixels it covers
// on screen (up to the page's cap of 1536 across), the 2 x pictures are downloaded and in the
// game's files, and a finger still lands where it touches.
async function phonePage(browser, origin, problems) {
  const { context, page, requested } = await openPage(browser, origin, '', problems,
                                           { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true });
  const logged = [];
  page.on('console', (m) => logged.push(m.text()));
  await page.evaluate(() => window.velmora.firstFrame);
  const box = await page.locator('#velmora').boundingBox();
  const store = await page.evaluate(() => [document.getElementById('velmora').width, document.getElementById('velmora').height]);
  const covered = Math.min(box.width * 3, 1536) * Math.min(box.height * 3, 2048);
  if (store[0] * store[1] < 0.9 * covered)
    problems.push(`phone: a canvas of ${box.width}x${box.height} CSS pixels at 3x holds only ${store[0]}x${store[1]}`);
  const twins = await page.evaluate(async () => {
    const list = await (await fetch('velmora.data.json')).json();
    const names = list.packs.find((p) => p.density === 2).files.map((f) => f.name);
    return { listed: names.length, missing: names.filter((n) => !FS.analyzePath('/assets/' + n).exists) };
  });
  if (!requested.includes('/velmora-2x.data') || !twins.listed || twins.missing.length)
    problems.push(`phone: the 2 x pictures are not the game's (${twins.missing.length} of ${twins.listed} missing)`);
  // The title, once its buttons have spun in, logs where a touch ends.
  await page.waitForFunction(() => typeof VelWeb !== 'undefined' && VelWeb.music, null, { timeout: 30000 });
  await page.waitForTimeout(3000);
  await page.touchscreen.tap(box.x + 100 * box.width / DESIGN_W, box.y + (DESIGN_H - 500) * box.height / DESIGN_H);
  await page.waitForTimeout(200);
  // The touch lands within half a point of where the finger was.
  const near = (l) => { const m = /^(\S+) (\S+)$/.exec(l); return m && Math.abs(m[1] - 100) < 0.5 && Math.abs(m[2] - 500) < 0.5; };
  if (!logged.some(near)) problems.push('phone: a finger\'s touch did not reach the game where it was made: ' + logged.filter((l) => /^[0-9.]+ [0-9.]+$/.test(l)).join(', '));
  await context.close();
}

// A load that fails at any step says so in words, with a button to try again, and its progress
// never reads 100 %; once the download works again the button starts the game. The 2 x pictures
// are downloaded at 2 x only.
const FAILED_LOADS = [
  { file: 'velmora.data', how: 'abort', says: /pictures and sounds could not be downloaded/ },
  { file: 'velmora-2x.data', how: 'half', scale: 2, says: /high-resolution pictures was cut short/ },
  { file: 'velmora.data', how: 'half', says: /pictures and sounds was cut short/ },
  { file: 'velmora.data.json', how: 404, says: /asset list could not be downloaded \(the server answered 404\)/ },
  { file: 'velmora.wasm', how: 404, says: /program could not be downloaded \(the server answered 404\)/ },
  { file: 'velmora.wasm', how: 'half', says: /program arrived damaged or cut short/ },
  { file: 'velmora.js', how: 'abort', says: /program could not be downloaded/ },
];

async function failedLoads(browser, origin, problems) {
  for (const { file, how, says, scale = 1 } of FAILED_LOADS) {
    const label = `a load with ${file} ${how === 'abort' ? 'blocked' : how === 'half' ? 'cut short' : 'answered ' + how}`;
    // No worker: the failure is the page's own download's.
    const context = await browser.newContext({ viewport: { width: DESIGN_W, height: DESIGN_H }, deviceScaleFactor: scale,
                                               serviceWorkers: 'block' });
    const page = await context.newPage();
    page.on('pageerror', (e) => problems.push(`${label}: page error: ${e.message}`));
    const url = `${origin}/${file}`;
    await context.route(url, async (route) => {
      if (how === 'abort') return route.abort();
      if (how !== 'half') return route.fulfill({ status: how, body: 'missing' });
      const response = await route.fetch();
      const body = await response.body();
      return route.fulfill({ response, body: body.subarray(0, body.length >> 1) });
    });
    await page.goto(origin + '/');
    try {
      await page.locator('#velmora-retry').waitFor({ state: 'visible', timeout: 15000 });
      const text = await page.locator('#velmora-status').textContent();
      if (!says.test(text)) problems.push(`${label}: the page says "${text}"`);
      if (/100\s*%/.test(text) || (await page.locator('#velmora-loading').getAttribute('aria-valuenow')) === '100')
        problems.push(`${label}: the progress reads 100 %`);
      if (file === 'velmora.data' && how === 'abort') {
        await context.unroute(url);
        await Promise.all([page.waitForEvent('load'), page.locator('#velmora-retry').click()]);
        await page.waitForFunction(() => window.velmora, null, { timeout: 15000 });
        await page.evaluate(() => window.velmora.firstFrame);
        if (await page.locator('#velmora-loading').isVisible()) problems.push(`${label}: trying again did not start the game`);
      }
    } catch (e) {
      problems.push(`${label}: no message with a retry button (${e.message.split('\n')[0]})`);
    }
    await context.close();
  }
}

// Python's plain static server on a free port, for the page as any host would serve it; `asked`
// lists the paths of the requests it answered, from its log, and `answered` each with its status
// (it validates with Last-Modified: 304 for a file unchanged since the date asked with).
function plainServer(dir) {
  const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
                      { stdio: ['ignore', 'pipe', 'pipe'] });
  const asked = [], answered = [];
  let log = '';
  child.stderr.on('data', (d) => {
    const lines = (log + d).split('\n');
    log = lines.pop();
    for (const line of lines) {
      const m = /"GET (\S+) HTTP\/[\d.]+" (\d+)/.exec(line);
      if (!m) continue;
      asked.push(m[1]);
      answered.push({ path: m[1], status: Number(m[2]) });
    }
  });
  return new Promise((resolve, reject) => {
    let out = '';
    child.on('error', reject);
    child.stdout.on('data', (d) => {
      out += d;
      const m = /port (\d+)/.exec(out);
      if (m) resolve({ origin: `http://127.0.0.1:${m[1]}`, asked, answered, stop: () => child.kill() });
    });
    setTimeout(() => reject(new Error('python3 -m http.server did not start')), 10000);
  });
}

// After one visit the page plays with the network off, asking the server for nothing, at 1 x and
// at 2 x, the 1 x pack downloaded once in all (the first visit's page hands its bytes to the
// worker), the 2 x pictures once and only for a frame drawn at 2 x. The worker keeps
// them as a page fetches them (a 1 x screen made large enough for 2 x, which plays offline with
// its 1 x pictures until then) and as a first visit hands them over (a phone at 3 device pixels a
// CSS pixel). The manifest names icons that load; the packs hold only what the game loads.
const OFFLINE_VISITS = [
  { scale: 1, steps: [['online', 400, 800], ['offline', 400, 800], ['offline', 1200, 1600], ['online', 1200, 1600],
                      ['offline', 1200, 1600]] },
  { scale: 3, steps: [['online', 400, 800], ['offline', 400, 800]] },
];

// A first visit sends each of the page's files whole once, the root and index.html being one: the
// worker asks for what the page has downloaded already with the server's validators, and the
// answer, 304, carries no body.
function sentOnce(answered, label) {
  const whole = new Map();
  for (const { path: p, status } of answered) {
    const name = p === '/' ? 'index.html' : p.slice(1);
    if (status === 200) whole.set(name, (whole.get(name) || 0) + 1);
  }
  const revalidated = answered.filter((a) => a.status === 304).length;
  console.log(`${label}: sent whole velmora.wasm ${whole.get('velmora.wasm') || 0} time(s), velmora.js ` +
              `${whole.get('velmora.js') || 0}, velmora.data ${whole.get('velmora.data') || 0}; ` +
              `${whole.size} files sent whole, ${revalidated} answers 304`);
  const twice = [...whole].filter(([, n]) => n > 1).map(([name, n]) => `${name} ${n} times`);
  return twice.length ? [`${label}: sent whole more than once: ${twice.join(', ')}`] : [];
}

async function offlinePage(browser, pageDir, problems) {
  for (const visit of OFFLINE_VISITS) await offlineVisit(browser, pageDir, problems, visit);
}

// The page once it is the worker's and the worker holds every file, the twins' pack at 2 x.
async function kept(page, twins) {
  return page.evaluate((twins) => Promise.race([
    navigator.serviceWorker.ready.then(async () => {
      while (twins && !await caches.match('velmora-2x.data')) await new Promise((resolve) => setTimeout(resolve, 100));
      return '';
    }),
    new Promise((resolve) => setTimeout(() => resolve(twins ? 'the worker did not keep the 2 x pictures within 15 s'
                                                            : 'no service worker took the page within 15 s'), 15000))]),
  twins);
}

async function offlineVisit(browser, pageDir, problems, { scale, steps }) {
  const server = await plainServer(pageDir);
  const context = await browser.newContext({ viewport: { width: steps[0][1], height: steps[0][2] },
                                             deviceScaleFactor: scale, hasTouch: true });
  let label = `offline at ${scale}x`;
  try {
    const page = await context.newPage();
    page.on('pageerror', (e) => problems.push(`${label}: page error: ${e.message}`));
    let keptTwins = false;
    for (const [i, [how, w, h]] of steps.entries()) {
      // The frame is drawn at 2 x from 1.5 device pixels a design point (768 across).
      const twins = Math.min(w, h * 0.75) * scale >= 1.5 * DESIGN_W;
      label = `offline at ${scale}x, ${how} in ${w}x${h}`;
      await page.setViewportSize({ width: w, height: h });
      const asked = server.asked.length;
      await context.setOffline(how === 'offline');
      if (i === 0) await page.goto(server.origin + '/');
      else await page.reload();
      await page.waitForFunction(() => window.velmora, null, { timeout: 15000 });
      const first = await Promise.race([page.evaluate(() => window.velmora.firstFrame.then(() => true)),
                                        page.waitForTimeout(20000).then(() => false)]);
      if (!first) throw new Error('the page did not start');
      if (how === 'online') {
        const waited = await kept(page, twins);
        if (waited) throw new Error(waited);
        keptTwins ||= twins;
        if (i === 0) problems.push(...sentOnce(server.answered, `offline at ${scale}x, the first visit`));
        continue;
      }
      const frames = (await page.evaluate(() => window.velmora.stats())).frames;
      await page.waitForTimeout(500);
      if ((await page.evaluate(() => window.velmora.stats())).frames <= frames)
        problems.push(`${label}: the game did not play on`);
      if (server.asked.length > asked)
        problems.push(`${label}: the server was asked for ${server.asked.slice(asked).join(' ')}`);
      const here = await page.evaluate(async () => {
        const list = await (await fetch('velmora.data.json')).json();
        const names = list.packs.filter((p) => p.density === 2).flatMap((p) => p.files.map((f) => f.name));
        return { listed: names.length, here: names.filter((n) => FS.analyzePath('/assets/' + n).exists).length };
      });
      const downloads = server.asked.filter((p) => p === '/velmora-2x.data').length;
      if (downloads !== (keptTwins ? 1 : 0) || here.here !== (twins && keptTwins ? here.listed : 0) || !here.listed)
        problems.push(`${label}: the 2 x pictures were downloaded ${downloads} times so far, ${here.here} of ` +
                      `${here.listed} are in the game's files`);
    }
    await context.setOffline(false);
    const packDownloads = server.asked.filter((p) => p === '/velmora.data').length;
    console.log(`offline at ${scale}x: the 1 x pack was downloaded ${packDownloads} time(s) in ${steps.length} visits`);
    if (packDownloads !== 1)
      problems.push(`offline at ${scale}x: the 1 x pack was downloaded ${packDownloads} times, not once`);

    const found = await page.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
      const icons = await Promise.all(manifest.icons.map((icon) => new Promise((resolve) => {
        const img = new Image();
        img.onload = () => resolve(`${icon.sizes}:${img.naturalWidth}x${img.naturalHeight}`);
        img.onerror = () => resolve(`${icon.sizes}:missing`);
        img.src = icon.src;
      })));
      const list = await (await fetch('velmora.data.json')).json();
      return { manifest, icons, names: list.packs.flatMap((p) => p.files.map((f) => f.name)),
               manifestText: FS.readFile('/assets/MANIFEST', { encoding: 'utf8' }) };
    });
    const want = ['192x192:192x192', '512x512:512x512'];
    const wrong = found.icons.some((i) => { const [said, loaded] = i.split(':'); return said !== loaded; });
    if (!want.every((w) => found.icons.includes(w)) || wrong)
      problems.push(`${label}: the manifest's icons are ${found.icons.join(', ')}`);
    if (found.manifest.display !== 'standalone' || found.manifest.orientation !== 'portrait' || !found.manifest.theme_color)
      problems.push(`${label}: the manifest says ${JSON.stringify(found.manifest)}`);
    const listed = found.manifestText.split('\n').filter((l) => l && !l.startsWith('#')).map((l) => l.split('\t')[0]);
    const extra = found.names.filter((n) => n !== 'MANIFEST' && !listed.includes(n));
    if (extra.length) problems.push(`${label}: the packs hold what the game never loads: ${extra.join(' ')}`);
  } catch (e) {
    problems.push(`${label}: ${e.message.split('\n')[0]}`);
  } finally {
    server.stop();
    await context.close();
  }
}

// Polls `test` (a page's, or the service worker's) until it holds, for up to 20 s; it may be async.
async function within20s(where, test, arg) {
  for (const end = Date.now() + 20000; Date.now() < end; await new Promise((resolve) => setTimeout(resolve, 200)))
    if (await where.evaluate(test, arg)) return true;
  return false;
}

// A first visit whose page hands the worker no good 1 x pack: the worker downloads the pack itself
// once no page is open, keeps this build's bytes, and the next visit plays offline. The pack is
// downloaded twice then, the page's and the worker's, and no more. The page closes before its
// handover (its messages to the worker are lost), or hands over bytes of the right size but not
// this build's (one changed), which the worker must not keep.
const BAD_HANDOVERS = [
  { how: 'closed before the handover',
    prepare: (page) => page.addInitScript(() => { ServiceWorker.prototype.postMessage = () => {}; }) },
  { how: 'handing over a damaged pack',
    prepare: (page, origin) => page.route(`${origin}/velmora.data`, async (route) => {
      const response = await route.fetch();
      const body = Buffer.from(await response.body());
      body[body.length - 1] ^= 0xff;
      return route.fulfill({ response, body });
    }) },
];

async function badHandovers(browser, pageDir, problems) {
  const list = JSON.parse(fs.readFileSync(path.join(pageDir, 'velmora.data.json'), 'utf8'));
  const want = list.packs.find((p) => p.file === 'velmora.data');
  for (const { how, prepare } of BAD_HANDOVERS) {
    const label = `a first visit ${how}`;
    const server = await plainServer(pageDir);
    const context = await browser.newContext({ viewport: { width: 400, height: 800 } });
    try {
      let page = await context.newPage();
      await prepare(page, server.origin);
      await page.goto(server.origin + '/');
      // The damaged pack may well not play: only the download and the handover are waited for.
      await page.waitForFunction(() => window.velmoraBoot, null, { timeout: 15000 });
      await page.evaluate(() => window.velmoraBoot.packs);
      if (!await within20s(page, async () => !!(await navigator.serviceWorker.getRegistration())))
        throw new Error('the page registered no service worker');
      await page.waitForTimeout(300);
      await page.close();
      const worker = context.serviceWorkers()[0] || await context.waitForEvent('serviceworker', { timeout: 20000 });
      if (!await within20s(worker, async () => !!self.registration.active && !!(await caches.match('velmora.data'))))
        throw new Error('the worker did not keep the 1 x pack within 20 s of the page closing');
      const keptPack = await worker.evaluate(async () => {
        const bytes = await (await caches.match('velmora.data')).arrayBuffer();
        const digest = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)))
          .map((b) => b.toString(16).padStart(2, '0')).join('').slice(0, 16);
        return { size: bytes.byteLength, sha256: digest };
      });
      if (keptPack.size !== want.size || keptPack.sha256 !== want.sha256)
        problems.push(`${label}: the worker kept a 1 x pack of ${keptPack.size} bytes, digest ${keptPack.sha256}, ` +
                      `not this build's (${want.size} bytes, ${want.sha256})`);
      const downloads = server.asked.filter((p) => p === '/velmora.data').length;
      if (downloads !== 2) problems.push(`${label}: the 1 x pack was downloaded ${downloads} times, not twice`);
      const asked = server.asked.length;
      await context.setOffline(true);
      page = await context.newPage();
      page.on('pageerror', (e) => problems.push(`${label}: page error: ${e.message}`));
      await page.goto(server.origin + '/');
      const first = await Promise.race([page.evaluate(() => window.velmora.firstFrame.then(() => true)),
                                        page.waitForTimeout(20000).then(() => false)]);
      if (!first) problems.push(`${label}: the next visit did not start offline`);
      if (server.asked.length > asked)
        problems.push(`${label}: offline, the server was asked for ${server.asked.slice(asked).join(' ')}`);
    } catch (e) {
      problems.push(`${label}: ${e.message.split('\n')[0]}`);
    } finally {
      server.stop();
      await context.close();
    }
  }
}

// A new build's worker takes over from the old one's: its cache replaces the old, and the next
// visit offline plays the new build. A pack the build did not change is taken from the old cache,
// not downloaded again (the 2 x one too, at 2 x); a changed 1 x pack is downloaded once, by the
// new worker (the page playing is the old build's). A build whose files keep the old one's dates
// (copied with them) has the server call its changed boot.js unchanged: the worker must not keep
// the old one the browser's HTTP cache has.
const NEW_BUILDS = [{ pack: 'the same', scale: 1, downloads: 0 }, { pack: 'a new', scale: 1, downloads: 1 },
                    { pack: 'the same', scale: 3, downloads: 0 },
                    { pack: 'the same', scale: 1, downloads: 0, oldDates: true }];

// The page again beside the given one, as a new build: boot.js differs, and with `changed` the
// 1 x pack (bytes no file of it covers, added at its end), with the worker made again for it.
// With `oldDates` every file keeps the date of the one it replaces.
function newBuild(pageDir, dir, changed, oldDates) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.cpSync(pageDir, dir, { recursive: true, preserveTimestamps: !!oldDates });
  fs.appendFileSync(path.join(dir, 'boot.js'), '\n// the next build\n');
  if (oldDates) {
    const { atime, mtime } = fs.statSync(path.join(pageDir, 'boot.js'));
    fs.utimesSync(path.join(dir, 'boot.js'), atime, mtime);
  }
  if (changed) {
    const data = Buffer.concat([fs.readFileSync(path.join(dir, 'velmora.data')), Buffer.from('the next build')]);
    fs.writeFileSync(path.join(dir, 'velmora.data'), data);
    const list = JSON.parse(fs.readFileSync(path.join(dir, 'velmora.data.json'), 'utf8'));
    const pack = list.packs.find((p) => p.file === 'velmora.data');
    pack.size = data.length;
    pack.sha256 = crypto.createHash('sha256').update(data).digest('hex').slice(0, 16);
    fs.writeFileSync(path.join(dir, 'velmora.data.json'), JSON.stringify(list) + '\n');
  }
  const here = path.dirname(new URL(import.meta.url).pathname);
  execFileSync(process.execPath, [path.join(here, '../../apps/web/build-page.mjs'), 'worker', dir,
                                  path.join(here, '../../apps/web/sw.js')]);
  return /const VERSION = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
}

async function newBuilds(browser, pageDir, outDir, problems) {
  for (const { pack, scale, downloads, oldDates } of NEW_BUILDS) {
    const label = `a new build with ${pack} 1 x pack at ${scale}x${oldDates ? ', dated as the old build' : ''}`;
    // At 3 device pixels a CSS pixel the frame is drawn at 2 x: the worker keeps the twins too.
    const twins = scale > 1;
    // The server serves whichever build `current` points at.
    const served = path.join(outDir, 'served');
    const current = path.join(served, 'current');
    fs.rmSync(served, { recursive: true, force: true });
    fs.mkdirSync(served, { recursive: true });
    const version = newBuild(pageDir, path.join(served, 'next'), downloads > 0, oldDates);
    fs.symlinkSync(path.resolve(pageDir), current);
    const server = await plainServer(current);
    const context = await browser.newContext({ viewport: { width: 400, height: 800 }, deviceScaleFactor: scale });
    // Everything kept: the worker in charge with the 1 x pack, and the twins when drawn at 2 x.
    const keptAll = async ({ cache, twins }) => (!cache || (await caches.keys()).join() === cache) &&
      !!(await navigator.serviceWorker.getRegistration())?.active && !!(await caches.match('velmora.data')) &&
      (!twins || !!(await caches.match('velmora-2x.data')));
    try {
      const page = await context.newPage();
      page.on('pageerror', (e) => problems.push(`${label}: page error: ${e.message}`));
      await page.goto(server.origin + '/');
      await page.evaluate(() => window.velmora.firstFrame);
      if (!await within20s(page, keptAll, { twins }))
        throw new Error('the worker did not keep the first build\'s page');
      fs.rmSync(current);
      fs.symlinkSync('next', current);
      const asked = server.asked.length;
      await page.reload();
      await page.evaluate(() => window.velmora.firstFrame);
      await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.update()));
      if (!await within20s(page, keptAll, { cache: `velmora-${version}`, twins })) {
        const held = (await page.evaluate(() => caches.keys())).join(' ');
        throw new Error(`the new build's cache did not come to hold the packs alone (caches: ${held})`);
      }
      const since = server.asked.slice(asked);
      const got = since.filter((p) => p === '/velmora.data').length;
      if (got !== downloads) problems.push(`${label}: the 1 x pack was downloaded ${got} times, not ${downloads}`);
      if (since.includes('/velmora-2x.data')) problems.push(`${label}: the 2 x pictures were downloaded again`);
      await context.setOffline(true);
      await page.reload();
      const first = await Promise.race([page.evaluate(() => window.velmora.firstFrame.then(() => true)),
                                        page.waitForTimeout(20000).then(() => false)]);
      if (!first) throw new Error('the new build did not start offline');
      const offline = await page.evaluate(async () => {
        const list = await (await fetch('velmora.data.json')).json();
        const names = list.packs.filter((p) => p.density === 2).flatMap((p) => p.files.map((f) => f.name));
        return { next: (await (await fetch('boot.js')).text()).includes('the next build'),
                 twins: names.filter((n) => FS.analyzePath('/assets/' + n).exists).length, listed: names.length };
      });
      if (!offline.next) problems.push(`${label}: offline, the page is still the old build's`);
      if (offline.twins !== (twins ? offline.listed : 0))
        problems.push(`${label}: offline, ${offline.twins} of ${offline.listed} 2 x pictures are in the game's files`);
    } catch (e) {
      problems.push(`${label}: ${e.message.split('\n')[0]}`);
    } finally {
      server.stop();
      await context.close();
    }
  }
}

// Our server answers a second request for an unchanged file with 304 and compresses what it sends.
async function serverValidators(origin, pageDir, problems) {
  const first = await fetch(`${origin}/velmora.wasm`, { headers: { 'Accept-Encoding': 'br, gzip' } });
  const body = Buffer.from(await first.arrayBuffer());
  const size = fs.statSync(path.join(pageDir, 'velmora.wasm')).size;
  if (first.headers.get('content-encoding') !== 'br' || Number(first.headers.get('content-length')) >= size)
    problems.push(`server: velmora.wasm went out as ${first.headers.get('content-encoding')}, ${body.length} bytes`);
  const again = await fetch(`${origin}/velmora.wasm`, { headers: { 'Accept-Encoding': 'br, gzip',
                                                                   'If-None-Match': first.headers.get('etag') } });
  if (again.status !== 304) problems.push(`server: an unchanged file asked again answered ${again.status}`);
}

// ?script= names a file of the page's own site; one that redirects is not followed, wherever to
// (here to the page itself, which a followed redirect would try to play).
async function redirectedScript(browser, origin, problems) {
  const context = await browser.newContext();
  await context.route(`${origin}/moved.txt`, (route) =>
    route.fulfill({ status: 302, headers: { location: `${origin}/index.html` } }));
  const page = await context.newPage();
  await page.goto(`${origin}/?script=moved.txt`);
  const outcome = await page.evaluate(() => window.velmora.result.then((r) => `played, status ${r.status}`,
                                                                       (e) => e.message));
  if (!outcome.startsWith('cannot read the script moved.txt'))
    problems.push(`?script= through a redirect: the redirect was followed (${outcome})`);
  // The page lets in nothing but its own site (the other runs show it still plays under that).
  const policy = await page.evaluate(() =>
    document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content || '');
  if (!policy.includes("default-src 'self'")) problems.push(`the page's security policy is "${policy}"`);
  await context.close();
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const executablePath = findChromium(args.chromium);
  if (!executablePath) throw new Error('no chromium on PATH (scripts/deps.sh --web installs it)');
  const server = await serve(args.page);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({ executablePath, headless: true, args: chromiumArgs() });
  const problems = [];
  try {
    // The three pages are independent; they play side by side.
    const scriptedRun = (async () => {
      const scripted = await openPage(browser, origin, '?script=tour', problems);
      const run = await scripted.page.evaluate(() => window.velmora.result);
      await saveRun(scripted.page, run, path.join(args.out, 'script'));
      if (run.status !== 0) problems.push(`?script=tour ended with status ${run.status}`);
      await scripted.context.close();
      return run;
    })();
    const drivenRun = (async () => {
      const driven = await openPage(browser, origin, '?drive', problems);
      const drive = await driveTour(driven.page);
      await saveRun(driven.page, drive, path.join(args.out, 'drive'));
      if (drive.status !== 0) problems.push(`?drive ended with status ${drive.status}`);
      await driven.context.close();
      return drive;
    })();
    // The tour drawn by WebGL, its shots read back from the GPU.
    const webglRun = (async () => {
      const gl = await openPage(browser, origin, '?script=tour&renderer=webgl', problems);
      const run = await gl.page.evaluate(() => window.velmora.result);
      const renderer = await gl.page.evaluate(() => window.velmora.renderer);
      if (renderer !== 'webgl2' && renderer !== 'webgl') problems.push(`?renderer=webgl drew with ${renderer}`);
      await saveRun(gl.page, run, path.join(args.out, 'webgl'));
      if (run.status !== 0) problems.push(`?script=tour&renderer=webgl ended with status ${run.status}`);
      await gl.context.close();
      return renderer;
    })();
    const [run, drive, , webgl] =
        await Promise.all([scriptedRun, drivenRun, playPage(browser, origin, problems), webglRun,
                           failedLoads(browser, origin, problems), serverValidators(origin, args.page, problems),
                           redirectedScript(browser, origin, problems)]);
    // The phone's page plays alone: its touch is timed against the title's animation. So do the
    // offline visits: the browser's own check for a new worker, which the offline switch does not
    // hold back, falls where the other pages' load puts it (the play page's context given back
    // pushed it into an offline reload), and would be counted as the page asking.
    await phonePage(browser, origin, problems);
    await offlinePage(browser, args.page, problems);
    await badHandovers(browser, args.page, problems);
    await newBuilds(browser, args.page, args.out, problems);

    problems.push(...compareRuns(args.headless, path.join(args.out, 'script'), '?script=tour'));
    problems.push(...compareRuns(args.headless, path.join(args.out, 'drive'), '?drive', drive.until));
    if (drive.until) {
      console.log(`?drive: held to the headless run up to ${drive.until.time.toFixed(3)} s and ` +
                  `${drive.until.shots.length} shots, before "${drive.until.touch}", a touch pointer events ` +
                  'carry only to single precision');
    }
    // The GPU plays the same game; its pictures are held to the figures, not to the byte.
    const webglDir = path.join(args.out, 'webgl');
    if (fs.readFileSync(path.join(webglDir, 'events.log'), 'utf8') !==
        fs.readFileSync(path.join(args.headless, 'events.log'), 'utf8'))
      problems.push(`?renderer=webgl (${webgl}): events.log differs from the headless run's`);
    problems.push(...compareWithinFigures(args.headless, webglDir, `?renderer=webgl (${webgl})`));
    const events = run.events.split('\n').filter(Boolean).length;
    console.log(`browser tour: ${events} events and ${run.shots.length} shots, played twice in ${path.basename(executablePath)}`);
  } finally {
    await browser.close();
    server.close();
  }
  for (const p of problems) console.log(p);
  console.log(problems.length ? `browser tour: ${problems.length} difference(s)` : 'browser tour: the same as velmora-headless');
  return problems.length ? 1 : 0;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  main().then((code) => process.exit(code), (e) => { console.error(`browser tour: ${e.message}`); process.exit(1); });
}
