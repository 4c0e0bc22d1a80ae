// Waiting for the program: it reacts on its own threads, after the action that asked.
import assert from 'node:assert/strict';

// Polls until `check` holds, for at most 5 s.
export async function until(check, what) {
  for (let attempt = 0; attempt < 200; attempt += 1) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  assert.fail(`timed out waiting until ${what}`);
}
