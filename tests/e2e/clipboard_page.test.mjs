// End-to-end checks of the main window's clipboard page against the program on the simulated
// desktop: copies by other programs listed newest first and live, search, the keys, what the row
// buttons store, the paste queue into a notepad, export behind the privacy question, drafts with
// and without the model, Telegram buttons, pictures and blur; and the settings page's template
// variables.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot as screenshot } from './browser.mjs';
import { recordToasts } from './in-page.mjs';
import { reset, scriptGenerate } from './fake_model.mjs';
import { pageCommand as command } from './library.mjs';
import { until } from './polling.mjs';
import { control, mainUrl, origin } from './program.mjs';
import { appText, putAway, windowState } from './windows.mjs';

let browser;
let exportFolder;
before(async () => {
  browser = await launchBrowser();
  exportFolder = mkdtempSync(join(tmpdir(), 'tavrelo-clipboard-export-'));
});
after(async () => {
  await reset();
  await browser?.close();
  rmSync(exportFolder, { recursive: true, force: true });
});
afterEach(() => reset());

// The main window showing its clipboard page, its toasts recorded.
async function openPage() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1200, height: 800 });
  await page.addInitScript(recordToasts);
  await page.goto(mainUrl);
  await page.locator('[data-view="App"] .nav-item').first().waitFor();
  await page.locator('.nav-item', { hasText: 'Clipboard' }).click();
  await page.locator('.main-content [data-page="clipboard"] .clipboard-list').waitFor();
  return page;
}

const history = (page, args = {}) =>
  command(page, 'get_clipboard_history', { limit: 200, offset: 0, includeImages: false, ...args });

// Another program copies `text`; resolves with the entry the history made of it.
async function copied(page, text) {
  await control('set-clipboard', { text });
  let entry;
  await until(async () => {
    entry = (await history(page, { search: text })).find((candidate) => candidate.content === text);
    return entry !== undefined;
  }, `"${text}" is in the history`);
  return entry;
}

const card = (page, id) => page.locator(`#clipboard-entry-${id}`);
const previews = (page) => page.locator('.clipboard-entry-preview').allInnerTexts();
const toasts = (page) => page.evaluate(() => window.__toasts);
const entryById = async (page, id) => (await history(page)).find((entry) => entry.id === id);

