// Timings of the main window's clipboard page over a large history. It runs a program of its own
// (the test control on, build/tavrelo or TAVRELO_BIN) on a fresh data folder, stops it once the
// database exists, writes the history straight into it (sqlite3), starts it again and measures:
//   node bench/webui/clipboard-page.mjs [entries] [runs]
//  - page open to 50 entries: from a click on "Clipboard" in the sidebar, coming from another
//    page, to the frame after the first 50 entries are in the page, the first time in a window
//    (the page's module is fetched) and again; with the share of the history's load (request
//    start to answer read);
//  - search keystroke to the new list: from the key press to the frame after the list changed,
//    whole and from the search request (sent once the typing pause ends) on, for the first
//    letter of a search over the whole history and for a letter narrowing ten entries to one.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser } from '../../tests/e2e/browser.mjs';
import { startProgramIn } from '../../tests/e2e/own_program.mjs';
import { report } from './timings.mjs';

const entries = Number(process.argv[2] ?? 10000);
const runs = Number(process.argv[3] ?? 7);
const FIRST_PAGE = 50;

// Entries "Bench clipboard entry 00042 …" a minute apart, the newest last, each naming two of a
// few words; every seventh used a few times.
function seedHistory(database, count) {
  const sql = `
    WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ${count - 1}),
      words(k, word) AS (VALUES (0, 'meeting'), (1, 'invoice'), (2, 'project'), (3, 'deadline'),
        (4, 'report'), (5, 'client'), (6, 'budget'), (7, 'design'), (8, 'release'), (9, 'coffee'))
    INSERT INTO clipboard_history (content, content_type, source_app, created_at, use_count, content_hash)
    SELECT 'Bench clipboard entry ' || printf('%05d', i) || ' about the ' || a.word || ' and the ' || b.word,
           'Text', 'editor.exe', strftime('%Y-%m-%dT%H:%M:%SZ', 'now', '-' || (${count} - i) || ' minutes'),
           i % 7, 'bench-' || i
    FROM n JOIN words a ON a.k = i % 10 JOIN words b ON b.k = (i / 10) % 10;
    PRAGMA wal_checkpoint(TRUNCATE);`;
  execFileSync('sqlite3', [database], { input: sql });
}

// Resolves in the page with the time from the next click on the sidebar's clipboard entry to the
// frame after `rows` entries are in the page, and the history load's share of it.
function clickToRows(rows) {
  return new Promise((resolve) => {
    const entry = [...document.querySelectorAll('.nav-item')].find((item) => item.textContent.includes('Clipboard'));
    const start = performance.now();
    new MutationObserver((_, observer) => {
      if (document.querySelectorAll('.clipboard-entry').length < rows) return;
      observer.disconnect();
      requestAnimationFrame(() => {
        const load = performance
          .getEntriesByType('resource')
          .filter((timing) => timing.name.endsWith('/ipc/get_clipboard_history') && timing.startTime >= start)
          .at(-1);
        resolve({ total: performance.now() - start, load: load ? load.responseEnd - load.startTime : NaN });
      });
    }).observe(document.body, { childList: true, subtree: true });
    entry.click();
  });
}

// Resolves in the page with the time from the next key press to the frame after the list changed,
// and from the history request that key press led to (after the typing pause) to that frame.
function keyToList() {
  const list = document.querySelector('.clipboard-list');
  return new Promise((resolve) => {
    document.addEventListener(
      'keydown',
      () => {
        const pressed = performance.now();
        new MutationObserver((_, observer) => {
          observer.disconnect();
          requestAnimationFrame(() => {
            const painted = performance.now();
            const request = performance
              .getEntriesByType('resource')
              .filter((timing) => timing.name.endsWith('/ipc/get_clipboard_history') && timing.startTime >= pressed)
              .at(-1);
            resolve({ total: painted - pressed, fromRequest: request ? painted - request.startTime : NaN });
          });
        }).observe(list, { childList: true, subtree: true, characterData: true });
      },
      { once: true },
    );
  });
}

const folder = mkdtempSync(join(tmpdir(), 'tavrelo-bench-clipboard-'));
const dataDir = join(folder, 'data');
let program = await startProgramIn(dataDir);
await program.stop();
seedHistory(join(dataDir, 'tavrelo.db'), entries);
program = await startProgramIn(dataDir);
const browser = await launchBrowser();

const firstOpenTotal = [];
const firstOpenLoad = [];
const openTotal = [];
const openLoad = [];
const startTotal = [];
const startFromRequest = [];
const narrowTotal = [];
const narrowFromRequest = [];
try {
  for (let run = 0; run < runs; run += 1) {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1100, height: 720 });
    await page.goto(program.mainUrl);
    await page.locator('[data-view="App"] .nav-item').first().waitFor();
    // The window's own start-up work (its idle-time preloads) is over before the user clicks.
    await page.waitForTimeout(1000);
    const firstOpen = await page.evaluate(clickToRows, FIRST_PAGE);
    firstOpenTotal.push(firstOpen.total);
    firstOpenLoad.push(firstOpen.load);
    await page.keyboard.press('Control+1');
    await page.locator('[data-page="clipboard"]').waitFor({ state: 'detached' });
    const opened = await page.evaluate(clickToRows, FIRST_PAGE);
    openTotal.push(opened.total);
    openLoad.push(opened.load);

    const search = page.locator('#clipboard-search-input');
    let measured = page.evaluate(keyToList);
    // Only "meeting" has an "m": a fifth of the history.
    await search.press('m');
    const started = await measured;
    startTotal.push(started.total);
    startFromRequest.push(started.fromRequest);

    const id = String((run * 1237) % entries).padStart(5, '0');
    await search.fill(`entry ${id.slice(0, -1)}`);
    await page.waitForFunction(() => document.querySelectorAll('.clipboard-entry').length === 10);
    measured = page.evaluate(keyToList);
    await search.press(id.at(-1));
    const narrowed = await measured;
    narrowTotal.push(narrowed.total);
    narrowFromRequest.push(narrowed.fromRequest);
    await page.close();
  }
} finally {
  await browser.close();
  await program.stop();
  rmSync(folder, { recursive: true, force: true });
}

console.log(`history: ${entries} entries`);
report(`first sidebar click to ${FIRST_PAGE} entries painted (page module fetched)`, firstOpenTotal, { decimals: 1 });
report('  of which the history load', firstOpenLoad, { decimals: 1 });
report(`later sidebar click to ${FIRST_PAGE} entries painted`, openTotal, { decimals: 1 });
report('  of which the history load', openLoad, { decimals: 1 });
report('first search letter to the new list', startTotal, { decimals: 1 });
report('  from the search request on', startFromRequest, { decimals: 1 });
report('narrowing letter to the new list', narrowTotal, { decimals: 1 });
report('  from the search request on', narrowFromRequest, { decimals: 1 });
