// A static file server for the page folder on 127.0.0.1, as scripts/web --serve gives: the precompressed
// copy the browser accepts (brotli, gzip) with its Content-Encoding, versioned files cached for good and
// the rest revalidated, wasm with its own type; used by the browser test.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.pack': 'application/octet-stream', '.png': 'image/png', '.jpg': 'image/jpeg', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.txt': 'text/plain'
};
// name.<12 hex digits>.ext: a content-hashed name, whose bytes never change.
const VERSIONED = /\.[0-9a-f]{12}\.[a-z]+$/;

// Resolves to { server, port, bytesServed(), requests }.
function serve(root, port = 0) {
  const base = path.resolve(root);
  let served = 0;
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = path.normalize(path.join(base, decodeURIComponent(url.pathname)));
    if (file !== base && !file.startsWith(base + path.sep)) { res.writeHead(403); res.end(); return; }
    if (file === base || url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    requests.push(url.pathname);
    const accepts = String(req.headers['accept-encoding'] || '');
    const encodings = [['br', '.br'], ['gzip', '.gz']].filter(([e, ext]) => accepts.includes(e) && fs.existsSync(file + ext));
    const [encoding, ext] = encodings[0] || [null, ''];
    fs.readFile(file + ext, (err, data) => {
      if (err) { res.writeHead(404); res.end('not found'); return; }
      served += data.length;
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Content-Length': data.length, 'Vary': 'Accept-Encoding',
        'Cache-Control': VERSIONED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache'
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      res.writeHead(200, headers);
      res.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => resolve({ server, port: server.address().port, bytesServed: () => served, requests }));
  });
}

module.exports = { serve };
