// Build steps of the web page that need no compiler (run by apps/web/CMakeLists.txt with node):
//   node build-page.mjs pack ASSET_DIR PAGE_DIR    the pack: velmora.data, the MANIFEST and every
//                                                  file it lists end to end (nothing else that lies
//                                                  in the folder), and velmora.data.json, where each
//                                                  one starts and ends
//   node build-page.mjs worker PAGE_DIR TEMPLATE   sw.js from TEMPLATE, with the page's files and a
//                                                  version that changes whenever one of them does
// The page loads the pack itself (page.js), so that a failed download says so on the page.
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

function pack(assetDir, pageDir) {
  const files = [], parts = [];
  let at = 0;
  for (const name of listFiles(assetDir)) {
    const bytes = fs.readFileSync(path.join(assetDir, name));
    files.push({ name, start: at, end: at + bytes.length });
    parts.push(bytes);
    at += bytes.length;
  }
  fs.mkdirSync(pageDir, { recursive: true });
  const data = Buffer.concat(parts);
  const digest = crypto.createHash('sha256').update(data).digest('hex').slice(0, 16);
  writeIfChanged(path.join(pageDir, 'velmora.data'), data);
  writeIfChanged(path.join(pageDir, 'velmora.data.json'),
                 JSON.stringify({ size: data.length, sha256: digest, files }) + '\n');
}

// Everything the page needs offline; the worker itself is fetched by the browser, never cached.
const PAGE_FILES = ['index.html', 'boot.js', 'velmora.js', 'velmora.wasm', 'velmora.data', 'velmora.data.json',
                    'manifest.webmanifest', 'favicon.png', 'apple-touch-icon.png', 'icon-192.png',
                    'icon-512.png', 'icon-maskable-512.png'];

function worker(pageDir, template) {
  const hash = crypto.createHash('sha256');
  for (const name of PAGE_FILES) {
    hash.update(name + '\0');
    hash.update(fs.readFileSync(path.join(pageDir, name)));
  }
  const text = fs.readFileSync(template, 'utf8')
    .replace('@VERSION@', hash.digest('hex').slice(0, 16))
    .replace('@FILES@', JSON.stringify(['./', ...PAGE_FILES]));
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
