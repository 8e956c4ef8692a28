// Serves the web page's folder on this machine only, the way any static file server would:
//   node scripts/serve-web.mjs DIR [PORT]     (PORT 0: any free port; default 8080)
// Prints the address to open. The browser test serves the page with the same code.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8', '.png': 'image/png' };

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
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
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
