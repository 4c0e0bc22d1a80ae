// Timing of the references page's search, against a program started with the test control:
//   TAVRELO_MAIN_URL=<printed address> TAVRELO_DATA_DIR=<its data folder> \
//     node bench/webui/references-page.mjs [runs]
// It opens the references page from the sidebar and measures, for each run, a keystroke in the
// search field to the frame after the filtered grid shows: from every link to the links one
// letter finds (the largest change), and one more letter narrowing a search ("pri" to "priv").
import { launchBrowser } from '../../tests/e2e/browser.mjs';
import { mainUrl } from '../../tests/e2e/program.mjs';
import { keyToChange } from './in-page.mjs';
import { report } from './timings.mjs';

const runs = Number(process.argv[2] ?? 15);

const browser = await launchBrowser();
const page = await browser.context.newPage();
await page.setViewportSize({ width: 1100, height: 720 });
await page.goto(mainUrl);
await page.locator('.nav-item', { hasText: 'References' }).click();
await page.locator('.references-page').waitFor();
const search = page.locator('#ref-search-input');

async function measure(before, key) {
  await search.fill(before);
  await page.waitForTimeout(50);
  const measured = page.evaluate(keyToChange, '.references-page');
  await search.press(key);
  return measured;
}

const firstLetter = [];
const narrowing = [];
for (let run = 0; run < runs; run += 1) {
  firstLetter.push(await measure('', 'p'));
  narrowing.push(await measure('pri', 'v'));
}
await browser.close();

report('search keystroke to filtered grid, all links to one letter', firstLetter, { decimals: 1 });
report('search keystroke to filtered grid, narrowing a search', narrowing, { decimals: 1 });
