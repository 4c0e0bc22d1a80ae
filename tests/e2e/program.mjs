// The running program the end-to-end tests talk to: its main window's address (printed by the
// program, asked again per test file) and its test control (token in the data folder; see
// tests/e2e/run.sh).
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const printedMainUrl = process.env.TAVRELO_MAIN_URL;
if (!printedMainUrl) throw new Error('TAVRELO_MAIN_URL is not set; run tests/e2e/run.sh');
export const origin = new URL(printedMainUrl).origin;

function controlToken() {
  const dataDir = process.env.TAVRELO_DATA_DIR;
  if (!dataDir) throw new Error('TAVRELO_DATA_DIR is not set; run tests/e2e/run.sh');
  return readFileSync(join(dataDir, 'test-control.token'), 'utf8').trim();
}

// One test-control action; resolves with its JSON answer, rejects with its error text.
export async function control(action, args = {}) {
  const response = await fetch(`${origin}/__test/${action}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Tavrelo-Test-Control': controlToken() },
    body: JSON.stringify(args),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`${action}: ${answer}`);
  return answer;
}

// The address of a window's page with its token; the window is built (shown, unfocused) first.
export async function windowAddress(label) {
  const { path } = await control('open-window', { label });
  return origin + path;
}

// The main window's address with its current token, asked of the program when a test file
// starts: a test that lets the idle main window close builds it again under a new token (each
// test file runs in a process of its own). A live binding, so reopenMainWindow updates it.
export let mainUrl = await windowAddress('main');

// Builds the main window again after it was closed, and points mainUrl at its new address.
export async function reopenMainWindow() {
  mainUrl = await windowAddress('main');
  return mainUrl;
}

// A command as the main window's page calls it; rejects with the program's error text.
export async function invokeAsMain(command, args = {}) {
  const token = new URL(mainUrl).searchParams.get('wt');
  const response = await fetch(`${origin}/ipc/${command}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Tavrelo-Window': token },
    body: JSON.stringify(args),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`${command}: ${answer}`);
  return answer;
}
