// Cold load of the main window in headless Chromium: first contentful paint and the time until
// the view has rendered, over several fresh browser profiles, plus the size of the pages.
//   node bench/webui/first-paint.mjs [pages folder]   (default: ui/dist; build it with vite)
import { readdirSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { launchBrowser } from '../../tests/e2e/browser.mjs';
import { startPageServer } from './page-server.mjs';

const root = resolve(process.argv[2] ?? new URL('../../ui/dist', import.meta.url).pathname);
const RUNS = 5;

function sizes(folder) {
  const total = { all: 0, js: 0, css: 0, entry: 0 };
  for (const name of readdirSync(folder, { recursive: true })) {
    const file = join(folder, name);
    if (!statSync(file).isFile()) continue;
    const size = statSync(file).size;
    total.all += size;
    if (name.endsWith('.js')) total.js += size;
    if (name.endsWith('.css')) total.css += size;
    if (/assets\/index-.*\.js$/.test(name)) total.entry += size;
  }
  return total;
}

const server = await startPageServer(root);
const url = `http://127.0.0.1:${server.address().port}/`;
const results = [];
for (let run = 0; run < RUNS; run += 1) {
  const browser = await launchBrowser();
  const page = await browser.context.newPage();
  await page.goto(url);
  await page.locator('[data-view]').waitFor();
  results.push(
    await page.evaluate(() => {
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      return { firstContentfulPaint: paint?.startTime ?? NaN, viewRendered: performance.now() };
    }),
  );
  await browser.close();
}
server.close();

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const size = sizes(root);
console.log(`pages: ${kib(size.all)} in total; scripts ${kib(size.js)} (entry module ${kib(size.entry)}); styles ${kib(size.css)}`);
console.log(`first contentful paint, median of ${RUNS}: ${median(results.map((r) => r.firstContentfulPaint)).toFixed(0)} ms`);
console.log(`view rendered, median of ${RUNS}: ${median(results.map((r) => r.viewRendered)).toFixed(0)} ms`);
