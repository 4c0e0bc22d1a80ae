// An https page server on 127.0.0.1 for the inspect tests: a throwaway certificate authority and
// server certificate made with openssl, and the program's inspect fetcher told (test control
// "map-inspect-host") to reach `host` there and to trust that authority.
//
//   const site = await startHttpsPages({ '/order': '<span id="total">42.50</span>' });
//   site.url('/order')  // "https://inspect.test:PORT/order", what a page puts in the panel
//   await site.close();
//
// A page is its HTML text, or {status, body, contentType}; other paths answer 404.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { control } from './program.mjs';

function openssl(folder, args) {
  execFileSync('openssl', args, { cwd: folder, stdio: ['ignore', 'ignore', 'pipe'] });
}

// ca.pem signs server.pem, which names `host`; EC keys keep it quick.
function makeCertificates(folder, host) {
  const key = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];
  openssl(folder, ['req', '-x509', ...key, '-keyout', 'ca.key', '-out', 'ca.pem', '-days', '2',
    '-subj', '/CN=Tavrelo inspect test authority', '-addext', 'keyUsage=critical,keyCertSign,cRLSign']);
  openssl(folder, ['req', ...key, '-keyout', 'server.key', '-out', 'server.csr', '-subj', `/CN=${host}`]);
  writeFileSync(
    join(folder, 'server.ext'),
    `subjectAltName=DNS:${host}\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n`,
  );
  openssl(folder, ['x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial',
    '-out', 'server.pem', '-days', '2', '-extfile', 'server.ext']);
}

function reply(response, page) {
  if (page === undefined) {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    return;
  }
  const { status = 200, body = '', contentType = 'text/html; charset=utf-8' } =
    typeof page === 'string' ? { body: page } : page;
  response.writeHead(status, { 'Content-Type': contentType }).end(body);
}

export async function startHttpsPages(pages, { host = 'inspect.test' } = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'tavrelo-inspect-'));
  try {
    makeCertificates(folder, host);
    const server = createServer(
      { key: readFileSync(join(folder, 'server.key')), cert: readFileSync(join(folder, 'server.pem')) },
      (request, response) => reply(response, pages[new URL(request.url, 'https://x').pathname]),
    );
    await new Promise((resolve, reject) => {
      server.once('error', reject);
      server.listen(0, '127.0.0.1', resolve);
    });
    const { port } = server.address();
    await control('map-inspect-host', { host, address: '127.0.0.1', caFile: join(folder, 'ca.pem') });
    return {
      host,
      url: (path = '/') => `https://${host}:${port}${path}`,
      close: async () => {
        server.closeAllConnections();
        await new Promise((resolve) => server.close(resolve));
        rmSync(folder, { recursive: true, force: true });
      },
    };
  } catch (error) {
    rmSync(folder, { recursive: true, force: true });
    throw error;
  }
}
