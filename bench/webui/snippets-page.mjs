// Timings of the snippets page over a large library, against a program started with the test
// control on a data folder of its own:
//   TAVRELO_MAIN_URL=<printed address> TAVRELO_DATA_DIR=<its data folder> \
//     node bench/webui/snippets-page.mjs [snippets] [runs]
// It fills the library up to the given number of snippets (default 10000), then measures
//  - window to first row: from the start of the main window's navigation to the frame after
//    the first snippet row is in the page (the frame, the page's code and the library load);
//    with the share of the library's load (request start to answer read);
//  - page to first row: from a click on "Snippets" in the sidebar, coming from another page, to
//    the frame after the first row is in the page (the library loads again);
//  - rows in the page: how many table rows the list keeps in the document;
//  - keystroke to rows: from the key press of a search to the frame after the filtered rows show.
import { launchBrowser } from '../../tests/e2e/browser.mjs';
import { mainUrl } from '../../tests/e2e/program.mjs';
import { fillLibrary } from './fill-library.mjs';
import { clickToShown, keyToChange } from './in-page.mjs';
import { report } from './timings.mjs';

const target = Number(process.argv[2] ?? 10000);
const runs = Number(process.argv[3] ?? 7);

// Runs in the page before its scripts: notes the frame after the first row appears.
function recordFirstRow() {
  new MutationObserver((_, observer) => {
    if (!document.querySelector('.snippet-row')) return;
    observer.disconnect();
    requestAnimationFrame(() => {
      window.__firstRowMs = performance.now();
    });
  }).observe(document, { childList: true, subtree: true });
}

// The time the library's load took, from its request to its answer, in the page's clock.
function libraryLoad() {
  const loads = performance.getEntriesByType('resource').filter((entry) => entry.name.includes('/ipc/get_snippet_summaries'));
  const last = loads.at(-1);
  return last ? last.responseEnd - last.startTime : NaN;
}

const browser = await launchBrowser();
await fillLibrary(browser, target);

const openToRow = [];
const openLoad = [];
const pageToRow = [];
const pageLoad = [];
const rowsInPage = [];
const keystrokeToRows = [];
for (let run = 0; run < runs; run += 1) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 720 });
  await page.addInitScript(recordFirstRow);
  await page.goto(mainUrl);
  await page.waitForFunction(() => window.__firstRowMs !== undefined, null, { timeout: 30000 });
  openToRow.push(await page.evaluate(() => window.__firstRowMs));
  openLoad.push(await page.evaluate(libraryLoad));
  rowsInPage.push(await page.locator('.snippet-row').count());

  await page.keyboard.press('Control+2');
  await page.locator('.snippets-page').waitFor({ state: 'detached' });
  pageToRow.push(await page.evaluate(clickToShown, { click: '.nav-item', text: 'Snippets', shown: '.snippet-row' }));
  pageLoad.push(await page.evaluate(libraryLoad));

  const search = page.locator('#snippets-search-input');
  const id = String((run * 997) % target).padStart(5, '0');
  await search.fill(`bench${id}`.slice(0, -1));
  await page.waitForTimeout(100);
  const measured = page.evaluate(keyToChange, '.snippet-table tbody');
  await search.press(id.at(-1));
  keystrokeToRows.push(await measured);
  await page.close();
}
await browser.close();

console.log(`library: ${target} snippets`);
report('window navigation to first row painted', openToRow, { decimals: 1 });
report('  of which the library load', openLoad, { decimals: 1 });
report('sidebar click to first row painted', pageToRow, { decimals: 1 });
report('  of which the library load', pageLoad, { decimals: 1 });
report('rows in the page', rowsInPage, { unit: 'rows', decimals: 1 });
report('search keystroke to filtered rows', keystrokeToRows, { decimals: 1 });
