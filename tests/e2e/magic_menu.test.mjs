// End-to-end checks of the magic menu page: opened by its shortcut over a simulated notepad, it
// searches, inserts, copies and pins the user's snippets.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { followTheTestClock, typeAndPassTheDebounce } from './debounce.mjs';
import { openLibrary } from './library.mjs';
import { control, windowAddress } from './program.mjs';
import { until } from './polling.mjs';
import { appText, putAway, windowState } from './windows.mjs';

const SIGNATURE = { keyword: 'sig', text: 'Best regards', name: 'Signature' };
const FILLERS = 44;

let browser;
let signatureUuid;
before(async () => {
  browser = await launchBrowser();
  const library = await openLibrary(browser);
  await library.clear();
  for (let n = 1; n <= FILLERS; n += 1) {
    const number = String(n).padStart(2, '0');
    await library.add(`filler${number}`, `Filler text number ${number}`, `Filler ${number}`);
  }
  signatureUuid = (await library.add(SIGNATURE.keyword, SIGNATURE.text, SIGNATURE.name)).uuid;
  await library.close();
});
after(async () => {
  await browser?.close();
});

const ROWS_PATH = '/ipc/get_snippet_summaries_paginated';
const isRowRequest = (request) => new URL(request.url()).pathname === ROWS_PATH;
const bodyOf = (request) => JSON.parse(request.postData() ?? '{}');

// The bodies of the row requests each menu page has sent.
const rowRequestsOf = new WeakMap();

// The menu summoned over a fresh notepad, and its page with the bodies of the row requests it
// sends and the answer of its first suggestions read. Resolves once the page's start-up refresh
// has given the search input the focus.
async function openMenu() {
  await putAway('magic-menu');
  await control('create-app', { exe: 'notepad.exe' });
  assert.deepEqual(await control('press-shortcut', { shortcut: 'Ctrl+[' }), { delivered: true });
  await until(async () => (await windowState('magic-menu'))?.focused, 'the magic menu has the focus');
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 600, height: 420 });
  const rowRequests = [];
  rowRequestsOf.set(page, rowRequests);
  page.on('request', (request) => {
    if (isRowRequest(request)) rowRequests.push(bodyOf(request));
  });
  const suggestionsRead = page.waitForResponse(
    (response) => new URL(response.url()).pathname === '/ipc/get_recommendations_cmd',
  );
  await followTheTestClock(page);
  await page.goto(await windowAddress('magic-menu'));
  await page.locator('.magic-menu-item').first().waitFor();
  await page.waitForFunction(() => document.activeElement?.id === 'magic-menu-search-input');
  return { page, rowRequests, suggestionsRead };
}

const rowCount = (page) => page.locator('.magic-menu-item').count();
const scrollListToEnd = (page) =>
  page.locator('.magic-menu-results').evaluate((list) => {
    list.scrollTop = list.scrollHeight;
  });

// Types "sig" into the search and waits until its rows are shown.
async function searchSignature(page) {
  const answered = page.waitForResponse((response) => isRowRequest(response.request()) && bodyOf(response.request()).search === 'sig');
  await typeAndPassTheDebounce(page, 'sig', () => rowRequestsOf.get(page).length);
  await answered;
  await page.locator(`#magic-item-${signatureUuid}.magic-menu-item--selected`).waitFor();
}

