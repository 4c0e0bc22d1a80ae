// End-to-end checks of the downloads menu over a simulated notepad: the files of the simulated
// profile's Downloads folder listed with their size, age and thumbnail, searched, inserted, copied
// and revealed from the keyboard, kept current by the folder watcher; and the settings section
// that picks another folder. The folder preference is put back, since later files share the data
// folder.
import assert from 'node:assert/strict';
import { mkdirSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { followTheTestClock, typeAndPassTheDebounce } from './debounce.mjs';
import { callCommand } from './in-page.mjs';
import { control, mainUrl, windowAddress } from './program.mjs';
import { until } from './polling.mjs';
import { putAway, windowState } from './windows.mjs';

const DOWNLOADS = join(process.env.TAVRELO_DATA_DIR, 'sim-profile', 'Downloads');
const OTHER_FOLDER = join(process.env.TAVRELO_DATA_DIR, 'other downloads');
const FOLDER_KEY = 'magic_menu_download_folder';
const FETCH_PATH = '/ipc/fetch_downloads';
// A 1×1 PNG.
const PIXEL_PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==',
  'base64',
);
const MINUTE_MS = 60_000;

// [name, contents, age]: newest first.
const FILES = [
  ['quarterly report.pdf', Buffer.alloc(1536, 1), 2 * MINUTE_MS],
  ['photo.png', PIXEL_PNG, 3 * 60 * MINUTE_MS],
  ['notes.txt', Buffer.from('plain notes\n'), 3 * 24 * 60 * MINUTE_MS],
];

function writeAged(folder, name, contents, ageMs) {
  const path = join(folder, name);
  writeFileSync(path, contents);
  const when = new Date(Date.now() - ageMs);
  utimesSync(path, when, when);
  return path;
}

let browser;
let main;
before(async () => {
  browser = await launchBrowser();
  mkdirSync(DOWNLOADS, { recursive: true });
  for (const [name, contents, age] of FILES) writeAged(DOWNLOADS, name, contents, age);
  main = await browser.context.newPage();
  await main.goto(mainUrl);
  await main.locator('[data-view="App"]').waitFor();
  await answerOf('set_preference', { key: FOLDER_KEY, value: '' });
});
after(async () => {
  await browser?.close();
});

async function answerOf(command, args = {}) {
  const { status, answer } = await main.evaluate(callCommand, [command, args]);
  assert.equal(status, 200, `${command}: ${JSON.stringify(answer)}`);
  return answer;
}

const isFetch = (request) => new URL(request.url()).pathname === FETCH_PATH;
const rowNames = (page) => page.locator('.magic-menu-item .downloads-file-name').allInnerTexts();
const selectedName = (page) => page.locator('.magic-menu-item--selected .downloads-file-name').innerText();

// The menu summoned by its shortcut over a fresh notepad, and its page with the bodies of the
// fetches it sends. Resolves once the rows of the opening walk are shown.
async function openMenu() {
  await putAway('downloads-menu');
  await control('create-app', { exe: 'notepad.exe' });
  assert.deepEqual(await control('press-shortcut', { shortcut: 'Ctrl+Shift+D' }), { delivered: true });
  await until(async () => (await windowState('downloads-menu'))?.focused, 'the downloads menu has the focus');
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 640, height: 440 });
  const fetches = [];
  page.on('request', (request) => {
    if (isFetch(request)) fetches.push(request.postDataJSON());
  });
  await followTheTestClock(page);
  await page.goto(await windowAddress('downloads-menu'));
  await page.locator('.magic-menu-item').first().waitFor();
  await page.waitForFunction(() => document.activeElement?.id === 'downloads-search-input');
  return { page, fetches };
}

async function selectRow(page, name) {
  for (let step = 0; step < 10 && (await selectedName(page)) !== name; step += 1) await page.keyboard.press('ArrowDown');
  assert.equal(await selectedName(page), name);
}

