// A second start of the program with files (Open-with): it hands them to the running program,
// whose main page hears them once, and ends.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { receivedEvents, recordEvents } from './in-page.mjs';
import { mainUrl } from './program.mjs';

const run = promisify(execFile);
const program = process.env.TAVRELO_PROGRAM;
const dataDir = process.env.TAVRELO_DATA_DIR;

let browser;
let files;
before(async () => {
  browser = await launchBrowser();
  files = mkdtempSync(join(tmpdir(), 'tavrelo-open-with-'));
});
after(async () => {
  await browser?.close();
  rmSync(files, { recursive: true, force: true });
});

describe('open with', () => {
  it('a second start with two files and a missing one sends the main page one request with the two', async () => {
    assert.ok(program, 'TAVRELO_PROGRAM is not set; run tests/e2e/run.sh');
    const page = await browser.context.newPage();
    await page.goto(mainUrl);
    await page.evaluate(recordEvents);

    const first = join(files, 'notes one.txt');
    const second = join(files, 'two.md');
    writeFileSync(first, 'one');
    writeFileSync(second, 'two');
    const started = await run(program, ['--data-dir', dataDir, first, join(files, 'missing.txt'), second]);
    assert.equal(started.stdout, '', 'the second start prints no page address of its own');

    let requests = [];
    for (let attempt = 0; attempt < 200 && requests.length === 0; attempt += 1) {
      await new Promise((resolve) => setTimeout(resolve, 25));
      requests = await page.evaluate(receivedEvents, ['file-open-request']);
    }
    await new Promise((resolve) => setTimeout(resolve, 200));
    requests = await page.evaluate(receivedEvents, ['file-open-request']);
    assert.equal(requests.length, 1);
    assert.deepEqual(requests[0].payload, [first, second]);
    if (process.env.TAVRELO_E2E_SCREENSHOTS) {
      await page.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, 'open-with.png') });
    }
    await page.close();
  });
});
