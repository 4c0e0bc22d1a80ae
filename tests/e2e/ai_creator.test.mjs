// End-to-end flows of the AI snippet creator: its shortcut over a user's application, the local
// model's proposal (from the fake model server) in the form, saving, attachments dropped from the
// desktop, and whether a hidden creator with a draft may be closed for good. One page serves the
// window for its whole life, as the window's web view would.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { failGenerate as failModel, reset as resetFakeModel, scriptGenerate } from './fake_model.mjs';
import { control, mainUrl, origin } from './program.mjs';
import { until } from './polling.mjs';
import { pageCommand as command } from './library.mjs';

const LABEL = 'ai-creator-menu';
const SHORTCUT = 'Ctrl+Shift+Space';
// A 1×1 PNG.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
  'base64',
);

let browser;
let main;
let creator;
let files;

async function windowState(label) {
  return (await control('windows')).find((window) => window.label === label);
}

async function screenshot(name) {
  if (!process.env.TAVRELO_E2E_SCREENSHOTS) return;
  await creator.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, `ai-creator-${name}.png`) });
}

// The creator on screen over notepad, by its shortcut.
async function showCreator() {
  await control('create-app', { exe: 'notepad.exe' });
  if (!(await windowState(LABEL))?.visible) await control('press-shortcut', { shortcut: SHORTCUT });
  await until(async () => (await windowState(LABEL))?.focused, 'the AI creator has the focus');
}

// An empty creator on screen, whatever an earlier test left in it.
async function showEmptyCreator() {
  await showCreator();
  const discard = creator.getByText('Discard');
  if (await discard.isVisible()) await discard.click();
}


async function savedSnippet(keyword) {
  const snippets = await command(main, 'get_snippets', {});
  return snippets.find((snippet) => snippet.keyword === keyword);
}

const prompt = () => creator.locator('#ai-creator-menu-search-input');
const field = (label) => creator.getByLabel(label, { exact: true });
const toast = () => creator.getByRole('status');

// The program's answer to the page's next eviction-safety report whose flags pass `check`.
async function reportWhere(check) {
  const response = await creator.waitForResponse(
    (answer) => answer.url().includes('/ipc/report_eviction_safety') && check(answer.request().postDataJSON()),
  );
  return response.json();
}

// Every generation from now on answers `text`, or fails.
async function modelAnswers(text) {
  await resetFakeModel();
  await scriptGenerate(text);
}

async function failGenerate() {
  await resetFakeModel();
  await failModel();
}

async function generateFrom(text) {
  await prompt().fill(text);
  await prompt().press('Enter');
  await creator.getByText('Save Snippet').waitFor();
}

before(async () => {
  files = mkdtempSync(join(tmpdir(), 'tavrelo-creator-'));
  browser = await launchBrowser();
  main = await browser.context.newPage();
  await main.goto(mainUrl);
  await command(main, 'add_group_cmd', { name: 'Work Mail', description: '' });
  await showCreator();
  const { path } = await control('open-window', { label: LABEL });
  creator = await browser.context.newPage();
  // The creator's window size.
  await creator.setViewportSize({ width: 600, height: 420 });
  await creator.goto(origin + path);
  await creator.locator('[data-view="AiSnippetMagicMenu"]').waitFor();
});

after(async () => {
  await resetFakeModel();
  await browser?.close();
  rmSync(files, { recursive: true, force: true });
});

describe('AI snippet creator', () => {
  it("fills the form from the model's fenced answer and saves an AI-made snippet", async () => {
    await modelAnswers(
      'Here it is:\n```json\n{"name": "Signature", "keyword": "sig-ann", "description": "Closing line", "group": "WORK MAIL"}\n```',
    );
    await screenshot('initial');
    await generateFrom('Best regards,\nAnn');
    assert.equal(await field('Name').inputValue(), 'Signature');
    assert.equal(await field('Keyword').inputValue(), 'sig-ann');
    assert.equal(await field('Description').inputValue(), 'Closing line');
    assert.equal(await field('Group').locator('option:checked').textContent(), 'Work Mail');
    assert.equal(await field('Content').inputValue(), 'Best regards,\nAnn');
    await screenshot('editing');

    await creator.getByText('Save Snippet').click();
    await toast().filter({ hasText: 'Snippet saved successfully' }).waitFor();
    await until(async () => !(await windowState(LABEL)).visible, 'the AI creator is hidden');
    const saved = await savedSnippet('sig-ann');
    assert.ok(saved, 'the snippet is stored');
    assert.equal(saved.ai_generated, true);
    assert.equal(saved.content_type, 'Text');
    assert.equal(saved.snippet, 'Best regards,\nAnn');
    assert.equal(await prompt().inputValue(), '', 'a saved draft is cleared');
  });

  it('derives name and keyword from the text when the model fails', async () => {
    await failGenerate();
    await showEmptyCreator();
    await generateFrom('Hello world, more');
    assert.equal(await field('Name').inputValue(), 'Hello world, more');
    assert.equal(await field('Keyword').inputValue(), 'hello-world-more');
    await toast()
      .filter({ hasText: 'Metadata generation timed out or failed, you can enter details manually' })
      .waitFor();
    await screenshot('model-failed');
    await creator.keyboard.press('Escape');
    await until(async () => !(await windowState(LABEL)).visible, 'Escape hides the AI creator');
  });

  it('attaches a PNG dropped from the desktop and saves it as an image', async () => {
    const png = join(files, 'pixel.png');
    writeFileSync(png, PNG);
    await modelAnswers('{"name": "Pixel", "keyword": "pixel-image", "description": ""}');
    await showEmptyCreator();
    await control('drop-files', { label: LABEL, paths: [png] });
    await creator.locator('.magic-menu-attachments').getByText('pixel.png').waitFor();
    await toast().filter({ hasText: '1 file(s) attached' }).waitFor();
    await creator.getByText(`(${PNG.length} B)`).waitFor();
    await screenshot('attachment');

    await prompt().press('Enter');
    await creator.getByText('Save Snippet').click();
    await toast().filter({ hasText: 'Snippet saved successfully' }).waitFor();
    const saved = await savedSnippet('pixel-image');
    assert.ok(saved, 'the snippet is stored');
    assert.equal(saved.content_type, 'Image');
    assert.equal(saved.ai_generated, true);
    assert.equal(JSON.parse(saved.attachments)[0].file_size, PNG.length);
  });

  it('keeps a hidden creator with a draft, and lets it go after Discard', async () => {
    await failGenerate();
    await showEmptyCreator();
    const dirty = reportWhere((flags) => flags.dirty && !flags.safeToEvict);
    await generateFrom('Unfinished draft');
    assert.deepEqual(await dirty, { accepted: true, staleGeneration: false });
    await control('close-window', { label: LABEL });
    await control('advance-clock', { ms: 600000 });
    const kept = await windowState(LABEL);
    assert.ok(kept, 'a creator holding a draft is not closed');
    assert.equal(kept.visible, false);

    await showCreator();
    const clean = reportWhere((flags) => flags.safeToEvict);
    await creator.getByText('Discard').click();
    assert.deepEqual(await clean, { accepted: true, staleGeneration: false });
    await screenshot('discarded');
    await control('close-window', { label: LABEL });
    await control('advance-clock', { ms: 600000 });
    await until(async () => !(await windowState(LABEL)), 'the discarded creator is closed after its idle time');
  });
});
