// Timings of the speech overlay's page, against a program started with the test control:
//   TAVRELO_MAIN_URL=<printed address> TAVRELO_DATA_DIR=<its data folder> \
//     node bench/webui/speech-overlay.mjs [token runs] [reader runs]
// Token: from a "speech://refinement-token" message's arrival in the overlay to the frame after
// the token shows. Reader: 250 words read one at a time at 250 wpm; the time from the first word
// to the last against the 249 intervals of 240 ms they should take (drift in percent), and the
// largest lateness of a single word against its due time.
import { launchBrowser } from '../../tests/e2e/browser.mjs';
import { invokeAsMain, windowAddress } from '../../tests/e2e/program.mjs';
import { report } from './timings.mjs';

const tokenRuns = Number(process.argv[2] ?? 30);
const readerRuns = Number(process.argv[3] ?? 1);
const WORDS = 250;
const WPM = 250;

const emit = (event, payload) => invokeAsMain('plugin:event|emit', { event, payload });

const browser = await launchBrowser();
// Every message of the page's event streams is timed as it arrives, before the page handles it.
await browser.context.addInitScript(() => {
  window.__arrivals = [];
  const Original = window.EventSource;
  window.EventSource = class extends Original {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', (message) => {
        if (JSON.parse(message.data).event === 'speech://refinement-token') window.__arrivals.push(performance.now());
      });
    }
  };
});
const page = await browser.context.newPage();
await page.setViewportSize({ width: 520, height: 320 });
await page.goto(await windowAddress('speech-overlay'));
await page.locator('.speech-overlay-root').waitFor();
await page.waitForLoadState('networkidle');

await emit('speech://refinement-state', { refining: true, mode: 'dictate', session_id: 0 });
await page.locator('.dictation-refining-label').waitFor();
const tokenTimes = [];
for (let run = 0; run < tokenRuns; run += 1) {
  const painted = page.evaluate(
    () =>
      new Promise((resolve) => {
        const root = document.querySelector('.speech-overlay-root');
        new MutationObserver((_, observer) => {
          observer.disconnect();
          requestAnimationFrame(() => resolve(performance.now() - window.__arrivals.at(-1)));
        }).observe(root, { childList: true, subtree: true, characterData: true });
      }),
  );
  await emit('speech://refinement-token', ` word${run}`);
  tokenTimes.push(await painted);
}
await emit('speech://refinement-state', { refining: false, mode: 'dictate', session_id: 0 });
report('refinement token, arrival to painted frame', tokenTimes, { decimals: 1 });

const drifts = [];
const latenesses = [];
const text = Array.from({ length: WORDS }, (_, index) => `w${index}`).join(' ');
for (let run = 0; run < readerRuns; run += 1) {
  const shown = page.evaluate(
    (count) =>
      new Promise((resolve) => {
        const times = new Map();
        new MutationObserver(() => {
          const word = document.querySelector('.rsvp-word')?.textContent;
          if (word && !times.has(word)) times.set(word, performance.now());
          if (times.size === count) resolve([...times.values()]);
        }).observe(document, { childList: true, subtree: true, characterData: true });
      }),
    WORDS,
  );
  await emit('speech://read-aloud-start', { text, word_count: WORDS, chunk_size: 1, wpm: WPM, voice_id: 'auto', language: 'en' });
  const times = await shown;
  const interval = 60_000 / WPM;
  const expected = (WORDS - 1) * interval;
  drifts.push((Math.abs(times.at(-1) - times[0] - expected) / expected) * 100);
  latenesses.push(Math.max(...times.map((time, index) => time - times[0] - index * interval)));
  await page.getByTestId('rsvp-reader').waitFor({ state: 'detached' });
}
await browser.close();
report(`reader drift over ${WORDS} words at ${WPM} wpm`, drifts, { unit: '%', decimals: 3 });
report('reader, largest lateness of one word', latenesses, { decimals: 1 });
