// The fake model server that tests/e2e/run.sh starts, and whose address the program under test
// has as its `ollama_url`. A test scripts its replies here and reads what the program sent.
import { invokeAsMain } from './program.mjs';
export const fakeModelUrl = process.env.TAVRELO_FAKE_MODEL_URL;
if (!fakeModelUrl) throw new Error('TAVRELO_FAKE_MODEL_URL is not set; run tests/e2e/run.sh');

async function call(method, path, body) {
  const response = await fetch(`${fakeModelUrl}/__fake/${path}`, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`fake model ${path}: ${answer.error}`);
  return answer;
}

// Every generation from now on answers `text` (until reset or scripted otherwise).
export function scriptGenerate(text) {
  return call('POST', 'generated', [text]);
}

// Every generation from now on fails with the server's error reply.
export function failGenerate(status = 500, error = 'model failed') {
  return call('POST', 'script', { path: '/api/generate', status, body: { error }, once: false });
}

// The next request to `path` (or every one, with once false) gets this reply.
export function scriptReply(path, { status = 200, body = '', chunks, once = true } = {}) {
  return call('POST', 'script', { path, status, body, chunks, once });
}

// The installed models that /api/tags lists: names or {name, size, ...} objects.
export function setModels(models) {
  return call('POST', 'models', models);
}

// Requests naming `model` answer 404, as for a model not installed, until it is pulled.
export function setMissingModel(model) {
  return call('POST', 'missing', { model });
}

// Every request to `path` waits `ms` milliseconds before it is answered.
export function delayReplies(path, ms) {
  return call('POST', 'delay', { path, ms });
}

// Back to a fresh fake: no scripts, no models, nothing recorded.
export function reset() {
  return call('POST', 'reset', {});
}

// Resets the fake and has the program read its model list again, so the models a file offered
// are not remembered by the program for the files after it.
export async function resetAndForgetModels() {
  await reset();
  await invokeAsMain('ollama_refresh_models').catch(() => {});
}

// The requests the fake received, oldest first, optionally only those to `path`:
// {method, path, headers (lower-case names), body (text), json (parsed body or null)}.
export function requests(path) {
  const query = path ? `?path=${encodeURIComponent(path)}` : '';
  return call('GET', `requests${query}`);
}

// The size a pull reports for its one layer and lists the pulled model with.
export function setPullLayerBytes(layerBytes) {
  return call('POST', 'pull', { layer_bytes: layerBytes });
}
