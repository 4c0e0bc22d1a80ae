// End-to-end checks of the clipboard menu page: opened by its shortcut over a simulated notepad,
// it searches the history, inserts, copies and queues entries.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { followTheTestClock, typeAndPassTheDebounce } from './debounce.mjs';
import { callCommand } from './in-page.mjs';
import { control, mainUrl, windowAddress } from './program.mjs';
import { until } from './polling.mjs';
import { appText, putAway, windowState } from './windows.mjs';

// Oldest first; the history lists the newest first.
const ENTRIES = ['clipmenu alpha', 'clipmenu beta', 'clipmenu gamma', 'clipmenu asks #{clipboard}', 'unrelated words'];
const HISTORY_PATH = '/ipc/get_clipboard_history';
const isHistoryRequest = (request) => new URL(request.url()).pathname === HISTORY_PATH;
const bodyOf = (request) => JSON.parse(request.postData() ?? '{}');

let browser;
let mainPage;
before(async () => {
  browser = await launchBrowser();
  mainPage = await browser.context.newPage();
  await mainPage.goto(mainUrl);
  await mainPage.locator('[data-view="App"]').waitFor();
  await putAway('main');
  for (const text of ENTRIES) await copyAndCapture(text);
});
after(async () => {
  await putAway('clipboard-menu');
  await browser?.close();
});

async function answerOf(command, args = {}) {
  const { status, answer } = await mainPage.evaluate(callCommand, [command, args]);
  assert.equal(status, 200, `${command}: ${JSON.stringify(answer)}`);
  return answer;
}

// Another program copies `text` and the history takes it.
async function copyAndCapture(text) {
  await control('set-clipboard', { text });
  await until(async () => {
    const entries = await answerOf('get_clipboard_history', { limit: 20, offset: 0, search: text, includeImages: false });
    return entries.some((entry) => entry.content === text);
  }, `"${text}" is in the history`);
}

// The bodies of the history requests each menu page has sent.
const historyRequestsOf = new WeakMap();

// The menu summoned over a fresh notepad, and its page with the bodies of the history requests it
// sends. Resolves once the page's start-up refresh has given the search input the focus.
async function openMenu() {
  await putAway('clipboard-menu');
  await control('create-app', { exe: 'notepad.exe' });
  assert.deepEqual(await control('press-shortcut', { shortcut: 'Ctrl+]' }), { delivered: true });
  await until(async () => (await windowState('clipboard-menu'))?.focused, 'the clipboard menu has the focus');
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 640, height: 460 });
  const historyRequests = [];
  historyRequestsOf.set(page, historyRequests);
  page.on('request', (request) => {
    if (isHistoryRequest(request)) historyRequests.push(bodyOf(request));
  });
  await followTheTestClock(page);
  await page.goto(await windowAddress('clipboard-menu'));
  await page.locator('.magic-menu-item').first().waitFor();
  await page.waitForFunction(() => document.activeElement?.id === 'clipboard-menu-search-input');
  return { page, historyRequests };
}

const previews = (page) => page.locator('.magic-menu-item .magic-item-preview').allInnerTexts();

// Types the query within the debounce and waits until its rows are shown.
async function search(page, query) {
  const answered = page.waitForResponse(
    (response) => isHistoryRequest(response.request()) && bodyOf(response.request()).search === query,
  );
  await typeAndPassTheDebounce(page, query, () => historyRequestsOf.get(page).length);
  await answered;
  await until(async () => (await previews(page)).every((text) => text.includes(query)), `rows narrowed to "${query}"`);
}

const hidden = async () => !(await windowState('clipboard-menu')).visible;

describe('clipboard menu', () => {
  it('takes the keyboard over notepad and narrows the rows after one debounced query', async () => {
    const { page, historyRequests } = await openMenu();
    assert.equal(await page.locator('.magic-menu-ctx').innerText(), 'notepad');
    assert.deepEqual(historyRequests[0], { limit: 20, offset: 0, includeImages: false });
    assert.ok((await previews(page)).includes('unrelated words'));
    if (process.env.TAVRELO_E2E_SCREENSHOTS) {
      await page.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, 'clipboard-menu-page.png') });
    }

    const from = historyRequests.length;
    await search(page, 'clipmenu');
    await page.waitForTimeout(300);
    assert.deepEqual(historyRequests.slice(from), [
      { limit: 20, offset: 0, includeImages: false, search: 'clipmenu' },
    ]);
    assert.ok(!(await previews(page)).includes('unrelated words'));
    assert.equal(await page.locator('.toast.error').count(), 0);
    await page.close();
  });

  it('Enter inserts the selected entry into notepad, hides the menu, and the entry comes first next time', async () => {
    const { page } = await openMenu();
    await search(page, 'clipmenu beta');
    await page.keyboard.press('Enter');
    await until(hidden, 'the clipboard menu is hidden');
    await until(async () => (await appText('notepad.exe')).endsWith('clipmenu beta'), 'the entry is inserted');
    await page.close();

    const again = await openMenu();
    assert.equal((await previews(again.page))[0], 'clipmenu beta');
    await again.page.close();
  });

  it('an entry holding "#{clipboard}" arrives as written', async () => {
    await control('set-clipboard', { text: 'clipmenu alpha' });
    const { page } = await openMenu();
    await search(page, 'clipmenu asks');
    await page.keyboard.press('Enter');
    await until(hidden, 'the clipboard menu is hidden');
    await until(async () => (await appText('notepad.exe')).endsWith('clipmenu asks #{clipboard}'), 'the text is as written');
    await page.close();
  });

  it('the copy button marks its row and puts the text on the clipboard; the menu stays', async () => {
    await control('set-clipboard', { text: 'before' });
    const { page } = await openMenu();
    await search(page, 'clipmenu gamma');
    const row = page.locator('.magic-menu-item').first();
    await row.hover();
    await row.locator('.magic-copy-btn[title="Copy to clipboard"]').click();
    await row.locator('.magic-copy-btn.copied[title="Copy to clipboard"]').waitFor();
    assert.equal((await windowState('clipboard-menu')).visible, true, 'the button leaves the menu open');
    await until(async () => (await control('clipboard')).text === 'clipmenu gamma', 'the entry is on the clipboard');
    await page.close();
  });

  it('Ctrl+Q and Space on three rows queue them; "Start Queue" pastes the first', async () => {
    const { page } = await openMenu();
    await search(page, 'clipmenu');
    const order = (await previews(page)).slice(0, 3);
    await page.keyboard.press('Control+q');
    await page.locator('.magic-menu-item.is-multiselect').first().waitFor();
    await page.keyboard.press(' ');
    for (let n = 0; n < 2; n += 1) {
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press(' ');
    }
    assert.equal(await page.locator('.magic-menu-queue-bar span').innerText(), 'Queue 3 items');
    assert.equal(await page.locator('.magic-menu-item--queued').count(), 3);
    if (process.env.TAVRELO_E2E_SCREENSHOTS) {
      await page.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, 'clipboard-menu-queue.png') });
    }
    await page.getByRole('button', { name: 'Start Queue' }).click();
    await until(hidden, 'the clipboard menu is hidden');
    await until(async () => (await appText('notepad.exe')).endsWith(order[0]), 'the first queued entry is pasted');
    assert.equal(await page.locator('.is-multiselect').count(), 0);
    assert.equal(await answerOf('clear_paste_queue'), null);
    await page.close();
  });

  it('Escape hides the menu', async () => {
    const { page } = await openMenu();
    await page.keyboard.press('Escape');
    await until(hidden, 'Escape hid the clipboard menu');
    await page.close();
  });
});
