// Timings of the magic menu page over a large library, against a program started with the test
// control on a data folder of its own:
//   TAVRELO_MAIN_URL=<printed address> TAVRELO_DATA_DIR=<its data folder> \
//     node bench/webui/magic-menu.mjs [snippets] [runs]
// It fills the library up to the given number of snippets (default 10000), then measures
//  - shortcut to rows: from the shortcut press to the frame after the loaded page shows 20 rows;
//  - keystroke to rows: from the last key of a search to the frame after its rows are shown.
import { launchBrowser } from '../../tests/e2e/browser.mjs';
import { until } from '../../tests/e2e/polling.mjs';
import { control, windowAddress } from '../../tests/e2e/program.mjs';
import { windowState } from '../../tests/e2e/windows.mjs';
import { fillLibrary } from './fill-library.mjs';
import { report } from './timings.mjs';

const target = Number(process.argv[2] ?? 10000);
const runs = Number(process.argv[3] ?? 7);

const epochNow = () => performance.timeOrigin + performance.now();

// Resolves in the page, with the epoch time of the frame after the list first holds `rows` rows
// (or the empty note when `rows` is 0), counted from the moment this is called.
function frameWhenRows(rows) {
  const list = document.querySelector('.magic-menu-results');
  const matches = () =>
    rows === 0 ? list.querySelector('.magic-menu-empty') !== null : list.querySelectorAll('.magic-menu-item').length === rows;
  return new Promise((resolve) => {
    const observer = new MutationObserver(() => {
      if (!matches()) return;
      observer.disconnect();
      requestAnimationFrame(() => resolve(performance.timeOrigin + performance.now()));
    });
    observer.observe(list, { childList: true, subtree: true });
  });
}

const browser = await launchBrowser();
await fillLibrary(browser, target);
await control('create-app', { exe: 'notepad.exe' });
if (!(await windowState('magic-menu'))?.visible) await control('press-shortcut', { shortcut: 'Ctrl+[' });
await until(async () => (await windowState('magic-menu'))?.focused, 'the magic menu has the focus');
const page = await browser.context.newPage();
await page.setViewportSize({ width: 600, height: 420 });
await page.goto(await windowAddress('magic-menu'));
await page.locator('.magic-menu-item').first().waitFor();

const shortcutToRows = [];
const keystrokeToRows = [];
for (let run = 0; run < runs; run += 1) {
  // A search that matches nothing empties the list, so that the refresh's rows are new to it.
  await page.locator('#magic-menu-search-input').fill('no such snippet at all');
  await page.locator('.magic-menu-empty').waitFor();
  await control('press-shortcut', { shortcut: 'Ctrl+[' });
  await until(async () => !(await windowState('magic-menu')).visible, 'the magic menu is hidden');
  const painted = page.evaluate(frameWhenRows, 20);
  const pressedAt = epochNow();
  await control('press-shortcut', { shortcut: 'Ctrl+[' });
  shortcutToRows.push((await painted) - pressedAt);

  await page.locator('#magic-menu-search-input').focus();
  const id = String(run * 997 % target).padStart(5, '0');
  const filtered = page.evaluate(frameWhenRows, 1).catch(() => null);
  const lastKeyAt = page.evaluate(
    () =>
      new Promise((resolve) =>
        document.addEventListener('keydown', () => resolve(performance.timeOrigin + performance.now()), { once: true }),
      ),
  );
  await page.locator('#magic-menu-search-input').fill(`bench${id}`.slice(0, -1));
  await page.keyboard.press(id.at(-1));
  const rowsAt = await Promise.race([filtered, new Promise((resolve) => setTimeout(() => resolve(null), 3000))]);
  if (rowsAt !== null) keystrokeToRows.push(rowsAt - (await lastKeyAt));
}
await browser.close();

report('shortcut press to 20 rows painted', shortcutToRows);
if (keystrokeToRows.length > 0) report('last keystroke to filtered rows', keystrokeToRows);
else console.log('last keystroke to filtered rows: the search never showed exactly one row');
