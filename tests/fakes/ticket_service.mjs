// A fake of the maker's ticket service on 127.0.0.1, for the browser tests of the support page.
// It prints its address ("http://127.0.0.1:PORT") once it listens, and speaks the service's wire
// form: POST /api/submit-ticket with a JSON ticket, answered by a JSON object. Each ticket is
// recorded and answered by the next scripted answer, by default 200 {"success":true,"id":<uuid>}.
// The tests drive it through:
//   POST /__control/queue {answers: [answer ...]}   queues answers, taken oldest first; an answer
//        is {status, body?} (body: a JSON value), {status, raw} (a body sent as it is, with no
//        JSON type) or {drop: true} (the connection closes without an answer)
//   GET  /__control/requests -> [{headers, body} ...]   the tickets received, oldest first
//   POST /__control/reset    forgets the tickets and the queued answers
// Pages on loopback may call it from their own origin (CORS, preflight included).
//   node tests/fakes/ticket_service.mjs
import { randomUUID } from 'node:crypto';
import { createServer } from 'node:http';

const TICKET_PATH = '/api/submit-ticket';
const MAX_BODY_BYTES = 1 << 20;
const LOOPBACK_ORIGIN = /^http:\/\/(127\.0\.0\.1|localhost)(:\d+)?$/;

let queued = [];
let received = [];

function readBody(request) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    request.on('data', (chunk) => {
      size += chunk.length;
      if (size > MAX_BODY_BYTES) reject(new Error('body too large'));
      else chunks.push(chunk);
    });
    request.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    request.on('error', reject);
  });
}

function parsed(text) {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

// Every answer closes its connection: the browser then never retries a request on a reused
// connection that a dropped answer closed, which would take the next queued answer.
function send(response, status, body, headers = {}) {
  response.writeHead(status, { Connection: 'close', ...headers });
  response.end(body);
}

const sendJson = (response, status, value, headers = {}) =>
  send(response, status, JSON.stringify(value), { 'Content-Type': 'application/json', ...headers });

function corsHeaders(request) {
  const origin = request.headers.origin;
  return origin && LOOPBACK_ORIGIN.test(origin) ? { 'Access-Control-Allow-Origin': origin, Vary: 'Origin' } : {};
}

async function ticket(request, response) {
  const text = await readBody(request);
  received.push({ headers: request.headers, body: parsed(text) });
  const answer = queued.shift() ?? { status: 200, body: { success: true, id: randomUUID() } };
  const cors = corsHeaders(request);
  if (answer.drop) {
    request.socket.destroy();
  } else if (answer.raw !== undefined) {
    send(response, answer.status, answer.raw, { 'Content-Type': 'text/plain', ...cors });
  } else if (answer.body !== undefined) {
    sendJson(response, answer.status, answer.body, cors);
  } else {
    send(response, answer.status, '', cors);
  }
}

function preflight(request, response) {
  send(response, 204, '', {
    ...corsHeaders(request),
    'Access-Control-Allow-Methods': 'POST',
    'Access-Control-Allow-Headers': 'Content-Type',
  });
}

async function control(request, response, path) {
  if (request.method === 'POST' && path === '/__control/queue') {
    const { answers } = JSON.parse(await readBody(request));
    if (!Array.isArray(answers)) return sendJson(response, 400, 'answers must be a list');
    queued.push(...answers);
    return sendJson(response, 200, { queued: queued.length });
  }
  if (request.method === 'GET' && path === '/__control/requests') return sendJson(response, 200, received);
  if (request.method === 'POST' && path === '/__control/reset') {
    queued = [];
    received = [];
    return sendJson(response, 200, null);
  }
  return sendJson(response, 404, 'no such control');
}

const server = createServer((request, response) => {
  const path = new URL(request.url, 'http://127.0.0.1').pathname;
  const handled =
    path === TICKET_PATH && request.method === 'POST'
      ? ticket(request, response)
      : path === TICKET_PATH && request.method === 'OPTIONS'
        ? preflight(request, response)
        : path.startsWith('/__control/')
          ? control(request, response, path)
          : sendJson(response, 404, 'not found');
  Promise.resolve(handled).catch((error) => {
    if (!response.headersSent) sendJson(response, 400, String(error.message ?? error));
  });
});

server.listen(0, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}`);
});

for (const signal of ['SIGTERM', 'SIGINT']) {
  process.on(signal, () => {
    server.close();
    server.closeAllConnections();
    process.exit(0);
  });
}