describe('magic menu', () => {
  it('shows the application in front, takes the keyboard, and reads the suggestions', async () => {
    const { page, suggestionsRead } = await openMenu();
    assert.equal(await page.locator('.magic-menu-ctx').innerText(), 'notepad');
    assert.equal(await page.locator('.magic-menu-ctx').getAttribute('title'), 'Active application');
    const suggestions = await suggestionsRead;
    assert.equal(suggestions.status(), 200);
    assert.ok(Array.isArray(await suggestions.json()));
    assert.equal(await page.locator('.toast.error').count(), 0);
    if (process.env.TAVRELO_E2E_SCREENSHOTS) {
      await page.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, 'magic-menu-page.png') });
    }
    await page.close();
  });

  it('loads 45 snippets as pages of 20, 20 and 5 while the list scrolls', async () => {
    const { page, rowRequests } = await openMenu();
    assert.equal(await rowCount(page), 20);
    await scrollListToEnd(page);
    await until(async () => (await rowCount(page)) === 40, 'the second page is shown');
    await scrollListToEnd(page);
    await until(async () => (await rowCount(page)) === 45, 'the third page is shown');
    await scrollListToEnd(page);
    await page.waitForTimeout(200);
    assert.deepEqual(
      rowRequests.map((body) => body.offset),
      [0, 20, 40],
      'a short page ends the loading',
    );
    assert.ok(rowRequests.every((body) => body.limit === 20 && body.search === undefined));
    await page.close();
  });

  it('searches once after the typing ends; Enter inserts into notepad and hides the menu', async () => {
    const { page, rowRequests } = await openMenu();
    const from = rowRequests.length;
    await searchSignature(page);
    await page.waitForTimeout(300);
    assert.deepEqual(rowRequests.slice(from), [{ limit: 20, offset: 0, search: 'sig' }], 'one request for three keys');

    await page.keyboard.press('Enter');
    await until(async () => !(await windowState('magic-menu')).visible, 'the magic menu is hidden');
    await until(async () => (await appText('notepad.exe')).endsWith(SIGNATURE.text), 'the snippet is inserted');
    assert.equal(await page.locator('#magic-menu-search-input').inputValue(), '');
    await page.close();
  });

  it('Escape hides the menu; Ctrl+C copies the selected snippet and hides it', async () => {
    const escape = await openMenu();
    await escape.page.keyboard.press('Escape');
    await until(async () => !(await windowState('magic-menu')).visible, 'Escape hid the magic menu');
    await escape.page.close();

    await control('set-clipboard', { text: 'before' });
    const { page } = await openMenu();
    await searchSignature(page);
    await page.keyboard.press('Control+c');
    await until(async () => !(await windowState('magic-menu')).visible, 'Ctrl+C hid the magic menu');
    await until(async () => (await control('clipboard')).text === SIGNATURE.text, 'the snippet is on the clipboard');
    await page.close();
  });

  it('the copy button copies and shows "✓" for a moment', async () => {
    await control('set-clipboard', { text: 'before' });
    const { page } = await openMenu();
    await searchSignature(page);
    const copy = page.locator(`#magic-item-${signatureUuid} .magic-copy-btn`);
    await copy.click();
    await page.locator(`#magic-item-${signatureUuid} .magic-copy-btn.copied`).waitFor();
    assert.equal(await copy.innerText(), '✓');
    assert.equal((await windowState('magic-menu')).visible, true, 'the button leaves the menu open');
    await until(async () => (await control('clipboard')).text === SIGNATURE.text, 'the snippet is on the clipboard');
    await until(async () => (await copy.innerText()) === '📋', 'the mark goes away');
    await page.close();
  });

  it('the pin marks a favourite, and the mark survives the menu being opened again', async () => {
    const { page, rowRequests } = await openMenu();
    await searchSignature(page);
    const row = page.locator(`#magic-item-${signatureUuid}`);
    await row.locator('.magic-action-btn').click();
    await row.locator('.magic-item-favorite').waitFor();
    assert.equal(await row.locator('.magic-action-btn').getAttribute('title'), 'Unpin Favorite');

    const refreshes = rowRequests.length;
    await control('press-shortcut', { shortcut: 'Ctrl+[' });
    await until(async () => !(await windowState('magic-menu')).visible, 'the magic menu is hidden');
    await control('press-shortcut', { shortcut: 'Ctrl+[' });
    await until(async () => rowRequests.length > refreshes, 'the page refreshes when it gains the focus');
    await page.keyboard.type('sig');
    await row.locator('.magic-item-favorite').waitFor();
    assert.equal(await row.locator('.magic-item-favorite').innerText(), '⭐');

    await row.locator('.magic-action-btn').click();
    await until(async () => (await row.locator('.magic-item-favorite').count()) === 0, 'the pin is taken off');
    await page.close();
    await putAway('magic-menu');
  });
});
