// Timings of the tasks page and the tasks menu over a large task list. It runs a program of its
// own (the test control on, build/tavrelo or TAVRELO_BIN) on a fresh data folder, stops it once
// the database exists, writes the tasks straight into it (sqlite3), starts it again and measures:
//   node bench/webui/tasks-page.mjs [tasks] [runs]
//  - Inbox tab to the first card: from a click on the tab to the frame after the first card is in
//    the page (tasks and mapped ids loaded, grouped and filtered);
//  - search keystroke to the new list: from the key press to the frame after the list changed,
//    whole and past the 200 ms typing pause;
//  - tasks menu focus to rows: from the window's focus (which a shortcut gives it) to the frame
//    after the reloaded rows are painted.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser } from '../../tests/e2e/browser.mjs';
import { startProgramIn } from '../../tests/e2e/own_program.mjs';
import { clickToShown } from './in-page.mjs';
import { report } from './timings.mjs';

const tasks = Number(process.argv[2] ?? 2000);
const runs = Number(process.argv[3] ?? 7);
const SEARCH_PAUSE_MS = 200;

// Inbox tasks "Bench task 0042 …", due over the coming weeks (a tenth undated, a fiftieth due
// today or before), with a tag each.
function seedTasks(database, count) {
  const sql = `
    WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ${count - 1})
    INSERT INTO todo_tasks (id, title, description, priority, due_date, tags, created_at, sort_order)
    SELECT 'bench-' || i, 'Bench task ' || printf('%04d', i) || ' about ' ||
             CASE i % 5 WHEN 0 THEN 'meeting' WHEN 1 THEN 'invoice' WHEN 2 THEN 'report' WHEN 3 THEN 'design' ELSE 'budget' END,
           'Notes for task ' || i, 1 + i % 4,
           CASE WHEN i % 10 = 0 THEN NULL ELSE date('now', 'localtime', ((i % 50) - 1) || ' days') END,
           '["tag' || (i % 7) || '"]', strftime('%Y-%m-%dT%H:%M:%S+00:00', 'now', '-' || i || ' minutes'), i
    FROM n;
    PRAGMA wal_checkpoint(TRUNCATE);`;
  execFileSync('sqlite3', [database], { input: sql });
}

// In the page: from the next key press to the frame after the card list changed, kept in
// `window.keyToList` (the watch is in place before the key is pressed). The page may replace the
// list's element when the results change, so the whole page is watched and the cards drawn
// compared by their text (a filtered first batch may keep its first card and its size); the
// input's own changes do not count.
function watchKeyToList() {
  window.keyToList = new Promise((resolve) => {
    const root = document.querySelector('[data-page="tasks"]');
    const shape = () => Array.from(root.querySelectorAll('.task-card'), (card) => card.textContent).join('\n');
    document.addEventListener(
      'keydown',
      () => {
        const pressed = performance.now();
        const before = shape();
        new MutationObserver((_, observer) => {
          if (shape() === before) return;
          observer.disconnect();
          requestAnimationFrame(() => resolve(performance.now() - pressed));
        }).observe(root, { childList: true, subtree: true, characterData: true });
      },
      { once: true },
    );
  });
}

// In the menu's page: from a window focus (which the shortcut gives it) to the frame after the
// reload's answers arrived and the rows were rendered from them.
function focusToRows() {
  return new Promise((resolve) => {
    const start = performance.now();
    const answered = () =>
      performance
        .getEntriesByType('resource')
        .some((timing) => timing.name.endsWith('/ipc/tasks_get_projects') && timing.startTime >= start && timing.responseEnd > 0);
    const wait = () => {
      if (!answered()) {
        requestAnimationFrame(wait);
        return;
      }
      // One more frame: the answer's render is painted.
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - start)));
    };
    window.dispatchEvent(new Event('focus'));
    requestAnimationFrame(wait);
  });
}

const folder = mkdtempSync(join(tmpdir(), 'tavrelo-bench-tasks-'));
const dataDir = join(folder, 'data');
let program = await startProgramIn(dataDir);
await program.stop();
seedTasks(join(dataDir, 'tavrelo.db'), tasks);
program = await startProgramIn(dataDir);
const browser = await launchBrowser();

const firstCard = [];
const keyTotal = [];
const menuRows = [];
try {
  for (let run = 0; run < runs; run += 1) {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1100, height: 760 });
    await page.goto(program.mainUrl);
    await page.locator('.nav-item', { hasText: 'Tasks' }).first().click();
    await page.locator('[data-page="tasks"]').waitFor();
    await page.waitForTimeout(500);
    firstCard.push(await page.evaluate(clickToShown, { click: '.tasks-tab[data-tab="inbox"]', shown: '.task-card' }));

    const search = page.getByLabel('Search tasks');
    await page.evaluate(watchKeyToList);
    // "meeting", "design" and "budget" have a "g", "invoice" and "report" do not: three fifths of
    // the list stay, and the first cards (today's, all about an invoice) go.
    await search.press('g');
    keyTotal.push(await page.evaluate(() => window.keyToList));
    await page.close();
  }
  const { path } = await program.control('open-window', { label: 'tasks-menu' });
  const menuUrl = new URL(program.mainUrl).origin + path;
  for (let run = 0; run < runs; run += 1) {
    const menu = await browser.context.newPage();
    await menu.setViewportSize({ width: 640, height: 460 });
    await menu.goto(menuUrl);
    await menu.locator('.tasks-menu-row').first().waitFor();
    menuRows.push(await menu.evaluate(focusToRows));
    await menu.close();
  }
} finally {
  await browser.close();
  await program.stop();
  rmSync(folder, { recursive: true, force: true });
}

console.log(`tasks: ${tasks}`);
report('Inbox tab to the first card painted', firstCard, { decimals: 1 });
report('search keystroke to the new list', keyTotal, { decimals: 1 });
report(`  past the ${SEARCH_PAUSE_MS} ms typing pause`, keyTotal.map((ms) => ms - SEARCH_PAUSE_MS), { decimals: 1 });
report('tasks menu focus to its rows painted', menuRows, { decimals: 1 });
