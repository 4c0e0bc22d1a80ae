// Cold load of a window's page in headless Chromium: first paint, first contentful paint and the
// moment the view is rendered, each in a fresh browser context (nothing cached) of one browser
// started once with a fresh profile.
//   node bench/webui/first-paint.mjs URL [runs] [font host latency ms]
// URL is a window address the program printed. There is no network here; with a latency the
// web-font host answers an empty style sheet after that many milliseconds, as a remote host
// would, instead of failing at once.
import { launchBrowser } from '../../tests/e2e/browser.mjs';
import { report } from './timings.mjs';

const url = process.argv[2];
const runs = Number(process.argv[3] ?? 5);
const fontLatency = process.argv[4] === undefined ? null : Number(process.argv[4]);
if (!url) throw new Error('usage: first-paint.mjs URL [runs] [font host latency ms]');

const samples = { 'first-paint': [], 'first-contentful-paint': [], 'view rendered': [] };
const browser = await launchBrowser();
for (let run = 0; run < runs; run += 1) {
  const context = await browser.context.browser().newContext();
  try {
    const page = await context.newPage();
    if (fontLatency !== null) {
      await page.route(/^https:\/\/fonts\.(googleapis|gstatic)\.com\//, async (route) => {
        await new Promise((resolve) => setTimeout(resolve, fontLatency));
        await route.fulfill({ status: 200, contentType: 'text/css', body: '' });
      });
    }
    await page.goto(url, { waitUntil: 'load' });
    await page.locator('[data-view]').first().waitFor();
    const viewAt = await page.evaluate(() => performance.now());
    // Paint entries are recorded asynchronously; wait until both are there.
    await page.waitForFunction(() => performance.getEntriesByType('paint').length >= 2, null, { timeout: 5000 });
    const paints = await page.evaluate(() =>
      performance.getEntriesByType('paint').map((entry) => [entry.name, entry.startTime]),
    );
    for (const [name, at] of paints) samples[name]?.push(at);
    samples['view rendered'].push(viewAt);
  } finally {
    await context.close();
  }
}
await browser.close();
for (const [name, values] of Object.entries(samples)) {
  if (values.length > 0) report(name, values);
}
