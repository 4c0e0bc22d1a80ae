// The menus' searches wait until the typing pauses. Playwright sends keys one at a time and a
// loaded machine can leave more than the pause between two of them, so the keys are typed with the
// page's clock stopped and the clock is then moved over the pause by hand.
import assert from 'node:assert/strict';

// The menus' pause before a search (SEARCH_DEBOUNCE_MS in the pages).
export const SEARCH_DEBOUNCE_MS = 150;

// Call before the page is opened: the page's timers then follow a clock the test can stop.
export const followTheTestClock = (page) => page.clock.install();

// Types `text` with the clock stopped and checks that no search goes out (`searchesSent` counts
// them) until the pause has passed in full, then lets the clock run again.
export async function typeAndPassTheDebounce(page, text, searchesSent) {
  const before = searchesSent();
  // A second ahead: the fake clock's own time can be ahead of what the page reads from it (a timer it
  // ran moves it), and it cannot be paused in its past.
  await page.clock.pauseAt(Date.now() + 1000);
  try {
    await page.keyboard.type(text);
    await page.clock.runFor(SEARCH_DEBOUNCE_MS - 1);
    assert.equal(searchesSent(), before, `no search before ${SEARCH_DEBOUNCE_MS} ms without a key`);
    await page.clock.runFor(1);
  } finally {
    await page.clock.resume();
  }
}