describe('clipboard page', () => {
  it('lists copies newest first, shows a new copy without a reload, and narrows the list by search', async () => {
    const page = await openPage();
    const first = await copied(page, 'page first copy');
    const second = await copied(page, 'page second copy');
    await page.reload();
    await page.locator('.nav-item', { hasText: 'Clipboard' }).click();
    await card(page, second.id).waitFor();
    const shown = await previews(page);
    assert.ok(shown.indexOf('page second copy') < shown.indexOf('page first copy'), shown.join(' | '));
    assert.ok(shown.indexOf('page first copy') >= 0);

    const live = await copied(page, 'page live copy');
    await card(page, live.id).waitFor();
    assert.equal((await previews(page))[0], 'page live copy');
    await screenshot(page, 'clipboard-page.png');

    const answered = page.waitForResponse(
      (response) => response.url().endsWith('/ipc/get_clipboard_history') && response.request().postDataJSON().search === 'second',
    );
    await page.locator('#clipboard-search-input').fill('second');
    await answered;
    await until(async () => (await previews(page)).every((text) => text.includes('second')), 'the list is narrowed');
    assert.ok((await previews(page)).includes('page second copy'));
    assert.equal(await card(page, first.id).count(), 0);
    await page.close();
  });

  it('opens with Ctrl+5 and puts the cursor in its search field with Ctrl+F', async () => {
    const page = await browser.context.newPage();
    await page.goto(mainUrl);
    await page.locator('[data-view="App"] .nav-item').first().waitFor();
    await page.keyboard.press('Control+5');
    await page.locator('.main-content [data-page="clipboard"]').waitFor();
    await page.evaluate(() => document.activeElement?.blur());
    await page.keyboard.press('Control+f');
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'clipboard-search-input');
    await page.close();
  });

  it('stores a favourite, the pin order, a tag, an edit and a delete; copies and opens an entry in an editor', async () => {
    const page = await openPage();
    const one = await copied(page, 'keep me one');
    const two = await copied(page, 'keep me two');
    const doomed = await copied(page, 'delete me please');
    await card(page, doomed.id).waitFor();

    for (const entry of [one, two]) {
      await card(page, entry.id).getByRole('button', { name: 'Pin as Favorite' }).click();
      await until(async () => (await entryById(page, entry.id)).is_favorite, `entry ${entry.id} is a favourite`);
    }
    await card(page, one.id).getByRole('button', { name: 'Move up' }).waitFor();
    // Favourites come first by pin order; moving the lower one up swaps them.
    const [upper, lower] = (await history(page)).filter((entry) => entry.is_favorite && [one.id, two.id].includes(entry.id));
    await card(page, lower.id).getByRole('button', { name: 'Move up' }).click();
    await until(async () => {
      const favorites = (await history(page)).filter((entry) => [one.id, two.id].includes(entry.id));
      return favorites[0].id === lower.id && favorites[1].id === upper.id;
    }, 'the pin order is swapped');

    await card(page, one.id).getByRole('button', { name: 'Add tag' }).click();
    await card(page, one.id).getByLabel('New tag').fill('Work');
    await card(page, one.id).getByLabel('New tag').press('Enter');
    await until(async () => (await entryById(page, one.id)).tags?.includes('work'), 'the tag is stored');
    await card(page, one.id).locator('.clipboard-tag', { hasText: 'work' }).waitFor();

    await card(page, two.id).getByRole('button', { name: 'Edit', exact: true }).click();
    await card(page, two.id).getByLabel('Entry text').fill('keep me two, edited');
    await card(page, two.id).getByRole('button', { name: 'Save', exact: true }).click();
    await until(async () => (await entryById(page, two.id)).content === 'keep me two, edited', 'the edit is stored');
    await card(page, two.id).locator('.clipboard-entry-preview', { hasText: 'keep me two, edited' }).waitFor();
    await screenshot(page, 'clipboard-page-favorites.png');

    // Copying counts a reuse and puts the text back on the clipboard.
    await card(page, two.id).getByRole('button', { name: 'Copy to clipboard' }).click();
    await until(async () => (await control('clipboard')).text === 'keep me two, edited', 'the entry is on the clipboard');
    await until(async () => (await entryById(page, two.id)).use_count === two.use_count + 1, 'the reuse is counted');
    await card(page, one.id).getByRole('button', { name: 'Open in editor' }).click();
    await until(
      async () => (await control('desktop-opened')).some((opened) => opened.target.endsWith(`tavrelo_edit_${one.id}.txt`)),
      'the entry is opened in an editor',
    );

    await card(page, doomed.id).getByRole('button', { name: 'Delete' }).click();
    await until(async () => (await entryById(page, doomed.id)) === undefined, 'the entry is deleted');
    await card(page, doomed.id).waitFor({ state: 'detached' });
    for (const entry of [one, two]) await command(page, 'toggle_clipboard_favorite', { id: entry.id, isFavorite: false });
    await page.close();
  });

  it('narrows the list by tag and by type, colours a tag, and lists everything again on reset', async () => {
    const page = await openPage();
    const tagged = await copied(page, 'filtered by its tag');
    const other = await copied(page, 'not tagged at all');
    await command(page, 'add_clipboard_tag', { entryId: tagged.id, tag: 'filterme' });
    await page.reload();
    await page.locator('.nav-item', { hasText: 'Clipboard' }).click();
    await card(page, other.id).waitFor();

    await page.getByLabel('Tag', { exact: true }).selectOption('filterme');
    await card(page, other.id).waitFor({ state: 'detached' });
    assert.deepEqual(await previews(page), ['filtered by its tag']);
    await page.getByLabel('Colour of tag filterme').fill('#e11d48');
    await until(
      async () => (await command(page, 'list_clipboard_tags')).some((tag) => tag.tag === 'filterme' && tag.color === '#e11d48'),
      'the colour is stored',
    );
    const dot = card(page, tagged.id).locator('.clipboard-tag', { hasText: 'filterme' }).locator('.clipboard-tag-dot');
    await until(
      async () => (await dot.evaluate((element) => getComputedStyle(element).backgroundColor)) === 'rgb(225, 29, 72)',
      'the tag is drawn in its colour',
    );
    await page.getByLabel('Type', { exact: true }).selectOption('Image');
    await page.locator('.clipboard-empty', { hasText: 'No entries match.' }).waitFor();
    await screenshot(page, 'clipboard-page-filtered.png');

    await page.getByRole('button', { name: 'Reset filters' }).click();
    await card(page, other.id).waitFor();
    await card(page, tagged.id).waitFor();
    assert.equal(await page.getByLabel('Tag', { exact: true }).inputValue(), '');
    await page.close();
  });

  it('pastes two queued entries one after the other into notepad', async () => {
    const page = await openPage();
    const first = await copied(page, 'queued from page, ');
    const second = await copied(page, 'then this');
    await putAway('main');
    await putAway('clipboard-menu');
    await control('create-app', { exe: 'notepad.exe' });
    // The queue pastes into the window a menu was last summoned over: this notepad.
    assert.deepEqual(await control('press-shortcut', { shortcut: 'Ctrl+]' }), { delivered: true });
    await until(async () => (await windowState('clipboard-menu'))?.focused, 'the clipboard menu has the focus');
    await putAway('clipboard-menu');

    await page.getByRole('button', { name: /Queue/ }).click();
    await card(page, first.id).getByRole('checkbox').check();
    await card(page, second.id).getByRole('checkbox').check();
    await page.getByText('Queue 2 items').waitFor();
    await screenshot(page, 'clipboard-page-queue.png');
    await page.getByRole('button', { name: 'Start Queue' }).click();
    await until(async () => (await appText('notepad.exe')) === 'queued from page, ', 'notepad shows the first entry');
    await page.getByText('Paste queue: 1 left').waitFor();
    await page.getByRole('button', { name: 'Paste Next' }).click();
    await until(async () => (await appText('notepad.exe')) === 'queued from page, then this', 'notepad shows both');
    await page.getByRole('region', { name: 'Paste queue' }).waitFor({ state: 'detached' });
    await page.close();
  });

  it('exports the history to the chosen file once the privacy question is answered', async () => {
    const page = await openPage();
    // Other pages' files ask the same question earlier in the run.
    const warnings = async () => (await control('dialogs')).filter((dialog) => dialog.title === 'Privacy Warning').length;
    const warnedBefore = await warnings();
    await copied(page, 'exported line');
    const target = join(exportFolder, 'history.txt');
    await control('queue-dialog-answer', { kind: 'save', answer: target });
    await control('queue-dialog-answer', { kind: 'message', answer: 'ok' });
    await page.getByRole('button', { name: 'Export' }).click();
    await until(async () => (await toasts(page)).some((text) => /^Exported \d+ entr/.test(text)), 'the export is reported');
    const text = readFileSync(target, 'utf8');
    assert.ok(text.startsWith('=== Tavrelo Clipboard History Export ==='), text.slice(0, 80));
    assert.ok(text.includes('exported line'));
    const asked = (await control('dialogs')).filter((dialog) => dialog.kind === 'message').at(-1);
    assert.equal(asked.title, 'Privacy Warning');

    const declined = join(exportFolder, 'declined.txt');
    await control('queue-dialog-answer', { kind: 'save', answer: declined });
    await control('queue-dialog-answer', { kind: 'message', answer: 'cancel' });
    await page.getByRole('button', { name: 'Export' }).click();
    await until(async () => (await warnings()) === warnedBefore + 2, 'asked again');
    await page.waitForTimeout(300);
    assert.equal(existsSync(declined), false);
    assert.equal(await page.locator('.toast.error').count(), 0);
    await page.close();
  });

  it("drafts a snippet with the model's proposal, and with the defaults while the model is offline", async () => {
    const page = await openPage();
    const entry = await copied(page, 'Best regards, the clipboard team');
    await scriptGenerate('{"name": "Team Sign-off", "keyword": "tmss", "description": "Closing line", "group": "Work"}');
    await card(page, entry.id).getByRole('button', { name: 'Draft snippet' }).click();
    await page.locator('.snippet-editor').waitFor();
    assert.equal(await page.locator('#snippet-keyword-input').inputValue(), 'tmss');
    assert.equal(await page.getByLabel('Snippet Name').inputValue(), 'Team Sign-off');
    await screenshot(page, 'clipboard-page-draft.png');

    const url = await command(page, 'get_preference', { key: 'ollama_url' });
    await command(page, 'set_preference', { key: 'ollama_url', value: 'http://127.0.0.1:9' });
    try {
      await page.reload();
      await page.locator('.status-dot.offline').waitFor();
      await page.locator('.nav-item', { hasText: 'Clipboard' }).click();
      await card(page, entry.id).getByRole('button', { name: 'Draft snippet' }).click();
      await page.locator('.snippet-editor').waitFor();
      assert.equal(await page.locator('#snippet-keyword-input').inputValue(), '!draft');
      assert.equal(await page.getByLabel('Snippet Name').inputValue(), 'Draft');
    } finally {
      await command(page, 'set_preference', { key: 'ollama_url', value: url });
      await page.close();
    }
  });

  it('with a bot token puts a send button on every entry and reports a failed send', async () => {
    const setup = await openPage();
    await copied(setup, 'send me to telegram');
    await command(setup, 'set_preference', { key: 'telegram_bot_token', value: '123456:e2e-token' });
    await setup.close();
    const page = await openPage();
    try {
      await page.locator('.clipboard-entry').first().waitFor();
      const cards = await page.locator('.clipboard-entry').count();
      assert.equal(await page.locator('[id^="telegram-entry-"]').count(), cards);
      const entry = (await history(page, { search: 'send me to telegram' }))[0];
      const button = page.locator(`#telegram-entry-${entry.id}`);
      assert.equal(await button.getAttribute('title'), 'Send to Telegram');
      await button.click();
      await until(
        async () => (await toasts(page)).some((text) => text.startsWith('Telegram Sync Failed: ')),
        'the failed send is reported',
      );
      assert.ok((await toasts(page)).includes('Sending to Telegram...'));
      assert.equal(await button.getAttribute('title'), 'Send to Telegram');
    } finally {
      await command(page, 'set_preference', { key: 'telegram_bot_token', value: '' });
      await page.close();
    }
  });

  it('shows the picture of an image entry', async () => {
    const page = await openPage();
    await control('set-clipboard-image', { width: 40, height: 24, rgba: [200, 40, 90, 255] });
    let entry;
    await until(async () => {
      entry = (await history(page, { filter: { contentType: 'Image' } }))[0];
      return entry !== undefined;
    }, 'the picture is in the history');
    const picture = card(page, entry.id).locator('img.clipboard-image-thumbnail');
    await picture.waitFor();
    assert.match(await picture.getAttribute('src'), /^data:image\/png;base64,/);
    await until(async () => (await picture.evaluate((image) => image.naturalWidth)) === 40, 'the picture is drawn');
    await page.close();
  });

  it('keeps a blurred entry blurred until the user reveals it', async () => {
    const setup = await openPage();
    const entry = await copied(setup, 'a secret-ish line');
    await command(setup, 'set_blur_enabled', { enabled: true });
    assert.equal(await command(setup, 'toggle_blur_item', { itemType: 'clipboard', itemId: String(entry.id) }), true);
    await setup.close();
    const page = await openPage();
    try {
      const preview = card(page, entry.id).locator('.clipboard-entry-preview');
      await card(page, entry.id).locator('.clipboard-entry-preview.blurred-content').waitFor();
      assert.equal(await preview.evaluate((element) => getComputedStyle(element).filter), 'blur(8px)');
      await screenshot(page, 'clipboard-page-blurred.png');
      await card(page, entry.id).getByRole('button', { name: '👁️ Reveal' }).click();
      assert.equal(await preview.getAttribute('class'), 'clipboard-entry-preview');
      await card(page, entry.id).getByRole('button', { name: '🙈 Hide' }).click();
      await card(page, entry.id).locator('.clipboard-entry-preview.blurred-content').waitFor();
    } finally {
      await command(page, 'toggle_blur_item', { itemType: 'clipboard', itemId: String(entry.id) });
      await page.close();
    }
  });
  it('offers a text copied again and again as a snippet, drafts it with the model and forgets a dismissed one', async () => {
    const setup = await openPage();
    const text = 'Kind regards, the suggestions desk';
    const entry = await copied(setup, text);
    // Five reuses make it a suggestion at the next analysis, a quarter of an hour on; the main
    // window is on screen, so that the idle time does not close it (and end its pages' token).
    for (let use = 0; use < 5; use += 1) await command(setup, 'copy_clipboard_entry', { id: entry.id });
    await control('open-window', { label: 'main' });
    await control('advance-clock', { ms: 15 * 60 * 1000 + 1 });
    let suggestion;
    await until(async () => {
      suggestion = (await command(setup, 'get_recommendations_cmd')).find((each) => each.representative_text === text);
      return suggestion !== undefined;
    }, 'the text is suggested');
    await setup.close();

    const page = await openPage();
    const offer = page.locator('.clipboard-recommendation', { hasText: text });
    await offer.waitFor();
    await screenshot(page, 'clipboard-page-suggestion.png');
    await scriptGenerate('{"name": "Desk Sign-off", "keyword": "dsk", "description": "Closing", "group": "Work"}');
    await offer.getByRole('button', { name: 'Create Snippet' }).click();
    await page.locator('.snippet-editor').waitFor();
    assert.equal(await page.locator('#snippet-keyword-input').inputValue(), 'dsk');
    assert.equal(await page.getByLabel('Snippet Text').inputValue(), text);
    await page.close();

    const again = await openPage();
    const offered = again.locator('.clipboard-recommendation', { hasText: text });
    await offered.getByRole('button', { name: 'Dismiss' }).click();
    await offered.waitFor({ state: 'detached' });
    const left = await command(again, 'get_recommendations_cmd');
    assert.equal(left.some((each) => each.cluster_hash === suggestion.cluster_hash), false);
    await again.close();
  });

  // Last of the page's tests: it empties the history the others fill.
  it('clears the whole history only once the user confirms, and then says it is empty', async () => {
    const page = await openPage();
    const kept = await copied(page, 'kept until cleared');
    await control('queue-dialog-answer', { kind: 'message', answer: 'cancel' });
    await page.getByRole('button', { name: 'Clear All' }).click();
    await until(
      async () => (await control('dialogs')).some((dialog) => dialog.title === 'Clear Clipboard History'),
      'the user is asked',
    );
    await page.waitForTimeout(300);
    assert.ok(await entryById(page, kept.id), 'a declined clear keeps the history');

    await control('queue-dialog-answer', { kind: 'message', answer: 'ok' });
    await page.getByRole('button', { name: 'Clear All' }).click();
    await until(async () => (await history(page)).length === 0, 'the history is empty');
    await page.locator('.clipboard-empty', { hasText: 'Clipboard history is empty.' }).waitFor();
    assert.ok((await toasts(page)).includes('Clipboard history cleared'));
    await screenshot(page, 'clipboard-page-empty.png');
    await page.close();
  });
});

