// Waiting for the program: it reacts on its own threads, after the action that asked.
import assert from 'node:assert/strict';

// Polls until `check` holds, for at most 5 s. `what` names the wait; as a function it is asked at
// the timeout, so that the failure can say what was seen instead.
export async function until(check, what) {
  for (let attempt = 0; attempt < 200; attempt += 1) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  assert.fail(`timed out waiting until ${typeof what === 'function' ? await what() : what}`);
}
