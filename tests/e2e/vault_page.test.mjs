// End-to-end checks of the Vault page against the real program: the PIN set in the settings tab
// and the lock gate, adding an account by hand and copying its code as the program's clock moves,
// the countdown, alias editing and the trash, a login's password copy and autofill into an app, QR
// images made here by qrencode (uploaded and pasted), URI and CSV imports, the export download,
// the generator, and paging with search.
// The PIN and the accounts must start from nothing, so the file runs its own program.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot } from './browser.mjs';
import { recordToasts } from './in-page.mjs';
import { pageCommand as command } from './library.mjs';
import { startOwnProgram } from './own_program.mjs';
import { until } from './polling.mjs';
import { totp as rfc6238 } from './totp.mjs';

const PIN = '2468';
const SECRET = 'JBSWY3DPEHPK3PXP';

let program;
let browser;
before(async () => {
  program = await startOwnProgram('vault');
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await program?.stop();
});

const screenshot = (page, name) => saveScreenshot(page, name, { fullPage: true });

// The main window on the Vault page, recording its toasts and the commands it sends; `locked`
// locks the vault before the page starts.
async function openVault({ locked = false } = {}) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.addInitScript(recordToasts);
  const sent = [];
  const pages = { pending: 0 };
  const isPageRead = (request) => new URL(request.url()).pathname === '/ipc/vault_get_accounts_paginated';
  page.on('request', (request) => {
    const { pathname } = new URL(request.url());
    if (pathname.startsWith('/ipc/') && pathname !== '/ipc/events') {
      sent.push({ name: decodeURIComponent(pathname.slice(5)), args: JSON.parse(request.postData() ?? '{}') });
    }
    if (isPageRead(request)) pages.pending += 1;
  });
  const settled = (request) => {
    if (isPageRead(request)) pages.pending -= 1;
  };
  page.on('requestfinished', settled);
  page.on('requestfailed', settled);
  await page.goto(program.mainUrl);
  if (locked) await command(page, 'vault_lock');
  await page.locator('.nav-item', { hasText: 'Vault' }).click();
  await page.locator('.mfa-page').waitFor();
  return { page, sent, pages };
}


const toastSeen = (page, text) =>
  until(async () => (await page.evaluate(() => window.__toasts)).includes(text), `the toast "${text}"`);
const tab = (page, name) => page.getByRole('tab', { name, exact: true });
const cardAliases = (page) => page.locator('.mfa-card-alias').allTextContents();

const totp = (ms) => rfc6238(ms, SECRET);

async function unlockThroughGate(page) {
  await tab(page, 'My Accounts').click();
  await page.getByPlaceholder('Enter App PIN').fill(PIN);
  await page.getByRole('button', { name: '🔓 Unlock Vault' }).click();
  await page.locator('#mfa-search-input').waitFor();
}

function qrPng(text, ...options) {
  return execFileSync('qrencode', ['-o', '-', '-s', '6', ...options, text]);
}

