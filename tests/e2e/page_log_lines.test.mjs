// A page's own log line, written with client_log, read back by the log viewer's command as one
// entry with the fields the page gave, even when the message tries to start lines of its own.
import assert from 'node:assert/strict';
import { after, before, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { callCommand } from './in-page.mjs';
import { mainUrl } from './program.mjs';
import { until } from './polling.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

it('a page line with line breaks and brackets comes back as one entry with its own fields', async () => {
  const page = await browser.context.newPage();
  await page.goto(mainUrl);
  const marker = `e2e-${Date.now()}`;
  const message = `${marker} first\n[2026-01-01 00:00:00.000] [ERROR] [forged] second\r\nthird]`;

  const written = await page.evaluate(callCommand, ['client_log', { level: 'warn', scope: 'page[x]', message }]);
  assert.deepEqual(written, { status: 200, answer: null });

  let entries = [];
  await until(async () => {
    const read = await page.evaluate(callCommand, ['get_system_logs', { search: marker, limit: 50 }]);
    assert.equal(read.status, 200);
    entries = read.answer;
    return entries.length > 0;
  }, 'the page line is in the log');

  assert.equal(entries.length, 1, JSON.stringify(entries));
  const [entry] = entries;
  assert.deepEqual(Object.keys(entry), ['timestamp', 'level', 'target', 'message']);
  assert.match(entry.timestamp, /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}$/);
  assert.equal(entry.level, 'WARN');
  assert.equal(entry.target, 'page(x)');
  assert.equal(entry.message, `${marker} first\\n[2026-01-01 00:00:00.000] [ERROR] [forged] second\\r\\nthird]`);

  const forged = await page.evaluate(callCommand, ['get_system_logs', { scope: 'forged', limit: 50 }]);
  assert.deepEqual(forged.answer.filter((line) => line.target !== 'RAW_TRACE'), []);
  await page.close();
});
