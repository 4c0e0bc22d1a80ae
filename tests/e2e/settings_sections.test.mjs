// End-to-end checks of the settings sections through the main window: a recorded shortcut saved
// by the batch and registered again, a batch that stops at a failed write, the switches that
// store at once, and a section whose owner is not built yet. Every preference changed here is
// put back, since later files share the data folder.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { control, mainUrl } from './program.mjs';
import { putAway } from './windows.mjs';
import { pageCommand as command } from './library.mjs';
import { until } from './polling.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

const BATCH_COMMANDS = new Set([
  'set_preference',
  'clean_old_companion_history_cmd',
  'ollama_refresh_models',
  'refresh_global_shortcuts',
]);
// The keys a Save writes when the page has read every value it reads itself.
const SAVED_KEYS = [
  'ollama_url',
  'text_model',
  'embed_model',
  'smart_shorthand_model',
  'language',
  'shortcut_magic_menu',
  'shortcut_clipboard_menu',
  'shortcut_ai_creator_menu',
  'shortcut_downloads_menu',
  'shortcut_mfa_menu',
  'shortcut_tasks_menu',
  'shortcut_generate_password',
  'clipboard_retention',
  'recommendations_enabled',
  'auto_update_enabled',
];


const isCommand = (request, name) => request.method() === 'POST' && new URL(request.url()).pathname === `/ipc/${name}`;
const bodyOf = (request) => request.postDataJSON() ?? {};

// The settings page with every value read: the Application Updates read is the last one sent.
// `beforeOpen` runs on the main window before the settings page is shown.
async function openSettings(tab, beforeOpen = async () => {}) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 760 });
  await page.goto(mainUrl);
  await page.locator('[data-view="App"] .nav-item').first().waitFor();
  await beforeOpen(page);
  // The main window reads the same preference when it starts: only a request sent after the
  // click is the settings page's.
  const lastRead = page.waitForRequest(
    (request) => isCommand(request, 'get_preference') && bodyOf(request).key === 'auto_update_enabled',
  );
  await page.locator('.nav-item', { hasText: 'Settings' }).click();
  await page.locator('[data-page="settings"]').waitFor();
  await (await lastRead).response();
  if (tab) await page.locator(`.settings-tab[data-tab="${tab}"]`).click();
  return page;
}

// The batch's commands in the order the page sent them.
function recordBatch(page) {
  const sent = [];
  page.on('request', (request) => {
    const name = decodeURIComponent(new URL(request.url()).pathname.replace('/ipc/', ''));
    if (request.method() === 'POST' && BATCH_COMMANDS.has(name)) {
      sent.push(name === 'set_preference' ? `set_preference ${bodyOf(request).key}` : name);
    }
  });
  return sent;
}

const toast = (page) => page.locator('.toast');
const section = (page, id) => page.locator(`.settings-section[data-section="${id}"]`);

// A picture of one part of the page, once the main window's start-up toast has gone.
async function screenshot(page, locator, name) {
  if (!process.env.TAVRELO_E2E_SCREENSHOTS) return;
  await page.locator('.toast').waitFor({ state: 'detached' });
  await locator.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, name) });
}

