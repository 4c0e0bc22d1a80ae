// A stand-in for the program's page server, for measuring the pages alone: serves a built
// pages folder (the boot document for unknown paths), answers every command with null and
// keeps an empty event stream open. Not a test of the program.
import { createHash } from 'node:crypto';
import { readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.ogg': 'audio/ogg', '.woff2': 'font/woff2', '.png': 'image/png',
};

function inlineScriptHashes(html) {
  return [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map(
    (match) => `'sha256-${createHash('sha256').update(match[1]).digest('base64')}'`,
  );
}

export function startPageServer(root, port = 0) {
  const boot = readFileSync(join(root, 'index.html'), 'utf8');
  const policy = `default-src 'self'; script-src 'self' ${inlineScriptHashes(boot).join(' ')}; style-src 'self' 'unsafe-inline' https://fonts.googleapis.com; font-src 'self' https://fonts.gstatic.com; img-src 'self' data:; connect-src 'self'`;
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (request.method === 'POST' && path.startsWith('/ipc/')) {
      response.writeHead(200, { 'Content-Type': 'application/json' }).end('null');
      return;
    }
    if (path === '/ipc/events') {
      response.writeHead(200, { 'Content-Type': 'text/event-stream' }).write(': open\n\n');
      return;
    }
    let file = join(root, normalize(path));
    try {
      if (!statSync(file).isFile()) file = join(root, 'index.html');
    } catch {
      file = join(root, 'index.html');
    }
    const type = TYPES[extname(file)] ?? 'application/octet-stream';
    const headers = { 'Content-Type': type, 'X-Content-Type-Options': 'nosniff' };
    if (type.startsWith('text/html')) Object.assign(headers, { 'Content-Security-Policy': policy, 'Cache-Control': 'no-store' });
    response.writeHead(200, headers).end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}
