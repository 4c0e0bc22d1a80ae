// End-to-end checks of the snippets page in the main window: listing, searching and filtering
// the library, deleting with the program's and the page's questions, reordering groups by
// pointer and keyboard, and the inputs the page refuses. The library is shared with the other
// test files, so every test works on keywords and group names of its own.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot } from './browser.mjs';
import { recordToasts } from './in-page.mjs';
import { openLibrary } from './library.mjs';
import { control, mainUrl } from './program.mjs';
import { until } from './polling.mjs';

const RUN = Date.now().toString(36);
const unique = (name) => `${name}-${RUN}`;

let browser;
let library;
let fixtures;
before(async () => {
  browser = await launchBrowser();
  library = await openLibrary(browser);
  fixtures = mkdtempSync(join(tmpdir(), 'tavrelo-snippets-page-'));
});
after(async () => {
  await library?.close();
  await browser?.close();
  if (fixtures) rmSync(fixtures, { recursive: true, force: true });
});

const addGroup = (name, description = '') => library.command('add_group_cmd', { name, description, syncEnabled: false });
const addSnippet = (keyword, text, name, groupId = null) =>
  library.command('add_snippet', { keyword, snippetText: text, name, description: '', aiGenerated: false, groupId });
const groupsNow = () => library.command('get_groups');
const snippetsNow = () => library.command('get_snippet_summaries');

// The main window's page on the snippets page, with the commands it sends.
async function openPage() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 720 });
  await page.addInitScript(recordToasts);
  const commands = [];
  page.on('request', (request) => {
    const { pathname } = new URL(request.url());
    if (pathname.startsWith('/ipc/')) commands.push(decodeURIComponent(pathname.slice('/ipc/'.length)));
  });
  await page.goto(mainUrl);
  await page.locator('.snippets-page .groups-panel').waitFor();
  return { page, commands };
}

const toasts = (page) => page.evaluate(() => window.__toasts);
async function toastShown(page, text) {
  await until(async () => (await toasts(page)).some((shown) => (text instanceof RegExp ? text.test(shown) : shown === text)), `the toast "${text}"`);
}

const screenshot = (page, name) => saveScreenshot(page, `snippets-page-${name}.png`);

const search = (page, text) => page.locator('#snippets-search-input').fill(text);
const headerCount = (page) => page.locator('.snippets-count').innerText();
const rowKeywords = (page) => page.locator('.snippet-row .keyword-badge').allInnerTexts();
const groupEntry = (page, name) => page.locator('.group-entry', { hasText: name });
const fixedEntry = (page, label) => page.locator('.group-entry-fixed', { hasText: label });

async function openGroupMenu(page, name) {
  await groupEntry(page, name).hover();
  await groupEntry(page, name).getByRole('button', { name: 'Actions' }).click();
}

// The message dialogs the program showed since `before` of them had been shown.
async function messagesSince(before) {
  const dialogs = await control('dialogs');
  return dialogs.slice(before).filter((dialog) => dialog.kind === 'message').map((dialog) => dialog.message);
}
const dialogCount = async () => (await control('dialogs')).length;

