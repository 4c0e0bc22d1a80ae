// End-to-end checks of the Backup & Restore section (Settings → System & Diagnostics): a backup
// made after the program's warning dialog, a refused one, a restore that brings stored values
// back, a delete only after both confirmations, and a backup shown in the file manager.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { pageCommand as command } from './library.mjs';
import { until } from './polling.mjs';
import { control, invokeAsMain, mainUrl } from './program.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
  // The daily backup of the program's start runs on its own thread; it is done once it stored
  // its time. Then the folder is emptied, so the section starts without cards.
  await until(async () => (await invokeAsMain('get_preference', { key: 'last_backup_at' })) !== null, 'the daily backup ran');
  for (const backup of await invokeAsMain('list_backups')) await invokeAsMain('delete_backup', { filename: backup.filename });
});
after(async () => {
  await browser?.close();
});

const section = (page) => page.locator('.settings-section[data-section="backupRestore"]');
const cards = (page) => section(page).getByTestId('backup-card');
const toast = (page, text) => page.locator('.toast', { hasText: text });
const autoUpdate = (page) => page.getByTestId('switch-auto-update');

async function openSystemTab() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 900 });
  await page.goto(mainUrl);
  await page.locator('[data-view="App"] .nav-item').first().waitFor();
  const listed = page.waitForRequest((request) => new URL(request.url()).pathname === '/ipc/list_backups');
  await page.locator('.nav-item', { hasText: 'Settings' }).click();
  await page.locator('[data-page="settings"]').waitFor();
  await (await listed).response();
  await page.locator('.settings-tab[data-tab="system"]').click();
  await section(page).waitFor();
  return page;
}

async function screenshot(page, name) {
  if (!process.env.TAVRELO_E2E_SCREENSHOTS) return;
  await page.locator('.toast').waitFor({ state: 'detached' });
  await section(page).screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, name) });
}

const sizeText = (bytes) => (bytes < 1024 ? `${bytes} B` : `${(bytes / 1024).toFixed(1)} KB`);

describe('backup and restore section', () => {
  it('makes a backup only after OK, restores it, reveals it and deletes it after two confirmations', async () => {
    const page = await openSystemTab();
    const formerAutoUpdate = await command(page, 'get_preference', { key: 'auto_update_enabled' });
    try {
      assert.equal(await cards(page).count(), 0);
      await command(page, 'set_preference', { key: 'auto_update_enabled', value: 'true' });

      await control('queue-dialog-answer', { kind: 'message', answer: 'cancel' });
      await page.getByTestId('create-backup').click();
      await toast(page, 'Backup cancelled by user').waitFor();
      assert.deepEqual(await command(page, 'list_backups'), []);

      const snippets = (await command(page, 'get_snippets')).length;
      const groups = (await command(page, 'get_groups')).length;
      await control('queue-dialog-answer', { kind: 'message', answer: 'ok' });
      await page.getByTestId('create-backup').click();
      await toast(page, `✅ Backup created: ${snippets} snippets, ${groups} groups`).waitFor();
      await cards(page).first().waitFor();
      const [backup] = await command(page, 'list_backups');
      const card = cards(page).first();
      assert.equal(await card.locator('.backup-card-name').innerText(), backup.filename);
      assert.match(
        await card.locator('.backup-card-meta').innerText(),
        new RegExp(` · ${snippets} snippets · ${groups} groups · ${sizeText(backup.size_bytes).replace('.', '\\.')}$`),
      );
      await screenshot(page, 'settings-backup-restore.png');

      // A value changed after the backup comes back with the restore.
      await autoUpdate(page).click();
      assert.equal(await autoUpdate(page).getAttribute('aria-pressed'), 'false');
      await control('queue-dialog-answer', { kind: 'message', answer: 'ok' });
      await card.getByTestId('restore-backup').click();
      await toast(page, '✅ Backup restored').waitFor();
      await until(async () => (await autoUpdate(page).getAttribute('aria-pressed')) === 'true', 'the restored value is shown');

      // An archive is inert: the desktop opens it with its own handler.
      const opened = (await control('desktop-opened')).length;
      await card.getByTestId('reveal-backup').click();
      await until(async () => (await control('desktop-opened')).length === opened + 1, 'the backup was shown');
      const [record] = (await control('desktop-opened')).slice(opened);
      assert.equal(record.kind, 'path');
      assert.ok(record.target.endsWith(`/backups/${backup.filename}`), record.target);

      for (const answers of [['cancel'], ['ok', 'cancel']]) {
        const shown = (await control('dialogs')).length;
        for (const answer of answers) await control('queue-dialog-answer', { kind: 'message', answer });
        await card.getByTestId('delete-backup').click();
        await until(async () => (await control('dialogs')).length === shown + answers.length, 'the questions were asked');
        assert.equal((await command(page, 'list_backups')).length, 1, `kept after ${answers}`);
      }
      await control('queue-dialog-answer', { kind: 'message', answer: 'ok' });
      await control('queue-dialog-answer', { kind: 'message', answer: 'ok' });
      await card.getByTestId('delete-backup').click();
      await cards(page).first().waitFor({ state: 'detached' });
      assert.deepEqual(await command(page, 'list_backups'), []);
    } finally {
      await command(page, 'set_preference', { key: 'auto_update_enabled', value: formerAutoUpdate ?? 'true' });
      await page.close();
    }
  });
});
