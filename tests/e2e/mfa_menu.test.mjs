// End-to-end checks of the vault's pop-up menu: summoned by its shortcut over a simulated browser,
// it lists the accounts matching the window first (as the program reports them), moves its selection
// from the keyboard, types the current code into the app with Enter (or fills a login in, never into
// a window it did not come from), copies a password with Ctrl+P, hides on Escape, gates the list
// behind the PIN, and imports a pasted secret.
// The PIN and the accounts must start from nothing, so the file runs its own program.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot as screenshot } from './browser.mjs';
import { recordToasts } from './in-page.mjs';
import { pageCommand as command } from './library.mjs';
import { startOwnProgram } from './own_program.mjs';
import { until } from './polling.mjs';
import { totp } from './totp.mjs';

const PIN = '1357';
const SECRET = 'JBSWY3DPEHPK3PXP';

let program;
let browser;
let main;
const uuids = {};


before(async () => {
  program = await startOwnProgram('vault-menu');
  browser = await launchBrowser();
  main = await browser.context.newPage();
  await main.goto(program.mainUrl);
  await command(main, 'vault_set_pin', { pin: PIN });
  await command(main, 'set_blur_enabled', { enabled: true });
  for (const [alias, issuer] of [['aaa', 'Alpha'], ['gh', 'GitHub'], ['mail', 'Example Mail']]) {
    const account = await command(main, 'mfa_add_account', {
      request: { alias, issuer, account_name: `${alias}@example.com`, secret_key: SECRET },
    });
    uuids[alias] = account.uuid;
  }
});
after(async () => {
  await browser?.close();
  await program?.stop();
});

const menuState = async () => (await program.control('windows')).find((window) => window.label === 'mfa-menu');

// The menu summoned by its shortcut over a simulated browser, and its page once it has loaded.
async function openMenu(waitFor = '.mfa-menu-row', app = { exe: 'chrome.exe', title: 'Example Mail - Google Chrome' }) {
  if ((await menuState())?.visible) await program.control('close-window', { label: 'mfa-menu' });
  await program.control('create-app', app);
  assert.deepEqual(await program.control('press-shortcut', { shortcut: 'Ctrl+Shift+M' }), { delivered: true });
  await until(async () => (await menuState())?.visible, 'the vault menu is shown');
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 600, height: 420 });
  await page.addInitScript(recordToasts);
  const { path } = await program.control('open-window', { label: 'mfa-menu' });
  await page.goto(new URL(path, program.mainUrl).href);
  await page.locator(`[data-view="MfaMagicMenu"] ${waitFor}`).first().waitFor();
  return page;
}

const appText = async (app) => (await program.control('app-text', app)).text;
const inHistory = async (text) =>
  (await command(main, 'get_clipboard_history', { limit: 20, offset: 0, search: text, includeImages: false })).some(
    (entry) => entry.content === text,
  );

const aliases = (page) => page.locator('.mfa-menu-alias').allTextContents();
const selectedAlias = (page) => page.locator('.mfa-menu-row--selected .mfa-menu-alias').textContent();

