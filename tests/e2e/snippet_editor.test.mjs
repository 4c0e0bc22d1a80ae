// End-to-end checks of the snippet editor in the main window: creating with the variable
// builders, editing with the keyboard, deleting, attachments from the file dialog and from drops
// stored in the data folder, and the input it refuses.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot as screenshot } from './browser.mjs';
import { recordToasts } from './in-page.mjs';
import { openLibrary } from './library.mjs';
import { until } from './polling.mjs';
import { control, mainUrl } from './program.mjs';

const RUN = Date.now().toString(36);
const keyword = (name) => `//${name}-${RUN}`;
const MIB = 1024 * 1024;

let browser;
let library;
let files;
before(async () => {
  browser = await launchBrowser();
  library = await openLibrary(browser);
  files = mkdtempSync(join(tmpdir(), 'tavrelo-editor-files-'));
});
after(async () => {
  await library?.close();
  await browser?.close();
  if (files) rmSync(files, { recursive: true, force: true });
});

// A PNG's signature and header chunk, then filler up to the size asked: the editor reads bytes
// and never decodes them.
function pngFile(name, size = 64) {
  const bytes = Buffer.alloc(size);
  Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex').copy(bytes);
  for (let index = 16; index < size; index += 1) bytes[index] = (index * 7) % 256;
  const path = join(files, name);
  writeFileSync(path, bytes);
  return { path, bytes };
}

async function openMain() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 800 });
  await page.addInitScript(recordToasts);
  await page.goto(mainUrl);
  await page.locator('[data-view="App"]').waitFor();
  return page;
}

const editor = (page) => page.locator('.snippet-editor');
const toast = (page, text) => page.waitForFunction((wanted) => window.__toasts.includes(wanted), text);
const attachmentNames = (page) => editor(page).locator('.attachment-name').allInnerTexts();

async function newSnippet(page) {
  await page.getByRole('button', { name: '+ New Snippet' }).first().click();
  await page.getByRole('heading', { name: 'Create Snippet' }).waitFor();
}

// The snippet's row in the list, found by its keyword.
async function openRow(page, word) {
  await page.getByText(word, { exact: true }).first().click();
  await page.getByRole('heading', { name: 'Edit Snippet' }).waitFor();
}

async function storedSnippet(word) {
  const summaries = await library.command('get_snippet_summaries');
  const summary = summaries.find((snippet) => snippet.keyword === word);
  return summary && library.command('get_snippet_detail', { uuid: summary.uuid });
}

const dataDir = () => process.env.TAVRELO_DATA_DIR;

// Drops files on the main window as the desktop would.
const dropOnWindow = (...paths) => control('drop-files', { label: 'main', paths });