describe('template variables settings section', () => {
  it('lists every variable and copies the one clicked', async () => {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1200, height: 900 });
    await page.goto(mainUrl);
    await page.locator('[data-view="App"] .nav-item').first().waitFor();
    await page.keyboard.press('Control+,');
    await page.getByRole('tab', { name: 'Expansion & Shortcuts', exact: true }).click();
    const section = page.locator('[data-section="templateVariables"]');
    await section.waitFor();
    const forms = await section.locator('.template-variable-form').allInnerTexts();
    assert.deepEqual(forms, [
      '#{clipboard}',
      '#{selection}',
      '#{dateTime:FMT}',
      '#{input:NAME|DEFAULT}',
      '#{ai:PROMPT}',
      '#{datetime_adv:format|shift|locale|tz}',
      '#{cursor}',
      '#{random:A|B}',
      '#{snippet:KEYWORD}',
      '#{script:CODE}',
      '#{inspect:…}',
      '#{browser_url}',
      '#{password:N}',
    ]);
    await section.scrollIntoViewIfNeeded();
    await screenshot(page, 'settings-template-variables.png');
    await section.getByTitle('Copy #{random:A|B}').click();
    await until(async () => (await control('clipboard')).text === '#{random:A|B}', 'the form is on the clipboard');
    await page.close();
  });
});
