// Serves the web page's folder on this machine only, as a good static file server would:
//   node scripts/serve-web.mjs DIR [PORT]     (PORT 0: any free port; default 8080)
// Prints the address to open. Each answer carries validators (ETag, Last-Modified) and is
// compressed (brotli or gzip) where the browser accepts it, so a reload transfers next to
// nothing; the browser test serves the page with the same code.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                '.json': 'application/json', '.webmanifest': 'application/manifest+json',
                '.txt': 'text/plain; charset=utf-8', '.png': 'image/png' };
// PNG is compressed already.
const SQUEEZE = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.webmanifest', '.txt']);

// Compressed bodies, made once a file version: brotli at a middling quality (quick enough for the
// pack on the first request, and not far from the best).
const squeezed = new Map();
function compressed(file, stat, encoding) {
  const key = `${file}\0${stat.size}\0${stat.mtimeMs}\0${encoding}`;
  if (!squeezed.has(key)) {
    const bytes = fs.readFileSync(file);
    squeezed.set(key, encoding === 'br'
      ? zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 7,
                                                   [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } })
      : zlib.gzipSync(bytes, { level: 9 }));
  }
  return squeezed.get(key);
}

// The best encoding the request accepts (q=0 refuses one).
function pickEncoding(header) {
  const accepted = new Map();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    accepted.set(name.trim().toLowerCase(), q ? Number(q.slice(2)) : 1);
  }
  for (const encoding of ['br', 'gzip']) if ((accepted.get(encoding) ?? 0) > 0) return encoding;
  return null;
}

// Resolves with the listening server; files outside DIR are never served.
export function serve(dir, port = 0) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let file;
    try {
      const url = new URL(req.url, 'http://localhost');
      file = path.resolve(root, '.' + decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname));
    } catch {
      res.writeHead(400);
      return res.end();
    }
    let stat = null;
    try {
      if (file.startsWith(root + path.sep)) stat = fs.statSync(file);
    } catch {}
    if (!stat || !stat.isFile() || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(stat && stat.isFile() ? 405 : 404);
      return res.end();
    }
    const ext = path.extname(file);
    const encoding = SQUEEZE.has(ext) ? pickEncoding(req.headers['accept-encoding']) : null;
    const tag = '"' + crypto.createHash('sha1').update(`${stat.size}-${stat.mtimeMs}-${stat.ino}`).digest('hex')
                  .slice(0, 20) + (encoding ? '-' + encoding : '') + '"';
    const headers = { 'Content-Type': TYPES[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                      ETag: tag, 'Last-Modified': stat.mtime.toUTCString(), Vary: 'Accept-Encoding' };
    // Asked again with the validators: nothing changed, nothing sent.
    const since = Date.parse(req.headers['if-modified-since'] || '');
    const matches = req.headers['if-none-match'] !== undefined
      ? req.headers['if-none-match'].split(',').some((t) => t.trim() === tag || t.trim() === '*')
      : !Number.isNaN(since) && Math.floor(stat.mtimeMs / 1000) <= Math.floor(since / 1000);
    if (matches) {
      res.writeHead(304, headers);
      return res.end();
    }
    let body;
    try {
      body = encoding ? compressed(file, stat, encoding) : fs.readFileSync(file);
    } catch {
      res.writeHead(500);
      return res.end();
    }
    if (encoding) headers['Content-Encoding'] = encoding;
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir, port = '8080'] = process.argv.slice(2);
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(`usage: node scripts/serve-web.mjs DIR [PORT]   (DIR holds the page's index.html)`);
    process.exit(2);
  }
  serve(dir, Number(port)).then((server) => {
    console.log(`Velmora in the browser: http://127.0.0.1:${server.address().port}/   (Ctrl-C stops)`);
  }, (e) => {
    console.error(`cannot serve on port ${port}: ${e.message}`);
    process.exit(1);
  });
}