describe('snippet editor', () => {
  it('creates a snippet with the date/time builder and a random variable', async () => {
    const page = await openMain();
    await page.clock.setFixedTime(new Date('2026-03-04T12:00:00Z'));
    await newSnippet(page);
    const word = keyword('date');
    await page.locator('#snippet-keyword-input').fill(word);
    await page.getByLabel('Snippet Name').fill('Dated');
    await page.getByRole('button', { name: 'Date/Time', exact: true }).click();
    const builder = page.getByRole('dialog', { name: 'Date/Time Builder' });
    await builder.getByText('2026-03-04').waitFor();
    await screenshot(page, 'editor-date-builder.png');
    await builder.getByRole('button', { name: 'Insert', exact: true }).click();
    await page.getByRole('button', { name: 'Random', exact: true }).click();
    const text = editor(page).getByPlaceholder('The text that replaces the keyword...');
    // The caret is put between the braces a moment after the insertion; typing waits for it.
    await until(
      () => text.evaluate((box) => box.value.endsWith('#{random:}') && box.selectionStart === box.value.length - 1),
      'the caret is inside the random variable',
    );
    await page.keyboard.type('tea|coffee');
    assert.equal(await text.inputValue(), '#{datetime_adv:YYYY-MM-DD||en}#{random:tea|coffee}');
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await toast(page, 'Snippet created');
    await editor(page).waitFor({ state: 'detached' });
    const stored = await storedSnippet(word);
    assert.equal(stored.snippet, '#{datetime_adv:YYYY-MM-DD||en}#{random:tea|coffee}');
    assert.equal(stored.name, 'Dated');
    await page.close();
  });

  it('saves an edit with Ctrl+S typed in the text field', async () => {
    const word = keyword('edit');
    await library.add(word, 'Old text', 'Editable');
    const page = await openMain();
    await openRow(page, word);
    const text = editor(page).getByPlaceholder('The text that replaces the keyword...');
    await text.fill('New text');
    await text.press('Control+s');
    await toast(page, 'Snippet updated');
    assert.equal((await storedSnippet(word)).snippet, 'New text');
    await page.close();
  });

  it('closes on Escape, and asks first when an edit is not saved', async () => {
    const word = keyword('escape');
    await library.add(word, 'Kept text', 'Escapable');
    const page = await openMain();
    await openRow(page, word);
    await page.keyboard.press('Escape');
    await editor(page).waitFor({ state: 'detached' });

    await openRow(page, word);
    const text = editor(page).getByPlaceholder('The text that replaces the keyword...');
    await text.fill('Changed text');
    await text.press('Escape');
    const question = page.getByRole('dialog', { name: 'Discard unsaved changes?' });
    await question.waitFor();
    await screenshot(page, 'editor-discard-question.png');
    await page.keyboard.press('Escape');
    await question.waitFor({ state: 'detached' });
    assert.equal(await text.inputValue(), 'Changed text');

    await page.locator('#snippet-cancel-btn').click();
    await question.getByRole('button', { name: 'Discard' }).click();
    await editor(page).waitFor({ state: 'detached' });
    assert.equal((await storedSnippet(word)).snippet, 'Kept text');
    await page.close();
  });

  it('deletes a snippet only once the question is confirmed', async () => {
    const word = keyword('delete');
    await library.add(word, 'Doomed', 'Doomed');
    const page = await openMain();
    await openRow(page, word);
    await page.locator('#snippet-delete-btn').click();
    await page.getByText('Delete this snippet?').waitFor();
    await screenshot(page, 'editor-delete-question.png');
    await page.getByRole('button', { name: 'Confirm' }).click();
    await editor(page).waitFor({ state: 'detached' });
    assert.equal(await storedSnippet(word), undefined);
    await page.close();
  });

  it('adds files from the dialog and from drops, refuses too many or too large, and stores them on save', async () => {
    const picked = pngFile('picked.png');
    const dropped = pngFile('dropped.png', 2048);
    const huge = pngFile('huge.png', 12 * MIB);
    const page = await openMain();
    await newSnippet(page);
    const word = keyword('files');
    await page.locator('#snippet-keyword-input').fill(word);
    await page.getByRole('button', { name: '🖼️ Image' }).click();

    await control('queue-dialog-answer', { kind: 'open', answer: [picked.path] });
    await page.getByRole('button', { name: /Add attachment \(10 remaining\)/ }).click();
    await page.getByText('picked.png').waitFor();
    const [dialogShown] = (await control('dialogs')).filter((dialog) => dialog.kind === 'open').slice(-1);
    assert.equal(dialogShown.multiple, true);
    assert.equal(dialogShown.filters[0].name, 'Images');

    await dropOnWindow(dropped.path, huge.path);
    await page.getByText('dropped.png').waitFor();
    await dropOnWindow(huge.path);
    await toast(page, 'File too large: 12.0 MB (max 10 MB)');

    const fillers = Array.from({ length: 8 }, (_, index) => pngFile(`filler${index}.png`));
    for (const [index, filler] of fillers.entries()) {
      await dropOnWindow(filler.path);
      await page.getByText(`Attachments ${index + 3}/10`).waitFor();
    }
    assert.equal(await page.getByText(/Add attachment/).count(), 0);
    await dropOnWindow(pngFile('eleventh.png').path);
    await toast(page, 'Maximum attachments reached');
    await screenshot(page, 'editor-attachments-full.png');
    assert.deepEqual((await attachmentNames(page)).slice(0, 2), ['picked.png', 'dropped.png']);

    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await toast(page, 'Snippet created');
    const stored = await storedSnippet(word);
    const folder = join(dataDir(), 'attachments', stored.uuid);
    const storedFiles = readdirSync(folder);
    const pickedCopy = storedFiles.find((name) => /^att-[0-9a-f-]{36}_picked\.png$/.test(name));
    assert.ok(pickedCopy, `picked.png is stored: ${storedFiles.join(', ')}`);
    assert.deepEqual(readFileSync(join(folder, pickedCopy)), picked.bytes);
    assert.equal(storedFiles.length, 10);
    await page.close();
  });

  it('refuses a blank keyword, and keeps the form and its files when the program refuses the save', async () => {
    const taken = keyword('taken');
    await library.add(taken, 'Already here');
    const file = pngFile('kept.png');
    const page = await openMain();
    await newSnippet(page);
    await page.getByRole('button', { name: '📝🖼️ Both' }).click();
    await editor(page).getByPlaceholder('The text that replaces the keyword...').fill('With a picture');
    await dropOnWindow(file.path);
    await page.getByText('kept.png').waitFor();

    await page.locator('#snippet-keyword-input').fill('   ');
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await toast(page, 'Keyword is required');

    await page.locator('#snippet-keyword-input').fill(taken);
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await toast(page, `A snippet with keyword '${taken}' already exists.`);
    await screenshot(page, 'editor-refused-save.png');
    assert.deepEqual(await attachmentNames(page), ['kept.png']);
    assert.equal(await editor(page).getByPlaceholder('The text that replaces the keyword...').inputValue(), 'With a picture');

    const word = keyword('kept');
    await page.locator('#snippet-keyword-input').fill(word);
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await toast(page, 'Snippet created');
    const stored = await storedSnippet(word);
    const storedFiles = readdirSync(join(dataDir(), 'attachments', stored.uuid));
    assert.deepEqual(storedFiles.map((name) => name.replace(/^att-[0-9a-f-]{36}_/, '')), ['kept.png']);
    await page.close();
  });
});