describe('snippets page', () => {
  it('lists the library, searches it, filters by group and ungrouped, and switches views', async () => {
    const token = unique('lst');
    const group = await addGroup(unique('Letters'));
    await addSnippet(`${token}a`, `Dear ${token}, thank you`, 'Thanks');
    await addSnippet(`${token}b`, `Multi\nline ${token} text`, '');
    await addSnippet(`${token}c`, `Kind regards ${token}`, 'Regards', group.uuid);

    const { page } = await openPage();
    await search(page, token);
    await until(async () => (await headerCount(page)) === '(3)', 'the three matching snippets are counted');
    assert.deepEqual((await rowKeywords(page)).sort(), [`${token}a`, `${token}b`, `${token}c`]);
    const untitled = page.locator('.snippet-row', { hasText: `${token}b` });
    assert.equal(await untitled.locator('.muted').innerText(), 'Untitled');
    assert.equal(await untitled.locator('.snippet-preview').innerText(), `Multi line ${token} text`);
    assert.equal(await page.locator('.snippet-row', { hasText: `${token}c` }).locator('.snippet-group-cell').innerText(), group.name);
    await screenshot(page, 'list');

    await fixedEntry(page, '📄 Ungrouped').click();
    await until(async () => (await headerCount(page)) === '(2)', 'only the ungrouped matches are counted');
    assert.deepEqual((await rowKeywords(page)).sort(), [`${token}a`, `${token}b`]);

    await groupEntry(page, group.name).locator('.group-entry-main').click();
    await until(async () => (await headerCount(page)) === '(1)', "only the group's match is counted");
    assert.deepEqual(await rowKeywords(page), [`${token}c`]);
    assert.equal(await groupEntry(page, group.name).locator('.group-count').innerText(), '1');

    await page.getByRole('button', { name: 'Card View' }).click();
    await page.locator('.snippet-card', { hasText: `${token}c` }).waitFor();
    assert.equal(await page.locator('.snippet-card .snippet-card-group').innerText(), group.name);
    await screenshot(page, 'cards');

    await fixedEntry(page, '📦 All Snippets').click();
    await search(page, `${token}-nothing`);
    await page.locator('.snippets-empty', { hasText: 'No results' }).waitFor();
    assert.equal(await headerCount(page), '(0)');
    await page.getByRole('button', { name: 'Clear search' }).first().click();
    assert.equal(await page.locator('#snippets-search-input').inputValue(), '');
    await page.close();
  });

  it('opens the editor preset to the selected group, without one for Ungrouped, and on a clicked row', async () => {
    const group = await addGroup(unique('Preset'));
    const keyword = unique('open');
    await addSnippet(keyword, 'open me', 'Opened', group.uuid);
    const { page } = await openPage();
    const editor = page.locator('.snippet-editor');
    const closeEditor = async () => {
      await editor.getByRole('button', { name: 'Close' }).first().click();
      await editor.waitFor({ state: 'detached' });
    };

    await groupEntry(page, group.name).locator('.group-entry-main').click();
    await page.getByRole('button', { name: '+ New Snippet' }).click();
    assert.equal(await page.locator('#snippet-group-select').inputValue(), group.uuid);
    await screenshot(page, 'editor');
    await closeEditor();

    await fixedEntry(page, '📄 Ungrouped').click();
    await page.getByRole('button', { name: '+ New Snippet' }).click();
    assert.equal(await page.locator('#snippet-group-select').inputValue(), '');
    await closeEditor();

    await fixedEntry(page, '📦 All Snippets').click();
    await search(page, keyword);
    await page.locator('.snippet-row', { hasText: keyword }).locator('.snippet-name').click();
    await until(async () => (await page.locator('#snippet-keyword-input').inputValue().catch(() => '')) === keyword, 'the editor shows the row');
    await closeEditor();
    await page.close();
  });

  it('deletes a row after the program asks, and keeps it when the answer is Cancel', async () => {
    const keyword = unique('del');
    await addSnippet(keyword, 'to be deleted', 'Doomed');
    const { page, commands } = await openPage();
    await search(page, keyword);
    const row = page.locator('.snippet-row', { hasText: keyword });

    let before = await dialogCount();
    await control('queue-dialog-answer', { kind: 'message', answer: 'cancel' });
    await row.getByRole('button', { name: 'Delete' }).click();
    await until(async () => (await messagesSince(before)).length === 1, 'the question was asked');
    assert.deepEqual(await messagesSince(before), ['Delete snippet "Doomed"?']);
    assert.ok(!commands.includes('delete_snippet_cmd'));

    before = await dialogCount();
    await control('queue-dialog-answer', { kind: 'message', answer: 'ok' });
    await row.getByRole('button', { name: 'Delete' }).click();
    await row.waitFor({ state: 'detached' });
    assert.ok(!(await snippetsNow()).some((snippet) => snippet.keyword === keyword));
    await page.close();
  });

  it('deletes a group after both questions, with or without its snippets, and not when either is refused', async () => {
    const cases = [
      { native: 'ok', page: true, groupGone: true, snippetsLeft: 0, toast: 'Group and snippets deleted' },
      { native: 'cancel', page: true, groupGone: true, snippetsLeft: 3, toast: 'Group deleted, snippets kept' },
      { native: 'ok', page: false, groupGone: false, snippetsLeft: 3 },
      { native: 'cancel', page: false, groupGone: false, snippetsLeft: 3 },
    ];
    const { page } = await openPage();
    for (const [n, expected] of cases.entries()) {
      const group = await addGroup(unique(`Doomed group ${n}`));
      const keywords = [0, 1, 2].map((k) => unique(`gd${n}x${k}`));
      for (const keyword of keywords) await addSnippet(keyword, 'member', keyword, group.uuid);
      // The question counts what the page has: the group can show before its last snippet has come.
      await until(
        async () => (await groupEntry(page, group.name).locator('.group-count').textContent()) === '3',
        `the page counts three snippets in ${group.name}`,
      );

      const before = await dialogCount();
      await control('queue-dialog-answer', { kind: 'message', answer: expected.native });
      const pageQuestion = new Promise((resolve) =>
        page.once('dialog', async (dialog) => {
          const message = dialog.message();
          await (expected.page ? dialog.accept() : dialog.dismiss());
          resolve(message);
        }),
      );
      await openGroupMenu(page, group.name);
      await page.getByRole('menuitem', { name: 'Delete Group' }).click();
      assert.equal(await pageQuestion, 'Are you sure? Confirm deletion to proceed. This cannot be undone.');
      assert.deepEqual(await messagesSince(before), [
        `Delete group "${group.name}"?\n\nPress OK: Delete group and all its snippets (3 snippets will be deleted).\n` +
          'Press Cancel: Delete group only, keeping all snippets.',
      ]);

      if (expected.toast) await toastShown(page, expected.toast);
      await until(async () => (await groupsNow()).some((g) => g.uuid === group.uuid) !== expected.groupGone, 'the group is as expected');
      const members = (await snippetsNow()).filter((snippet) => keywords.includes(snippet.keyword));
      assert.equal(members.length, expected.snippetsLeft, `case ${n}`);
      if (expected.groupGone) assert.ok(members.every((snippet) => !snippet.group_id), 'kept snippets lose their group');
      else assert.ok(members.every((snippet) => snippet.group_id === group.uuid));
    }
    await page.close();
  });

  it('counts one snippet in the group question', async () => {
    const group = await addGroup(unique('Single'));
    await addSnippet(unique('single'), 'alone', 'Alone', group.uuid);
    const { page } = await openPage();
    const before = await dialogCount();
    await control('queue-dialog-answer', { kind: 'message', answer: 'cancel' });
    page.once('dialog', (dialog) => dialog.dismiss());
    await openGroupMenu(page, group.name);
    await screenshot(page, 'group-menu');
    await page.getByRole('menuitem', { name: 'Delete Group' }).click();
    await until(async () => (await messagesSince(before)).length === 1, 'the question was asked');
    assert.match((await messagesSince(before))[0], /\(1 snippet will be deleted\)/);
    await page.close();
  });

  it('drags an unpinned group onto a pinned one by pointer while the group search filters, renumbering every group', async () => {
    const tag = unique('drag');
    const pinned = await addGroup(`${tag} pinned`);
    await library.command('toggle_pin_group_cmd', { uuid: pinned.uuid, isPinned: true });
    const hidden = await addGroup(unique('between'));
    const dragged = await addGroup(`${tag} loose`);
    const { page } = await openPage();
    await page.locator('#groups-search-input').fill(tag);
    await until(async () => (await page.locator('.group-entry').count()) === 2, 'the search shows the two groups');
    assert.equal(await groupEntry(page, hidden.name).count(), 0);
    await screenshot(page, 'groups-filtered');

    const from = await groupEntry(page, dragged.name).locator('.group-entry-main').boundingBox();
    const to = await groupEntry(page, pinned.name).locator('.group-entry-main').boundingBox();
    await page.mouse.move(from.x + 20, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(from.x + 20, from.y + from.height / 2 - 8, { steps: 4 });
    await page.mouse.move(to.x + 20, to.y + to.height / 2 - 4, { steps: 10 });
    await page.mouse.up();

    // The pin is sent before the new order: wait for both.
    const renumbered = (groups) => groups.every((group, index) => group.sort_order === index);
    await until(async () => {
      const groups = await groupsNow();
      return groups.find((g) => g.uuid === dragged.uuid)?.is_pinned && renumbered(groups);
    }, 'the dragged group is pinned and every group is numbered from 0 in the shown order');
    const groups = await groupsNow();
    const order = groups.map((g) => g.uuid);
    assert.equal(order.indexOf(dragged.uuid) + 1, order.indexOf(pinned.uuid), 'the dragged group takes the place of its target');
    assert.match(await groupEntry(page, dragged.name).innerText(), /^📌 /);
    await page.close();
  });

  it('moves a group with the keyboard', async () => {
    const tag = unique('keys');
    const first = await addGroup(`${tag} one`);
    const second = await addGroup(`${tag} two`);
    const { page } = await openPage();
    await page.locator('#groups-search-input').fill(tag);
    await until(async () => (await page.locator('.group-entry').count()) === 2, 'the search shows the two groups');
    const names = () => page.locator('.group-entry .group-entry-name').allInnerTexts();
    const [upper, lower] = (await names()).map((name) => name.replace(/^📁 /, ''));
    assert.deepEqual([upper, lower].sort(), [first.name, second.name].sort());

    await groupEntry(page, lower).locator('.group-entry-main').focus();
    // Each key waits for the page to show the previous one: the drag listens for keys only
    // once it has started.
    await page.keyboard.press('Space');
    await page.locator('.group-entry.dragging').waitFor();
    // The drop lands where the drag is over: wait until the upper entry has made room, which the
    // list shows only once the drag's target is known. On a loaded machine the sensor may not have
    // measured the entries for the first step: step again (nothing lies above the upper entry).
    for (let attempt = 1; ; attempt += 1) {
      await page.keyboard.press('ArrowUp');
      try {
        await page.waitForFunction(() => {
          const still = document.querySelector('.group-entry:not(.dragging)')?.getAttribute('style') ?? '';
          return /translate3d\(0px, [1-9]/.test(still);
        }, null, { timeout: 5000 });
        break;
      } catch (error) {
        if (attempt === 3) throw error;
      }
    }
    await screenshot(page, 'keyboard-drag');
    await page.keyboard.press('Space');
    await until(async () => {
      const order = (await groupsNow()).map((g) => g.name);
      return order.indexOf(lower) < order.indexOf(upper);
    }, 'the lower group moved above the upper one');
    assert.deepEqual((await names()).map((name) => name.replace(/^📁 /, '')), [lower, upper]);
    await page.close();
  });

  it('refuses a blank group name without sending it', async () => {
    const { page, commands } = await openPage();
    await page.getByRole('button', { name: 'New Group' }).click();
    await page.locator('.group-form input[type="text"]').first().fill('   ');
    await screenshot(page, 'group-form');
    await page.getByRole('button', { name: 'Create Group' }).click();
    await toastShown(page, 'Group name is required');
    assert.ok(!commands.includes('add_group_cmd'));
    await page.locator('.group-form input[type="text"]').first().fill(unique('Made here'));
    await page.keyboard.press('Enter');
    await toastShown(page, 'Group created');
    await page.locator('.group-form').waitFor({ state: 'detached' });
    assert.ok((await groupsNow()).some((group) => group.name === unique('Made here')));
    await page.close();
  });

  it('refuses a JSON or CSV file holding an executable variable before any command, and asks for the mode otherwise', async () => {
    const blocked =
      'Import blocked: the file contains an executable variable token (#{script:} or #{inspect:}) which can run code or read data. Remove it from the file and try again.';
    const cases = [
      { menu: '📥 Import as JSON', file: 'script.json', text: '{"snippets":[{"keyword":"x","snippet":"#{script:calc}"}]}', command: 'import_json' },
      { menu: '📥 Import as CSV', file: 'inspect.csv', text: 'keyword,snippet\nx,"#{inspect:https://a|#b}"\n', command: 'import_csv' },
    ];
    const { page, commands } = await openPage();
    for (const { menu, file, text, command } of cases) {
      const path = join(fixtures, file);
      writeFileSync(path, text);
      // Both cases show the same toast in the one toast slot: the second is seen only once the first is gone.
      await page.locator('.toast').waitFor({ state: 'detached' });
      await page.evaluate(() => { window.__toasts = []; });
      const before = await dialogCount();
      await control('queue-dialog-answer', { kind: 'open', answer: path });
      await page.getByRole('button', { name: '⋮ More' }).click();
      await screenshot(page, 'more-menu');
      await page.getByRole('menuitem', { name: menu }).click();
      await toastShown(page, blocked);
      assert.ok(!commands.includes(command), `${command} must not be sent`);
      const shown = (await control('dialogs')).slice(before);
      assert.deepEqual(shown.map((dialog) => dialog.kind), ['open'], 'no import mode question follows');
      assert.deepEqual(shown[0].filters, [{ name: file.endsWith('json') ? 'JSON' : 'CSV', extensions: [file.split('.')[1]] }]);
    }

    // A clean file gets the mode question and reaches the command.
    const clean = join(fixtures, 'clean.json');
    writeFileSync(clean, '{"snippets":[],"groups":[]}');
    const before = await dialogCount();
    await control('queue-dialog-answer', { kind: 'open', answer: clean });
    await control('queue-dialog-answer', { kind: 'message', answer: 'cancel' });
    await page.getByRole('button', { name: '⋮ More' }).click();
    await page.getByRole('menuitem', { name: '📥 Import as JSON' }).click();
    await until(async () => commands.includes('import_json'), 'the import is sent');
    const question = await messagesSince(before);
    assert.equal(question[0].split('\n')[0], 'Import Mode:');
    await page.close();
  });
});
