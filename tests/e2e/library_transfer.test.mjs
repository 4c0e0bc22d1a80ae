// End-to-end checks of moving the library in and out from the snippets page's "More" menu: CSV
// imports in both modes with their error report, CSV and JSON exports written after the privacy
// question, the legacy expander's combo list through its dialog, and the cheat sheet saved and
// opened. The library is shared with other test files, so every keyword here is this run's own.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot } from './browser.mjs';
import { recordToasts } from './in-page.mjs';
import { control, invokeAsMain, mainUrl } from './program.mjs';
import { until } from './polling.mjs';

const RUN = Date.now().toString(36);
const unique = (name) => `${name}-${RUN}`;
const CSV_HEADER = 'Keyword,Name,Snippet,Description,Group,Matching Mode,Case Sensitivity,Enabled,AI Generated';

let browser;
let fixtures;
before(async () => {
  browser = await launchBrowser();
  fixtures = mkdtempSync(join(tmpdir(), 'tavrelo-library-transfer-'));
});
after(async () => {
  await browser?.close();
  if (fixtures) rmSync(fixtures, { recursive: true, force: true });
});

async function openPage() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 720 });
  await page.addInitScript(recordToasts);
  await page.goto(mainUrl);
  await page.locator('.snippets-page .groups-panel').waitFor();
  return page;
}

const toasts = (page) => page.evaluate(() => window.__toasts);
async function toastShown(page, text) {
  await until(async () => (await toasts(page)).includes(text), `the toast "${text}"`);
}

const screenshot = (page, name) => saveScreenshot(page, `library-transfer-${name}.png`);

async function chooseFromMoreMenu(page, item) {
  await page.getByRole('button', { name: '⋮ More' }).click();
  await page.getByRole('menuitem', { name: item }).click();
}

const storedText = async (keyword) => (await invokeAsMain('get_snippets')).find((s) => s.keyword === keyword)?.snippet;
const keywordsNow = async () => (await invokeAsMain('get_snippets')).map((snippet) => snippet.keyword);