describe('downloads menu', () => {
  it('lists the files newest first with size, age and a thumbnail of the image', async () => {
    const { page, fetches } = await openMenu();
    assert.deepEqual(fetches[0], { search: null, offset: 0, limit: 100, forceRefresh: true });
    assert.deepEqual(await rowNames(page), FILES.map(([name]) => name));
    const cells = (selector) => page.locator(`.magic-menu-item ${selector}`).allInnerTexts();
    assert.deepEqual(await cells('.downloads-file-size'), ['1.5 KB', '70 B', '12 B']);
    assert.deepEqual(await cells('.downloads-file-age'), ['2m ago', '3h ago', '3d ago']);

    const thumbnail = page.locator('.magic-menu-item img.downloads-thumbnail');
    assert.equal(await thumbnail.count(), 1);
    assert.equal(await thumbnail.getAttribute('title'), 'Image Preview');
    await page.waitForFunction(() => document.querySelector('img.downloads-thumbnail')?.naturalWidth === 1);
    const icons = await page.locator('.magic-menu-item .downloads-file-icon').evaluateAll((nodes) => nodes.map((node) => node.title));
    assert.deepEqual(icons, ['PDF File', 'TXT File']);
    if (process.env.TAVRELO_E2E_SCREENSHOTS) {
      await page.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, 'downloads-menu-page.png') });
    }
    await page.close();
  });

  it('sends one fetch for two letters typed within the debounce, and narrows the rows', async () => {
    const { page, fetches } = await openMenu();
    const from = fetches.length;
    const answered = page.waitForResponse((response) => isFetch(response.request()) && response.request().postDataJSON().search === 'no');
    await typeAndPassTheDebounce(page, 'no', () => fetches.filter((body) => !body.forceRefresh).length);
    await answered;
    await page.waitForTimeout(300);
    // A focus of the window in between would walk the folder again; the search sends one fetch.
    const searches = fetches.slice(from).filter((body) => !body.forceRefresh);
    assert.deepEqual(searches, [{ search: 'no', offset: 0, limit: 100, forceRefresh: false }]);
    assert.deepEqual(await rowNames(page), ['notes.txt']);
    await page.close();
  });

  it('Enter pastes the selected file into notepad and hides the menu', async () => {
    const { page } = await openMenu();
    await selectRow(page, 'quarterly report.pdf');
    await page.keyboard.press('Enter');
    await until(async () => !(await windowState('downloads-menu')).visible, 'the downloads menu is hidden');
    await until(
      async () => (await control('app-text', { exe: 'notepad.exe' })).paste_log.some((paste) => paste.format === 'files'),
      'notepad took a file paste',
    );
    const pastes = (await control('app-text', { exe: 'notepad.exe' })).paste_log;
    assert.deepEqual(pastes.at(-1), { format: 'files', detail: '1', accepted: true });
    await page.close();
  });

  it('Ctrl+Shift+C copies the quoted path and hides the menu; Ctrl+O reveals the file', async () => {
    await control('set-clipboard', { text: 'before' });
    const copy = await openMenu();
    await selectRow(copy.page, 'quarterly report.pdf');
    await copy.page.keyboard.press('Control+Shift+C');
    await until(async () => !(await windowState('downloads-menu')).visible, 'the copy hid the menu');
    await until(async () => (await control('clipboard')).text !== 'before', 'the path is on the clipboard');
    const copied = (await control('clipboard')).text;
    assert.match(copied, /^".*[\\/]Downloads[\\/]quarterly report\.pdf"$/);
    await copy.page.close();

    const reveal = await openMenu();
    await selectRow(reveal.page, 'photo.png');
    await reveal.page.keyboard.press('Control+o');
    await until(async () => !(await windowState('downloads-menu')).visible, 'the reveal hid the menu');
    const opened = await control('desktop-opened');
    assert.equal(opened.at(-1).kind, 'reveal');
    assert.match(opened.at(-1).target, /[\\/]Downloads[\\/]photo\.png$/);
    await reveal.page.close();
  });

  it('shows a file saved while it is open, and an error toast for a file deleted since it was listed', async () => {
    const { page } = await openMenu();
    writeAged(DOWNLOADS, 'fresh download.zip', Buffer.alloc(10), 0);
    await until(async () => (await rowNames(page))[0] === 'fresh download.zip', 'the new file is listed first');

    // Later answers are held back, so the deleted file stays listed as a slow refresh would leave it.
    await page.route(`**${FETCH_PATH}`, (route) => route.abort());
    rmSync(join(DOWNLOADS, 'fresh download.zip'));
    await selectRow(page, 'fresh download.zip');
    await page.keyboard.press('Enter');
    await page.locator('.toast.error').waitFor();
    assert.equal(await page.locator('.toast.error').innerText(), 'Invalid or unauthorized download path');
    assert.equal((await windowState('downloads-menu')).visible, true);
    await page.unroute(`**${FETCH_PATH}`);
    await page.keyboard.press('Escape');
    await until(async () => !(await windowState('downloads-menu')).visible, 'Escape hid the menu');
    await page.close();
  });
});

describe('downloads folder setting', () => {
  async function openSection() {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1100, height: 760 });
    await page.goto(mainUrl);
    await page.locator('[data-view="App"] .nav-item').first().waitFor();
    await page.locator('.nav-item', { hasText: 'Settings' }).click();
    await page.locator('.settings-tab[data-tab="sync"]').click();
    const section = page.locator('.settings-section[data-section="downloadsMagicMenu"]');
    await section.waitFor();
    return { page, section, field: page.locator('#downloads-folder-input') };
  }
  const listedNames = async () => (await answerOf('fetch_downloads', { offset: 0, limit: 100 })).map((file) => file.filename);

  it('stores a typed or picked folder, lists it, and falls back to the known folder on reset', async () => {
    mkdirSync(OTHER_FOLDER, { recursive: true });
    writeAged(OTHER_FOLDER, 'elsewhere.txt', Buffer.from('x'), MINUTE_MS);
    const { page, section, field } = await openSection();
    try {
      assert.equal(await field.inputValue(), '');
      assert.equal(await field.getAttribute('placeholder'), 'Auto-detect system Downloads');
      assert.equal(await section.getByTitle('Reset to Default').count(), 0);

      await field.fill(OTHER_FOLDER);
      await field.blur();
      await page.locator('.toast', { hasText: 'Downloads folder updated' }).waitFor();
      assert.equal(await answerOf('get_preference', { key: FOLDER_KEY }), OTHER_FOLDER);
      assert.deepEqual(await listedNames(), ['elsewhere.txt']);
      if (process.env.TAVRELO_E2E_SCREENSHOTS) {
        await section.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, 'settings-downloads-folder.png') });
      }

      await section.getByTitle('Reset to Default').click();
      await until(async () => (await answerOf('get_preference', { key: FOLDER_KEY })) === '', 'the folder is reset');
      assert.equal(await field.inputValue(), '');
      // The list is read again from the known folder after the reset is stored.
      await until(async () => (await listedNames()).includes('photo.png'), 'the known folder listed again');

      await control('queue-dialog-answer', { kind: 'open', answer: OTHER_FOLDER });
      await section.getByText('Browse...').click();
      await until(async () => (await field.inputValue()) === OTHER_FOLDER, 'the picked folder is shown');
      await until(async () => (await answerOf('get_preference', { key: FOLDER_KEY })) === OTHER_FOLDER, 'the picked folder is stored');
    } finally {
      await answerOf('set_preference', { key: FOLDER_KEY, value: '' });
      await answerOf('refresh_downloads_cache_from_settings');
      await page.close();
    }
  });
});