describe('settings sections', () => {
  it('records Ctrl+Shift+K for the magic menu, saves it in the batch order and registers it', async () => {
    const page = await openSettings('shortcuts');
    const former = await command(page, 'get_preference', { key: 'shortcut_magic_menu' });
    const field = page.getByTestId('shortcut-shortcut_magic_menu');
    await field.click();
    assert.equal(await field.inputValue(), 'Press keys...');
    assert.equal(await page.locator('.shortcut-recorder.recording .shortcut-recorder-hint').innerText(), 'Esc to cancel');
    await screenshot(page, section(page, 'globalShortcuts'), 'settings-shortcut-recording.png');
    await page.keyboard.press('Control+Shift+K');
    assert.equal(await field.inputValue(), 'Ctrl+Shift+K');
    await screenshot(page, section(page, 'globalShortcuts'), 'settings-shortcuts.png');

    const sent = recordBatch(page);
    await page.getByTestId('settings-save').click();
    await toast(page).filter({ hasText: 'Settings saved' }).waitFor();
    try {
      assert.deepEqual(sent.filter((name) => name.startsWith('set_preference')), SAVED_KEYS.map((key) => `set_preference ${key}`));
      assert.equal(sent.at(-1), 'refresh_global_shortcuts');
      assert.equal(await command(page, 'get_preference', { key: 'shortcut_magic_menu' }), 'Ctrl+Shift+K');
      // The program now answers the new combination and no longer the old one.
      assert.deepEqual(await control('press-shortcut', { shortcut: 'Ctrl+[', state: 'release' }), { delivered: false });
      assert.deepEqual(await control('press-shortcut', { shortcut: 'Ctrl+Shift+K', state: 'release' }), { delivered: true });
    } finally {
      await command(page, 'set_preference', { key: 'shortcut_magic_menu', value: former ?? 'Ctrl+[' });
      await command(page, 'refresh_global_shortcuts');
      await putAway('magic-menu');
      await page.close();
    }
  });

  it('ends a batch at a failed clipboard_retention write: earlier keys stored, later ones and the registration not sent', async () => {
    const page = await openSettings('shortcuts');
    const former = await command(page, 'get_preference', { key: 'shortcut_generate_password' });
    const field = page.getByTestId('shortcut-shortcut_generate_password');
    await field.click();
    await page.keyboard.press('Control+Alt+Digit8');
    assert.equal(await field.inputValue(), 'Ctrl+Alt+8');
    await page.route(/\/ipc\/set_preference$/, (route) =>
      bodyOf(route.request()).key === 'clipboard_retention'
        ? route.fulfill({ status: 500, contentType: 'application/json', body: JSON.stringify('database is locked') })
        : route.continue(),
    );

    const sent = recordBatch(page);
    await page.getByTestId('settings-save').click();
    await toast(page).filter({ hasText: 'Failed to save settings: ' }).waitFor();
    try {
      assert.equal(await toast(page).innerText(), 'Failed to save settings: database is locked');
      assert.equal(await toast(page).getAttribute('class'), 'toast error');
      const retentionAt = SAVED_KEYS.indexOf('clipboard_retention');
      assert.deepEqual(sent, SAVED_KEYS.slice(0, retentionAt + 1).map((key) => `set_preference ${key}`));
      assert.equal(await command(page, 'get_preference', { key: 'shortcut_generate_password' }), 'Ctrl+Alt+8');
      // Stored but not registered: the batch never reached the registration.
      assert.deepEqual(await control('press-shortcut', { shortcut: 'Ctrl+Alt+8', state: 'release' }), { delivered: false });
    } finally {
      await page.unroute(/\/ipc\/set_preference$/);
      await command(page, 'set_preference', { key: 'shortcut_generate_password', value: former ?? 'Ctrl+Alt+P' });
      await command(page, 'refresh_global_shortcuts');
      await page.close();
    }
  });

  it('stores the text expander switches and the privacy blur at once, each with its toast', async () => {
    const page = await openSettings('shortcuts');
    const formerSecure = await command(page, 'get_preference', { key: 'allow_secure_input_expansion' });
    const cases = [
      ['switch-background-expansion', 'Text expander paused', 'Text expander enabled', () => command(page, 'is_keyboard_hook_active')],
      ['switch-notifications', 'Notifications disabled', 'Notifications enabled', () => command(page, 'is_notifications_enabled')],
      [
        'switch-secure-input-expansion',
        'Expansion in password fields enabled',
        'Expansion in password fields disabled',
        async () => (await command(page, 'get_preference', { key: 'allow_secure_input_expansion' })) === 'true',
      ],
    ];
    try {
      for (const [testId, firstToast, secondToast, stored] of cases) {
        const button = page.getByTestId(testId);
        const before = await stored();
        assert.equal(await button.getAttribute('aria-pressed'), String(before), testId);
        await button.click();
        await toast(page).filter({ hasText: firstToast }).waitFor();
        assert.equal(await stored(), !before, testId);
        assert.equal(await button.getAttribute('aria-pressed'), String(!before), testId);
        await button.click();
        await toast(page).filter({ hasText: secondToast }).waitFor();
        assert.equal(await stored(), before, testId);
      }

      await page.locator('.settings-tab[data-tab="sync"]').click();
      const blur = page.getByTestId('switch-privacy-blur');
      const blurBefore = await command(page, 'is_blur_enabled');
      await blur.click();
      await toast(page).filter({ hasText: blurBefore ? 'Privacy blur disabled' : 'Privacy blur enabled' }).waitFor();
      assert.equal(await command(page, 'is_blur_enabled'), !blurBefore);
      await blur.click();
      await toast(page).filter({ hasText: blurBefore ? 'Privacy blur enabled' : 'Privacy blur disabled' }).waitFor();
      assert.equal(await command(page, 'is_blur_enabled'), blurBefore);
    } finally {
      await command(page, 'set_preference', { key: 'allow_secure_input_expansion', value: formerSecure ?? 'false' });
      await command(page, 'toggle_keyboard_hook', { enabled: true });
      await command(page, 'toggle_notifications', { enabled: true });
      await page.close();
    }
  });

  it('puts a switch back and names the failure when its command is refused', async () => {
    const page = await openSettings('shortcuts');
    await page.route(/\/ipc\/toggle_notifications$/, (route) =>
      route.fulfill({ status: 500, contentType: 'application/json', body: JSON.stringify('hook thread gone') }),
    );
    const button = page.getByTestId('switch-notifications');
    const before = await button.getAttribute('aria-pressed');
    await button.click();
    await toast(page).filter({ hasText: 'Failed to toggle notifications: hook thread gone' }).waitFor();
    assert.equal(await button.getAttribute('aria-pressed'), before);
    assert.equal(await command(page, 'is_notifications_enabled'), before === 'true');
    await page.close();
  });

  it('shows the system tab whole', async () => {
    const page = await openSettings('system');
    try {
      await section(page, 'systemDiagnostics').waitFor();
      await page.setViewportSize({ width: 1100, height: 1500 });
      await screenshot(page, page.locator('.settings-body'), 'settings-system.png');
    } finally {
      await page.close();
    }
  });

  it('shows the installation, sets the log level, takes the consent and saves the diagnostic bundle', async () => {
    const page = await openSettings('system');
    const diagnostics = section(page, 'systemDiagnostics');
    const snapshotValue = (label) =>
      diagnostics.locator('.diagnostics-snapshot-row', { has: page.locator('dt', { hasText: label }) }).locator('dd');
    await snapshotValue('System').waitFor();
    assert.match(await snapshotValue('System').innerText(), /^linux \(.+\)$/);
    assert.match(await snapshotValue('Logs folder').innerText(), /logs$/);
    const formerConsent = await command(page, 'get_crash_report_opt_in');
    try {
      await page.getByTestId('select-log-level').selectOption('DEBUG');
      await toast(page).filter({ hasText: 'Log level set to DEBUG' }).waitFor();
      // The log's writer thread puts the line in the file a moment later.
      let changes = [];
      for (let attempt = 0; attempt < 50 && changes.length === 0; attempt += 1) {
        changes = await command(page, 'get_system_logs', { scope: 'system', search: 'dynamically set to debug' });
        if (changes.length === 0) await page.waitForTimeout(100);
      }
      assert.equal(changes.at(-1)?.message, 'Log level dynamically set to DEBUG');

      if (formerConsent) await page.getByTestId('switch-crash-reports').click();
      await page.getByTestId('switch-crash-reports').click();
      // The switch stores the consent after the click returns.
      await until(async () => (await command(page, 'get_crash_report_opt_in')) === true, 'the consent is stored');
      // No crash was recorded in this data folder: the upload has nothing to send.
      await page.getByTestId('send-crash-report').click();
      await toast(page).filter({ hasText: 'Nothing to send' }).waitFor();

      const download = page.waitForEvent('download');
      await page.getByTestId('export-diagnostics').click();
      const saved = await download;
      assert.match(saved.suggestedFilename(), /^tavrelo-diagnostics-\d{4}-\d{2}-\d{2}\.json$/);
      const { readFile } = await import('node:fs/promises');
      const bundle = JSON.parse(await readFile(await saved.path(), 'utf8'));
      assert.deepEqual(Object.keys(bundle), ['active_logs', 'crash_logs', 'diagnostic_info', 'recent_logs_count', 'timestamp']);
      assert.equal(bundle.diagnostic_info.os_info, 'linux');
      assert.equal(bundle.recent_logs_count, bundle.active_logs.length);
      await toast(page).filter({ hasText: 'Diagnostic bundle saved' }).waitFor();

      await page.getByTestId('open-log-folder').click();
      await screenshot(page, diagnostics, 'settings-diagnostics.png');
      assert.equal(await toast(page).filter({ hasText: 'Failed to open the logs folder' }).count(), 0);
    } finally {
      await command(page, 'set_log_level', { level: 'INFO' });
      await command(page, 'set_crash_report_opt_in', { enabled: formerConsent });
      await page.close();
    }
  });
});