describe('vault menu', () => {
  it('lists the window’s matches first, moves from the keyboard, inserts with Enter and hides on Escape', async () => {
    const app = { exe: 'chrome.exe' };
    const page = await openMenu();
    // The window's matches first, then every other account once, each in the program's order.
    const matching = (await command(main, 'vault_get_matching_accounts')).map((account) => account.uuid);
    const rest = (await command(main, 'mfa_get_accounts')).map((account) => account.uuid).filter((uuid) => !matching.includes(uuid));
    const aliasOf = Object.fromEntries(Object.entries(uuids).map(([alias, uuid]) => [uuid, `mfa-${alias}`]));
    const expected = [...matching, ...rest].map((uuid) => aliasOf[uuid]);
    assert.equal(expected[0], 'mfa-mail', 'the account of the window the menu came up over leads');
    assert.deepEqual((await aliases(page)).sort(), ['mfa-aaa', 'mfa-gh', 'mfa-mail']);
    assert.deepEqual(await aliases(page), expected);
    assert.deepEqual(await page.locator('.magic-menu-footer span').allTextContents(), [
      '↑↓ Navigate',
      '⏎ Copy OTP',
      'Ctrl+P Pass',
      'Esc Close',
    ]);
    await page.waitForFunction(() => document.activeElement?.id === 'mfa-magic-menu-search-input');
    // Blurred details for every row but the selected one.
    assert.equal(await page.locator('.mfa-menu-details.mfa-blurred').count(), 2);
    await screenshot(page, 'mfa-menu.png');

    await page.keyboard.press('ArrowUp');
    assert.equal(await selectedAlias(page), expected[0], 'the selection stops at the first row');
    for (let step = 0; step < 4; step += 1) await page.keyboard.press('ArrowDown');
    assert.equal(await selectedAlias(page), expected[2], 'and at the last');
    await page.keyboard.press('ArrowUp');
    assert.equal(await selectedAlias(page), expected[1]);

    // Typing filters and selects the first match again.
    await page.keyboard.type('GITHUB');
    assert.deepEqual(await aliases(page), ['mfa-gh']);
    assert.equal(await selectedAlias(page), 'mfa-gh');

    // Enter types the code at the program's clock into the window under the menu, and hides the menu.
    const inserted = page.waitForResponse((response) => new URL(response.url()).pathname === '/ipc/insert_mfa_code');
    const { now_ms: pressedAt } = await program.control('advance-clock', { ms: 0 });
    await page.keyboard.press('Enter');
    const answer = await inserted;
    assert.deepEqual(JSON.parse(answer.request().postData()), { uuid: uuids.gh });
    assert.equal(answer.ok(), true, `insert_mfa_code: ${await answer.text()}`);
    assert.equal(await page.locator('.magic-menu-input').inputValue(), '', 'choosing clears the search');
    await until(async () => (await appText(app)) !== '', 'the typed code');
    const { now_ms: typedBy } = await program.control('advance-clock', { ms: 0 });
    const code = await appText(app);
    assert.ok([totp(pressedAt, SECRET), totp(typedBy, SECRET)].includes(code), `the code at ${pressedAt}`);
    const used = async () =>
      (await command(main, 'mfa_get_accounts')).find((account) => account.uuid === uuids.gh).usage_count;
    await until(async () => (await used()) === 1, 'the use counted');
    await program.control('set-clipboard', { text: 'copied after the code' });
    await until(() => inHistory('copied after the code'), 'the later copy recorded');
    assert.equal(await inHistory(code), false, 'an inserted code stays out of the history');
    await until(async () => !(await menuState())?.visible, 'the menu hidden');
    await page.close();
  });

  it('asks for the PIN while the vault is locked, and lists the accounts once it opens', async () => {
    await command(main, 'vault_lock');
    const page = await openMenu('.mfa-menu-gate');
    await page.getByText('Vault Locked', { exact: true }).waitFor();
    assert.deepEqual(await page.locator('.magic-menu-footer span').allTextContents(), ['⏎ Submit PIN', 'Esc Close']);
    assert.equal(await page.locator('.mfa-menu-row').count(), 0);
    const pin = page.getByPlaceholder('Master PIN');
    await page.waitForFunction(() => document.activeElement?.getAttribute('placeholder') === 'Master PIN');
    await pin.fill('0000');
    await pin.press('Enter');
    await page.getByText('Incorrect PIN', { exact: true }).waitFor();
    await screenshot(page, 'mfa-menu-locked.png');
    await pin.fill(PIN);
    await pin.press('Enter');
    await until(async () => (await aliases(page)).length === 3, 'the accounts after the unlock');
    await page.waitForFunction(() => document.activeElement?.id === 'mfa-magic-menu-search-input');
    await page.keyboard.press('Escape');
    await until(async () => !(await menuState())?.visible, 'the menu hidden');
    await page.close();
  });

  it('imports a pasted base32 secret, and takes no short text for one', async () => {
    const page = await openMenu();
    const pasteText = (text) =>
      page.evaluate((pasted) => {
        const transfer = new DataTransfer();
        transfer.setData('text/plain', pasted);
        window.dispatchEvent(new ClipboardEvent('paste', { clipboardData: transfer, cancelable: true }));
      }, text);
    await pasteText('gezd gnbv gy3t qojq');
    await until(
      async () => (await page.evaluate(() => window.__toasts)).includes('MFA account imported successfully'),
      'the import toast',
    );
    await until(async () => (await aliases(page)).length === 4, 'the imported row');
    await page.locator('.mfa-menu-details', { hasText: 'Tavrelo · ' }).waitFor();

    // Six letters are no secret: Enter on the empty list imports nothing.
    await page.locator('.magic-menu-input').fill('ABCDEF');
    await page.getByText('No matching accounts.', { exact: true }).waitFor();
    await page.keyboard.press('Enter');
    assert.equal((await command(main, 'mfa_get_accounts')).length, 4);
    assert.equal(await page.locator('.magic-menu-input').inputValue(), 'ABCDEF');
    await page.keyboard.press('Escape');
    await page.close();
  });

  it('fills a login in only where the menu came up, and copies its password out of the history for 30 s', async () => {
    const password = 'S3cret-pass';
    const login = await command(main, 'vault_add_account', {
      request: {
        alias: 'shop',
        issuer: null,
        account_name: 'erin@shop.example',
        cipher_type: 1,
        username: 'erin',
        url: 'https://shop.example.com/login',
        uri_match_type: 0,
        reprompt: 0,
        is_favorite: false,
        payload: { password, totp_secret: null, notes: null, custom_fields: [], password_history: [] },
      },
    });
    const filled = { exe: 'shop-login.exe' };
    let page = await openMenu('.mfa-menu-row', { ...filled, title: 'Shop sign-in' });
    await page.keyboard.type('shop');
    assert.deepEqual(await aliases(page), ['shop'], 'a login without a code carries no "mfa-"');
    const autofilled = page.waitForResponse((response) => new URL(response.url()).pathname === '/ipc/vault_autofill');
    await page.keyboard.press('Enter');
    assert.deepEqual(JSON.parse((await autofilled).request().postData()), { uuid: login.uuid, autoSubmit: false });
    // User name, Tab, password, and no Enter: the user sends the form.
    await until(async () => (await appText(filled)) === `erin\t${password}`, 'the login typed into the app');
    await until(async () => !(await menuState())?.visible, 'the menu hidden');
    await page.close();

    // The app the menu came up over is gone by the time the login is chosen: the one now in front
    // gets nothing.
    const behind = { exe: 'other-editor.exe' };
    await program.control('create-app', { ...behind, title: 'Other editor' });
    const gone = { exe: 'closing-login.exe' };
    page = await openMenu('.mfa-menu-row', { ...gone, title: 'Shop sign-in' });
    await page.keyboard.type('shop');
    await program.control('close-app', gone);
    const refused = page.waitForResponse((response) => new URL(response.url()).pathname === '/ipc/vault_autofill');
    await page.keyboard.press('Enter');
    assert.equal((await refused).ok(), true, 'a lost window is no failure of the autofill');
    const inFront = await program.control('app-text', {});
    assert.equal(inFront.window, (await program.control('app-text', behind)).window, 'the other app came to the front');
    assert.equal(inFront.text, '', 'and nothing was typed into it');
    await page.close();

    const pasted = { exe: 'notes.exe' };
    page = await openMenu('.mfa-menu-row', { ...pasted, title: 'Notes' });
    await page.keyboard.type('shop');
    const copied = page.waitForResponse((response) => new URL(response.url()).pathname === '/ipc/vault_copy_password');
    await page.keyboard.press('Control+p');
    const answer = await copied;
    assert.equal(answer.ok(), true, `vault_copy_password: ${await answer.text()}`);
    assert.deepEqual(JSON.parse(answer.request().postData()), { uuid: login.uuid });
    await page.locator('button[title="Copy Password"]', { hasText: '✓' }).waitFor();
    await screenshot(page, 'mfa-menu-password-copied.png');
    await page.keyboard.press('Escape');
    await until(async () => !(await menuState())?.visible, 'the menu hidden');
    await page.close();

    await program.control('focus-app', pasted);
    await program.control('key', { chord: 'ctrl+v' });
    await until(async () => (await appText(pasted)) === password, 'the password pasted into the app');

    // 30 s on the program's clock the untouched password is replaced by the empty text, leaving no trace.
    await program.control('advance-clock', { ms: 30000 });
    await until(async () => (await program.control('clipboard')).text === '', 'the password replaced by the empty text');
    // A later copy by another program is recorded, so the history has seen the clipboard's past.
    await program.control('set-clipboard', { text: 'copied later' });
    await until(() => inHistory('copied later'), 'the later copy recorded');
    assert.equal(await inHistory(password), false, 'a copied password stays out of the history');
  });
});
