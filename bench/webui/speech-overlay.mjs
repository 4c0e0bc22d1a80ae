// Timings of the speech overlay's page, against a program started with the test control:
//   TAVRELO_MAIN_URL=<printed address> TAVRELO_DATA_DIR=<its data folder> \
//     node bench/webui/speech-overlay.mjs [token runs] [reader runs]
// Token: from a "speech://refinement-token" message's arrival in the overlay to the frame after
// the token shows. Reader: 250 words read one at a time at 250 wpm; the time from the first word
// to the last against the 249 intervals of 240 ms they should take (drift in percent), and the
// largest lateness of a single word against its due time. The page's observers record the times;
// the bench only polls them (a page evaluation left pending while events arrive loses the page).
import { launchBrowser } from '../../tests/e2e/browser.mjs';
import { invokeAsMain, windowAddress } from '../../tests/e2e/program.mjs';
import { report } from './timings.mjs';

const tokenRuns = Number(process.argv[2] ?? 30);
const readerRuns = Number(process.argv[3] ?? 1);
const WORDS = 250;
const WPM = 250;

const emit = (event, payload) => invokeAsMain('plugin:event|emit', { event, payload });
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(page, check, everyMs) {
  for (;;) {
    const value = await page.evaluate(check);
    if (value) return value;
    await pause(everyMs);
  }
}

const browser = await launchBrowser();
// Every token message is timed as it arrives, before the page handles it; the frame after each
// change of the tokens' text is timed too.
await browser.context.addInitScript(() => {
  window.__arrivals = [];
  window.__painted = [];
  window.__words = new Map();
  const Original = window.EventSource;
  window.EventSource = class extends Original {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', (message) => {
        if (JSON.parse(message.data).event === 'speech://refinement-token') window.__arrivals.push(performance.now());
      });
    }
  };
  let shownTokens = '';
  new MutationObserver(() => {
    const tokens = document.querySelector('.overlay-tokens')?.textContent ?? '';
    if (tokens !== shownTokens) {
      shownTokens = tokens;
      requestAnimationFrame(() => window.__painted.push(performance.now()));
    }
    const word = document.querySelector('.rsvp-word')?.textContent;
    if (word && !window.__words.has(word)) window.__words.set(word, performance.now());
  }).observe(document, { childList: true, subtree: true, characterData: true });
});
const page = await browser.context.newPage();
await page.setViewportSize({ width: 520, height: 320 });
await page.goto(await windowAddress('speech-overlay'));
await page.locator('.speech-overlay-root').waitFor();
await page.waitForLoadState('networkidle');

await emit('speech://refinement-state', { refining: true, mode: 'dictate', session_id: 0 });
await page.locator('.dictation-refining-label').waitFor();
for (let run = 0; run < tokenRuns; run += 1) {
  await emit('speech://refinement-token', ` word${run}`);
  await until(page, `window.__painted.length >= ${run + 1}`, 10);
}
const { arrivals, painted } = await page.evaluate(() => ({ arrivals: window.__arrivals, painted: window.__painted }));
await emit('speech://refinement-state', { refining: false, mode: 'dictate', session_id: 0 });
report('refinement token, arrival to painted frame', painted.map((time, index) => time - arrivals[index]), { decimals: 1 });

const drifts = [];
const latenesses = [];
const interval = 60_000 / WPM;
for (let run = 0; run < readerRuns; run += 1) {
  const text = Array.from({ length: WORDS }, (_, index) => `r${run}w${index}`).join(' ');
  await page.evaluate(() => window.__words.clear());
  await emit('speech://read-aloud-start', { text, word_count: WORDS, chunk_size: 1, wpm: WPM, voice_id: 'auto', language: 'en' });
  const times = await until(page, `window.__words.size >= ${WORDS} && [...window.__words.values()]`, 1000);
  const expected = (WORDS - 1) * interval;
  drifts.push((Math.abs(times.at(-1) - times[0] - expected) / expected) * 100);
  latenesses.push(Math.max(...times.map((time, index) => time - times[0] - index * interval)));
  await page.getByTestId('rsvp-reader').waitFor({ state: 'detached' });
}
await browser.close();
report(`reader drift over ${WORDS} words at ${WPM} wpm`, drifts, { unit: '%', decimals: 3 });
report('reader, largest lateness of one word', latenesses, { decimals: 1 });
