// Build steps of the web page that need no compiler (run by apps/web/CMakeLists.txt with node):
//   node build-page.mjs pack ASSET_DIR PAGE_DIR    the packs: velmora.data, the MANIFEST and every
//                                                  file it lists end to end but the 2 x twins
//                                                  (name@2x.png), velmora-2x.data the twins alone
//                                                  (nothing else that lies in the folder), and
//                                                  velmora.data.json, where each file of each pack
//                                                  starts and ends
//   node build-page.mjs worker PAGE_DIR TEMPLATE   sw.js from TEMPLATE, with the page's files, their
//                                                  digests and a version that changes whenever one of
//                                                  them does
// The page loads the packs itself (boot.js), so that a failed download says so on the page, and
// the twins only where the frame is drawn at 2 x: a 1 x screen never shows them.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

// Files are written under a temporary name and renamed, and not at all when nothing changed, so a
// server never sends half a file and an unchanged build keeps its version.
function writeIfChanged(file, bytes) {
  try {
    if (Buffer.compare(fs.readFileSync(file), Buffer.from(bytes)) === 0) return;
  } catch {}
  fs.writeFileSync(file + '.tmp', bytes);
  fs.renameSync(file + '.tmp', file);
}

// The MANIFEST's names (the first column), and the MANIFEST itself, in a fixed order.
function listFiles(root) {
  const names = fs.readFileSync(path.join(root, 'MANIFEST'), 'utf8').split('\n')
    .filter((line) => line && !line.startsWith('#')).map((line) => line.split('\t')[0]);
  return ['MANIFEST', ...names].sort();
}

// A 2 x twin, as the texture cache names it: "a/b@2x.png" beside "a/b.png"; the twins' own pack.
const TWIN = /@2x\.[^./]+$/;
const TWIN_PACK = 'velmora-2x.data';

// One pack: its files end to end, and where each one lies.
function packFiles(assetDir, names, file, density) {
  const files = [], parts = [];
  let at = 0;
  for (const name of names) {
    const bytes = fs.readFileSync(path.join(assetDir, name));
    files.push({ name, start: at, end: at + bytes.length });
    parts.push(bytes);
    at += bytes.length;
  }
  const data = Buffer.concat(parts);
  const sha256 = crypto.createHash('sha256').update(data).digest('hex').slice(0, 16);
  return { data, entry: { file, density, size: data.length, sha256, files } };
}

function pack(assetDir, pageDir) {
  const names = listFiles(assetDir);
  const packs = [packFiles(assetDir, names.filter((n) => !TWIN.test(n)), 'velmora.data', 1),
                 packFiles(assetDir, names.filter((n) => TWIN.test(n)), TWIN_PACK, 2)];
  fs.mkdirSync(pageDir, { recursive: true });
  for (const p of packs) writeIfChanged(path.join(pageDir, p.entry.file), p.data);
  writeIfChanged(path.join(pageDir, 'velmora.data.json'), JSON.stringify({ packs: packs.map((p) => p.entry) }) + '\n');
}

// Everything the page needs offline; the worker itself is fetched by the browser, never cached.
// The worker downloads them as it installs but the 1 x pack, which the page of a first visit is
// downloading already and hands over. The twins' pack is not among them: the worker keeps it once
// a 2 x page has downloaded it.
const HANDED_OVER = ['velmora.data'];
const KEPT_WHEN_FETCHED = [TWIN_PACK];
const PAGE_FILES = ['index.html', 'boot.js', 'velmora.js', 'velmora.wasm', 'velmora.data', 'velmora.data.json',
                    'manifest.webmanifest', 'favicon.png', 'apple-touch-icon.png', 'icon-192.png',
                    'icon-512.png', 'icon-maskable-512.png'];

// The worker keeps a file only with the digest written here, so it never keeps another build's
// file that a server or the browser's HTTP cache sends as unchanged.
function worker(pageDir, template) {
  const hash = crypto.createHash('sha256'), digests = {};
  for (const name of PAGE_FILES) {
    const bytes = fs.readFileSync(path.join(pageDir, name));
    hash.update(name + '\0');
    hash.update(bytes);
    if (HANDED_OVER.includes(name)) continue;
    digests[name] = crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);
  }
  const text = fs.readFileSync(template, 'utf8')
    .replace('@VERSION@', hash.digest('hex').slice(0, 16))
    .replace('@FILES@', JSON.stringify(digests))
    .replace('@HANDED_OVER@', JSON.stringify(HANDED_OVER))
    .replace('@LATER@', JSON.stringify(KEPT_WHEN_FETCHED));
  writeIfChanged(path.join(pageDir, 'sw.js'), text);
}

const [step, a, b] = process.argv.slice(2);
try {
  if (step === 'pack' && a && b) pack(a, b);
  else if (step === 'worker' && a && b) worker(a, b);
  else {
    console.error('usage: node build-page.mjs pack ASSET_DIR PAGE_DIR | worker PAGE_DIR TEMPLATE');
    process.exit(2);
  }
} catch (e) {
  console.error(`build-page ${step}: ${e.message}`);
  process.exit(1);
}