describe('library import and export', () => {
  it('imports a CSV file replacing or adding copies, and reports the lines it skipped', async () => {
    const keyword = unique('csvkw');
    const file = join(fixtures, 'library.csv');
    writeFileSync(file, `${CSV_HEADER}\n${keyword},From CSV,csv text,,,Loose,CaseSensitive,true,false\nonly,two\n`);
    const page = await openPage();

    const mine = async () => (await keywordsNow()).filter((k) => k.startsWith(keyword));
    for (const [answer, expected] of [['ok', 1], ['cancel', 2]]) {
      await control('queue-dialog-answer', { kind: 'open', answer: file });
      await control('queue-dialog-answer', { kind: 'message', answer });
      await chooseFromMoreMenu(page, '📥 Import as CSV');
      await until(async () => (await mine()).length === expected, `${expected} snippets after answering ${answer}`);
    }
    // The error report follows the count at once and takes its place.
    await toastShown(page, 'Errors: Skipping malformed line: only,two');
    await screenshot(page, 'csv-import');
    const copies = await mine();
    assert.ok(copies.some((k) => new RegExp(`^${keyword}-[0-9a-f]{4}$`).test(k)), copies.join(', '));

    // OK again rewrites the snippet the first import made.
    writeFileSync(file, `${CSV_HEADER}\n${keyword},From CSV,changed text,,,Loose,CaseSensitive,true,false\nonly,two\n`);
    await control('queue-dialog-answer', { kind: 'open', answer: file });
    await control('queue-dialog-answer', { kind: 'message', answer: 'ok' });
    await chooseFromMoreMenu(page, '📥 Import as CSV');
    await until(async () => (await storedText(keyword)) === 'changed text', 'the snippet was rewritten');
    assert.equal((await mine()).length, 2);
    await page.close();
  });

  it('writes CSV and JSON exports to the chosen files after the privacy question', async () => {
    const keyword = unique('exportkw');
    await invokeAsMain('add_snippet', { keyword, snippetText: 'say "hi"', name: 'Exported', description: '', aiGenerated: false, groupId: null });
    const page = await openPage();

    const csv = join(fixtures, 'tavrelo-export.csv');
    await control('queue-dialog-answer', { kind: 'save', answer: csv });
    await control('queue-dialog-answer', { kind: 'message', answer: 'ok' });
    await chooseFromMoreMenu(page, '📤 Export as CSV');
    await toastShown(page, `Saved to ${csv}`);
    const lines = readFileSync(csv, 'utf8').split('\n');
    assert.equal(lines[0], CSV_HEADER);
    assert.ok(lines.includes(`"${keyword}","Exported","say ""hi""","","","Strict","CaseSensitive",true,false`), lines.join('\n'));
    const asked = (await control('dialogs')).filter((dialog) => dialog.kind === 'message').at(-1);
    assert.equal(asked.title, 'Privacy Warning');
    assert.ok(asked.message.startsWith('WARNING: This CSV export may contain unencrypted snippets'), asked.message);

    const json = join(fixtures, 'tavrelo-export.json');
    await control('queue-dialog-answer', { kind: 'save', answer: json });
    await control('queue-dialog-answer', { kind: 'message', answer: 'ok' });
    await chooseFromMoreMenu(page, '📤 Export as JSON');
    await toastShown(page, `Saved to ${json}`);
    const document = JSON.parse(readFileSync(json, 'utf8'));
    assert.equal(document.version, '1.0');
    assert.equal(document.snippets.find((snippet) => snippet.keyword === keyword)?.snippet, 'say "hi"');

    const refused = join(fixtures, 'refused.json');
    await control('queue-dialog-answer', { kind: 'save', answer: refused });
    await control('queue-dialog-answer', { kind: 'message', answer: 'cancel' });
    await chooseFromMoreMenu(page, '📤 Export as JSON');
    await toastShown(page, 'Failed to export JSON file: Export cancelled by user');
    assert.equal(existsSync(refused), false);
    await page.close();
  });

  it('imports the legacy combo list through its dialog and shows the figures', async () => {
    const keyword = unique('legacykw');
    const group = unique('Legacy group');
    const file = join(fixtures, 'comboList.json');
    writeFileSync(
      file,
      JSON.stringify({
        groups: [{ uuid: 'g1', name: group, description: '' }],
        combos: [
          { name: 'Legacy', keyword, snippet: 'from the old program', group: 'g1', matchingMode: 1 },
          { name: 'Legacy again', keyword, snippet: 'overwrites the first' },
        ],
      }),
    );
    const page = await openPage();
    await chooseFromMoreMenu(page, '📥 Import from Beeftext');
    const dialog = page.locator('.legacy-import');
    await dialog.waitFor();
    await control('queue-dialog-answer', { kind: 'open', answer: file });
    await control('queue-dialog-answer', { kind: 'message', answer: 'ok' });
    await dialog.getByRole('button', { name: 'Click to select file' }).click();
    await dialog.locator('.legacy-import-result').waitFor();
    assert.deepEqual(await dialog.locator('.import-figure strong').allInnerTexts(), ['2', '1']);
    await toastShown(page, 'Imported 2 snippets and 1 groups');
    await dialog.getByRole('button', { name: 'Done' }).waitFor();
    await screenshot(page, 'legacy-import');

    const stored = (await invokeAsMain('get_snippets')).filter((snippet) => snippet.keyword === keyword);
    assert.equal(stored.length, 1);
    assert.equal(stored[0].snippet, 'overwrites the first');
    assert.ok((await invokeAsMain('get_groups')).some((g) => g.name === group));
    await page.close();
  });

  it('saves the cheat sheet and opens it', async () => {
    const keyword = unique('sheet<kw>');
    await invokeAsMain('add_snippet', { keyword, snippetText: 'a<b>', name: 'On the sheet', description: '', aiGenerated: false, groupId: null });
    const page = await openPage();
    const target = join(fixtures, 'cheat-sheet.html');
    const opened = (await control('desktop-opened')).length;
    await control('queue-dialog-answer', { kind: 'save', answer: target });
    await chooseFromMoreMenu(page, '📄 Cheat Sheet');
    await toastShown(page, `Saved to ${target}`);
    const html = readFileSync(target, 'utf8');
    assert.ok(html.includes('<h1>⚡ Tavrelo — Cheat Sheet</h1>'));
    assert.ok(html.includes(`<span class='keyword'>${keyword.replace('<', '&lt;').replace('>', '&gt;')}</span>`));
    await until(async () => (await control('desktop-opened')).length === opened + 1, 'the sheet was opened');
    const [record] = (await control('desktop-opened')).slice(opened);
    assert.deepEqual(record, { kind: 'path', target });

    const sheet = await browser.context.newPage();
    await sheet.setContent(html);
    if (process.env.TAVRELO_E2E_SCREENSHOTS) {
      await sheet.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, 'library-transfer-cheat-sheet.png'), fullPage: true });
    }
    await sheet.close();
    await page.close();
  });
});