describe('vault page', () => {
  it('sets a PIN in the settings, locks, and opens only to the right PIN at the gate', async () => {
    const { page, sent } = await openVault();
    // Before any PIN exists there is nothing to enter: the gate leads to the settings tab.
    await page.getByText('Set Up the Vault', { exact: true }).waitFor();
    assert.equal(await page.getByPlaceholder('Enter App PIN').count(), 0);
    await screenshot(page, 'vault-no-pin-gate.png');

    await page.getByRole('button', { name: '⚙️ Set a PIN' }).click();
    await page.getByText('No PIN Configured', { exact: true }).waitFor();
    assert.equal(await page.getByText('Current Master PIN').count(), 0);
    const appPin = page.getByPlaceholder('Create Master PIN (min 4 chars)');
    const setPin = page.getByRole('button', { name: 'Set PIN' });
    assert.equal(await setPin.isDisabled(), true);
    await appPin.fill(PIN);
    await setPin.click();
    await page.getByText('Vault PIN configured and unlocked', { exact: true }).waitFor();
    await page.locator('.mfa-badge--success', { hasText: 'Unlocked' }).waitFor();
    assert.deepEqual(sent.find((call) => call.name === 'vault_set_pin').args, { pin: PIN });

    const requirePin = page.getByRole('switch', { name: /Require PIN for Magic Menu/ });
    assert.equal(await requirePin.isChecked(), true);
    await page.getByRole('button', { name: 'Lock', exact: true }).click();
    await page.getByText('Vault locked', { exact: true }).waitFor();
    await page.locator('.mfa-badge--error', { hasText: 'Locked' }).waitFor();
    assert.equal(await requirePin.isDisabled(), true, 'the menu switch waits for the vault to open');
    await screenshot(page, 'vault-settings-locked.png');

    // A wrong PIN keeps the gate; the PIN goes as typed, spaces included.
    await tab(page, 'My Accounts').click();
    const gatePin = page.getByPlaceholder('Enter App PIN');
    await gatePin.fill(` ${PIN}`);
    await page.getByRole('button', { name: '🔓 Unlock Vault' }).click();
    await page.getByText('Incorrect PIN', { exact: true }).waitFor();
    assert.equal(sent.filter((call) => call.name === 'vault_unlock').at(-1).args.pin, ` ${PIN}`);
    await gatePin.fill(PIN);
    assert.equal(await page.getByText('Incorrect PIN').count(), 0, 'typing clears the message');
    await page.getByRole('button', { name: '🔓 Unlock Vault' }).click();
    await toastSeen(page, 'Vault unlocked');
    await page.getByText('No accounts yet. Add a password or 2FA account to get started.', { exact: true }).waitFor();

    // Locked from elsewhere, the page shows the gate at once.
    await command(page, 'vault_lock');
    await page.getByText('Vault is Locked', { exact: true }).waitFor();
    await page.close();
  });

  it('adds an account by hand, copies codes that follow the clock, edits its alias and trashes it', async () => {
    const { page, sent } = await openVault({ locked: true });
    await unlockThroughGate(page);
    await tab(page, 'Add Account').click();
    await page.getByRole('tab', { name: 'Add Manually' }).click();
    const submit = page.getByRole('button', { name: '➕ Add Account' });
    await page.getByPlaceholder('github', { exact: true }).fill('gh');
    await page.getByPlaceholder('GitHub', { exact: true }).fill('GitHub');
    await page.getByPlaceholder('user@example.com').fill('octo@example.com');
    assert.equal(await submit.isDisabled(), true, 'a secret or a password is needed');
    await page.getByPlaceholder('JBSWY3DPEHPK3PXP').fill(' jbsw y3dp ehpk 3pxp ');
    await submit.click();
    await toastSeen(page, 'Account added successfully.');
    const added = sent.find((call) => call.name === 'mfa_add_account');
    assert.deepEqual(added.args.request, { alias: 'gh', issuer: 'GitHub', account_name: 'octo@example.com', secret_key: SECRET });
    await until(async () => (await cardAliases(page)).includes('mfa-gh'), 'the new card');
    assert.equal(await tab(page, 'My Accounts').getAttribute('aria-selected'), 'true');

    // The countdown follows the program's clock.
    const shownSeconds = async () => Number(await page.locator('.mfa-timer-seconds').textContent());
    const before = await shownSeconds();
    await program.control('advance-clock', { ms: 15000 });
    const expected = (drift) => ((((before - 15 - drift - 1) % 30) + 30) % 30) + 1;
    await until(async () => [0, 1, 2, 3].map(expected).includes(await shownSeconds()), 'the countdown 15 s on');

    // A copied code is the account's code now; a period later it is the next one.
    const copyCode = page.getByRole('button', { name: 'Copy OTP' });
    const copyAndRead = async () => {
      const { now_ms: now } = await program.control('advance-clock', { ms: 0 });
      await copyCode.click();
      await page.getByRole('button', { name: 'Copy OTP' }).filter({ hasText: '✅' }).waitFor();
      const { text: code } = await program.control('clipboard');
      assert.ok([totp(now), totp(now + 2000)].includes(code), `${code} is the code at ${now}`);
      await until(async () => (await copyCode.textContent()) === '📋', 'the copy mark ends');
      return code;
    };
    const first = await copyAndRead();
    await toastSeen(page, 'OTP copied to clipboard');
    await program.control('advance-clock', { ms: 30000 });
    const second = await copyAndRead();
    assert.notEqual(second, first);
    await until(async () => (await page.locator('.mfa-badge--uses').textContent()) === '×2', 'the uses counted');
    await screenshot(page, 'vault-accounts.png');

    // Alias edits: blank and unchanged texts call nothing; Enter saves a new one.
    const aliasField = page.getByRole('textbox', { name: 'Edit alias' });
    for (const text of ['   ', 'gh']) {
      await page.getByRole('button', { name: 'Edit alias' }).click();
      await aliasField.fill(text);
      await aliasField.press('Enter');
      await aliasField.waitFor({ state: 'detached' });
    }
    assert.equal(sent.filter((call) => call.name === 'mfa_update_alias').length, 0);
    await page.getByRole('button', { name: 'Edit alias' }).click();
    await aliasField.fill(' octo ');
    await aliasField.press('Enter');
    await toastSeen(page, 'Account alias updated successfully.');
    assert.deepEqual(await cardAliases(page), ['mfa-octo']);
    assert.deepEqual(sent.find((call) => call.name === 'mfa_update_alias').args.newAlias, 'octo');

    // The trash dialog: Escape closes it; confirming moves the account to the trash.
    await page.getByRole('button', { name: 'Delete' }).click();
    const dialog = page.getByRole('dialog');
    assert.equal(await dialog.locator('.mfa-trash-account').textContent(), 'mfa-octo');
    await screenshot(page, 'vault-trash-dialog.png');
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await page.getByRole('button', { name: 'Delete' }).click();
    await dialog.getByRole('button', { name: 'Confirm — Delete Account' }).click();
    await toastSeen(page, 'Account moved to trash');
    await page.getByText('No accounts yet. Add a password or 2FA account to get started.', { exact: true }).waitFor();
    await page.close();
  });

  it('adds a login with a generated password as a vault account, copies its password and fills it into an app', async () => {
    const { page, sent } = await openVault({ locked: true });
    await unlockThroughGate(page);
    await tab(page, 'Add Account').click();
    await page.getByRole('tab', { name: 'Add Manually' }).click();
    await page.getByPlaceholder('github', { exact: true }).fill('shop');
    await page.getByPlaceholder('user@example.com').fill('erin@shop.example');
    await page.getByPlaceholder('octocat').fill(' erin ');
    await page.getByPlaceholder('https://github.com/login').fill('https://shop.example.com/login');
    await page.getByRole('combobox').selectOption('2');
    const password = page.getByPlaceholder('••••••••');
    assert.equal(await password.getAttribute('type'), 'password');
    await page.getByRole('button', { name: '⚡ Gen' }).click();
    await until(async () => (await password.inputValue()).length === 16, 'the generated password');
    assert.equal(await password.getAttribute('type'), 'text', 'a generated password is shown');
    const generated = await password.inputValue();
    await page.getByRole('button', { name: '➕ Add Account' }).click();
    await toastSeen(page, 'Account added successfully.');
    const { request } = sent.find((call) => call.name === 'vault_add_account').args;
    assert.deepEqual(request, {
      alias: 'shop',
      issuer: null,
      account_name: 'erin@shop.example',
      cipher_type: 1,
      username: 'erin',
      url: 'https://shop.example.com/login',
      uri_match_type: 2,
      reprompt: 0,
      is_favorite: false,
      payload: { password: generated, totp_secret: null, notes: null, custom_fields: [], password_history: [] },
    });
    const card = page.locator('.mfa-card', { hasText: 'shop' });
    assert.equal(await card.locator('.mfa-card-alias').textContent(), 'shop', 'no code, no "mfa-"');
    assert.equal(await card.locator('.mfa-card-url').textContent(), '🔗 shop.example.com/login');
    assert.deepEqual(await card.locator('.mfa-badge').allTextContents(), ['🔑 Pass', '×0']);
    assert.equal(await card.getByRole('button', { name: 'Copy OTP' }).count(), 0);

    // The copy is native: the password lands on the desktop's clipboard, not in the page's.
    const copied = page.waitForResponse((response) => new URL(response.url()).pathname === '/ipc/vault_copy_password');
    await card.getByRole('button', { name: 'Copy password (auto-clears in 30s)' }).click();
    const answer = await copied;
    assert.equal(answer.ok(), true, `vault_copy_password: ${await answer.text()}`);
    await toastSeen(page, 'Password copied! (auto-clears in 30s)');
    assert.equal((await program.control('clipboard')).text, generated);
    const { uuid } = JSON.parse(answer.request().postData());

    // Autofill into the app the user came from: user name, Tab, password, and no Enter.
    const app = { exe: 'shop-browser.exe' };
    await program.control('create-app', { ...app, title: 'Shop sign-in' });
    await program.control('focus-window', { label: 'main' });
    const filled = page.waitForResponse((response) => new URL(response.url()).pathname === '/ipc/vault_autofill');
    await card.getByRole('button', { name: 'Autofill credentials into active app (Ctrl+Shift+U)' }).click();
    const autofill = await filled;
    assert.equal(autofill.ok(), true, `vault_autofill: ${await autofill.text()}`);
    assert.deepEqual(JSON.parse(autofill.request().postData()), { uuid, autoSubmit: false });
    await toastSeen(page, 'Autofill initiated');
    let typedSoFar;
    await until(
      async () => (typedSoFar = (await program.control('app-text', app)).text) === `erin\t${generated}`,
      async () => `the login typed (the app has ${JSON.stringify(typedSoFar)}; our windows: ${JSON.stringify(await program.control('windows'))})`,
    );
    await screenshot(page, 'vault-login-card.png');
    await page.close();
  });

  it('imports QR images uploaded and pasted, and refuses migration and unknown codes', async () => {
    const { page } = await openVault({ locked: true });
    await unlockThroughGate(page);
    await tab(page, 'Add Account').click();
    const upload = page.locator('input[type="file"][accept="image/*"]');
    await upload.setInputFiles({
      name: 'setup.png',
      mimeType: 'image/png',
      buffer: qrPng(`otpauth://totp/Example:alice@example.com?secret=${SECRET}&issuer=Example`),
    });
    await toastSeen(page, 'Account imported from QR code.');
    await page.locator('.mfa-card-name', { hasText: 'alice@example.com' }).waitFor();

    // A pasted image, light on dark, imports from any tab.
    const paste = (bytes, type) =>
      page.evaluate(
        ([data, mime]) => {
          const transfer = new DataTransfer();
          transfer.items.add(new File([new Uint8Array(data)], 'pasted', { type: mime }));
          window.dispatchEvent(new ClipboardEvent('paste', { clipboardData: transfer }));
        },
        [[...bytes], type],
      );
    await tab(page, 'Settings').click();
    await paste(qrPng(`otpauth://totp/Paste:bob@example.com?secret=${SECRET}&issuer=Paste`, '--foreground=FFFFFF', '--background=000000'), 'image/png');
    await toastSeen(page, 'Account imported from QR code.');
    await page.locator('.mfa-card-name', { hasText: 'bob@example.com' }).waitFor();

    await tab(page, 'Add Account').click();
    await upload.setInputFiles({ name: 'old.png', mimeType: 'image/png', buffer: qrPng('otpauth-migration://offline?data=AAAA') });
    await toastSeen(page, 'Google Authenticator migration QR is too dense for webcams and no longer supported. Please scan standard setup QR codes.');
    await upload.setInputFiles({ name: 'site.png', mimeType: 'image/png', buffer: qrPng('https://example.org') });
    await toastSeen(page, 'Unrecognized 2FA QR code.');
    await screenshot(page, 'vault-add-scan.png');

    // Typed URIs.
    await page.getByRole('tab', { name: 'Import from URI' }).click();
    const uri = page.getByPlaceholder(/^otpauth:\/\/totp/);
    const importUri = page.getByRole('button', { name: '➕ Import from URI' });
    assert.equal(await importUri.isDisabled(), true);
    await uri.fill('https://example.org');
    await importUri.click();
    await toastSeen(page, 'Unrecognized 2FA URI format.');
    assert.equal(await uri.inputValue(), 'https://example.org', 'a refused text stays');
    await uri.fill(`  otpauth://totp/Typed:carol@example.com?secret=${SECRET}&issuer=Typed  `);
    await importUri.click();
    await toastSeen(page, 'Account imported successfully.');
    await page.locator('.mfa-card-name', { hasText: 'carol@example.com' }).waitFor();
    await page.close();
  });

  it('imports a passwords CSV, exports the vault after the PIN, and generates passwords as set', async () => {
    const { page, sent } = await openVault({ locked: true });
    await unlockThroughGate(page);
    await tab(page, 'Add Account').click();
    await page.getByRole('tab', { name: 'Google Passwords / CSV' }).click();
    const csv = 'name,url,username,password\nExample Bank,https://bank.example.com,dave,S3cret-pass\n';
    await page.locator('input[type="file"][accept=".csv,text/csv"]').setInputFiles({ name: 'p.csv', mimeType: 'text/csv', buffer: Buffer.from(csv) });
    await page.getByText(/^✅ Successfully imported 1 password\(s\) \(0 skipped\)$/).waitFor();
    await page.locator('input[type="file"][accept=".csv,text/csv"]').setInputFiles({ name: 'bad.csv', mimeType: 'text/csv', buffer: Buffer.from('foo,bar\n1,2\n') });
    await page.locator('.mfa-status--error', { hasText: /^❌ Import error: / }).waitFor();

    await tab(page, 'Settings').click();
    const exportButton = page.getByRole('button', { name: /Export Vault \(CSV\)/ });
    const exportPin = page.getByPlaceholder('Enter Master PIN');
    // The field comes with the tab's own read of the lock.
    await exportPin.waitFor();
    assert.equal(await exportButton.isDisabled(), true);
    await exportPin.fill('   ');
    assert.equal(await exportButton.isDisabled(), true, 'spaces are no PIN');
    await exportPin.fill('9999');
    await exportButton.click();
    await page.locator('.mfa-status--error', { hasText: /^❌ / }).waitFor();
    await exportPin.fill(PIN);
    const download = page.waitForEvent('download');
    await exportButton.click();
    const file = await download;
    assert.equal(file.suggestedFilename(), 'tavrelo-vault-export.csv');
    const exported = readFileSync(await file.path(), 'utf8');
    assert.match(exported, /bank\.example\.com/);
    assert.match(exported, /S3cret-pass/);
    await page.getByText('✅ Vault exported successfully', { exact: true }).waitFor();
    assert.equal(await exportPin.inputValue(), '');

    // The generator: the length and switches are stored at once and shape the password.
    const slider = page.locator('.mfa-generator input[type="range"]');
    await slider.fill('24');
    await page.getByText('Length: 24', { exact: true }).waitFor();
    await page.getByRole('switch', { name: '!@#$%' }).click();
    await until(async () => (await command(page, 'get_preference', { key: 'password_gen_use_symbols' })) === 'false', 'the switch stored');
    assert.equal(await command(page, 'get_preference', { key: 'password_gen_length' }), '24');
    await page.getByRole('button', { name: 'Generate password' }).click();
    const generated = await page.getByLabel('Generated password').textContent();
    assert.equal(generated.length, 24);
    assert.match(generated, /^[A-Za-z0-9]+$/);
    await screenshot(page, 'vault-settings.png');
    assert.equal(sent.filter((call) => call.name === 'vault_export').at(-1).args.pin, PIN);
    await page.close();

    // A stored length out of range leaves the slider at 16.
    const again = await openVault();
    await command(again.page, 'set_preference', { key: 'password_gen_length', value: '65' });
    await tab(again.page, 'Settings').click();
    await again.page.getByText('Length: 16', { exact: true }).waitFor();
    await again.page.close();
  });

  it('shows 24 accounts a page, loads the rest near the end of the list, and searches after the typing settles', async () => {
    const { page, sent, pages } = await openVault({ locked: true });
    await unlockThroughGate(page);
    for (const account of (await command(page, 'vault_get_accounts_paginated', { limit: 100, offset: 0 })).items) {
      await command(page, 'vault_trash_account', { uuid: account.uuid });
    }
    for (let n = 1; n <= 30; n += 1) {
      const number = String(n).padStart(2, '0');
      await command(page, 'mfa_add_account', {
        request: { alias: `acct${number}`, issuer: 'Bulk', account_name: `user${number}@example.com`, secret_key: SECRET },
      });
    }
    await until(async () => (await page.locator('.mfa-card').count()) === 24, 'the first page');
    await page.getByText('Showing 24 of 30 accounts', { exact: true }).waitFor();
    // The reloads the 30 additions announced are over before a further page is asked for.
    await until(async () => pages.pending === 0, 'the reloads answered');
    // Scrolling to the end of the list loads the rest by itself.
    assert.equal(await page.getByRole('button', { name: 'Load More Accounts' }).count(), 1);
    await page.locator('.mfa-load-marker').scrollIntoViewIfNeeded();
    await page.getByText('Showing 30 of 30 accounts', { exact: true }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Load More Accounts' }).count(), 0);
    const blur = page.getByRole('button', { name: 'Show account details' });
    assert.equal(await page.locator('.mfa-card-name.mfa-blurred').count(), 30);
    await blur.click();
    assert.equal(await page.locator('.mfa-card-name.mfa-blurred').count(), 0);

    const searches = () => sent.filter((call) => call.name === 'vault_get_accounts_paginated' && call.args.search === 'acct07');
    await page.locator('#mfa-search-input').pressSequentially('acct07');
    await until(async () => (await cardAliases(page)).join() === 'mfa-acct07', 'the one match');
    await until(async () => searches().length === 2, 'the immediate and the settled read');
    assert.deepEqual(searches()[0].args, { limit: 24, offset: 0, search: 'acct07' });
    await page.locator('#mfa-search-input').fill('nothing-like-this');
    await page.getByText('No matching MFA accounts found.', { exact: true }).waitFor();
    await page.close();
  });
});
