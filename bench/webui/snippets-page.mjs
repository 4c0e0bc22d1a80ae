// Timings of the snippets page over a large library, against a program started with the test
// control on a data folder of its own:
//   TAVRELO_MAIN_URL=<printed address> TAVRELO_DATA_DIR=<its data folder> \
//     node bench/webui/snippets-page.mjs [snippets] [runs]
// It fills the library up to the given number of snippets (default 10000), then measures
//  - opening to first row: from the start of the main window's navigation to the frame after
//    the first snippet row is in the page (the page's code and the whole library load first);
//  - rows in the page: how many table rows the list keeps in the document;
//  - keystroke to rows: from the key press of a search to the frame after the filtered rows show.
import { launchBrowser } from '../../tests/e2e/browser.mjs';
import { openLibrary } from '../../tests/e2e/library.mjs';
import { mainUrl } from '../../tests/e2e/program.mjs';

const target = Number(process.argv[2] ?? 10000);
const runs = Number(process.argv[3] ?? 7);
const BATCH = 50;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function fillLibrary(browser) {
  const library = await openLibrary(browser);
  const have = (await library.command('get_snippet_summaries')).length;
  for (let from = have; from < target; from += BATCH) {
    const batch = [];
    for (let n = from; n < Math.min(from + BATCH, target); n += 1) {
      const id = String(n).padStart(5, '0');
      batch.push(library.add(`bench${id}`, `Bench snippet text number ${id}`, `Bench ${id}`));
    }
    await Promise.all(batch);
  }
  await library.close();
}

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

// Resolves in the page with the time from the next key press in the search to the frame after
// the list's rows changed.
function keyToRows() {
  const body = document.querySelector('.snippet-table tbody');
  return new Promise((resolve) => {
    document.addEventListener(
      'keydown',
      () => {
        performance.mark('search-key');
        new MutationObserver((_, observer) => {
          observer.disconnect();
          requestAnimationFrame(() => resolve(performance.measure('search-rows', 'search-key').duration));
        }).observe(body, { childList: true, subtree: true, characterData: true });
      },
      { once: true },
    );
  });
}

const browser = await launchBrowser();
await fillLibrary(browser);

const openToRow = [];
const rowsInPage = [];
const keystrokeToRows = [];
for (let run = 0; run < runs; run += 1) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 720 });
  await page.addInitScript(recordFirstRow);
  await page.goto(mainUrl);
  await page.waitForFunction(() => window.__firstRowMs !== undefined, null, { timeout: 30000 });
  openToRow.push(await page.evaluate(() => window.__firstRowMs));
  rowsInPage.push(await page.locator('.snippet-row').count());

  const search = page.locator('#snippets-search-input');
  const id = String((run * 997) % target).padStart(5, '0');
  await search.fill(`bench${id}`.slice(0, -1));
  await page.waitForTimeout(100);
  const measured = page.evaluate(keyToRows);
  await search.press(id.at(-1));
  keystrokeToRows.push(await measured);
  await page.close();
}
await browser.close();

const report = (name, values, unit = 'ms') =>
  console.log(`${name}: median ${Math.round(median(values) * 10) / 10} ${unit} (runs: ${values.map((v) => Math.round(v * 10) / 10).join(', ')})`);
console.log(`library: ${target} snippets`);
report('opening to first row painted', openToRow);
report('rows in the page', rowsInPage, 'rows');
report('search keystroke to filtered rows', keystrokeToRows);
