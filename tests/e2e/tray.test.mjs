// End-to-end checks of the notification-area icon: its menu shows and hides the main window,
// pauses text expansion, survives a shell restart and quits the program. Quitting ends the
// program, so these tests run their own instance on a data folder of their own.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { callCommand } from './in-page.mjs';
import { startOwnProgram } from './own_program.mjs';
import { until } from './polling.mjs';

let program;
let mainUrl;
let control;
let browser;

before(async () => {
  program = await startOwnProgram('tray');
  ({ mainUrl, control } = program);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await program?.stop();
});

async function mainWindow() {
  return (await control('windows')).find((window) => window.label === 'main');
}

async function expanderItem() {
  return (await control('tray')).items.find((item) => item.id === 'toggle_expander');
}

async function notepadText() {
  return (await control('app-text', { exe: 'notepad.exe' })).text;
}

describe('tray', () => {
  it('shows its icon with the three commands', async () => {
    assert.deepEqual(await control('tray'), {
      id: 'tavrelo_tray',
      tooltip: 'Tavrelo — Smart Snippet Expander',
      visible: true,
      removed: false,
      items: [
        { id: 'show_hide', text: '👁️ Show / Hide Window', enabled: true },
        { id: 'toggle_expander', text: '⌨️ Text Expander Active', enabled: true, checked: true },
        { separator: true },
        { id: 'quit', text: '🚪 Quit Tavrelo', enabled: true },
      ],
    });
  });

  it('Show / Hide hides the main window in front and brings it back; a left click does the same', async () => {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1000, height: 650 });
    await page.goto(mainUrl);
    await page.locator('[data-view="App"]').waitFor();
    if (process.env.TAVRELO_E2E_SCREENSHOTS) {
      await page.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, 'main-with-tray.png') });
    }
    await page.close();

    await until(async () => (await mainWindow())?.focused, 'the main window has the focus');
    await control('tray-click', { id: 'show_hide' });
    await until(async () => !(await mainWindow()).visible, 'the main window is hidden');

    await control('tray-click', { id: 'show_hide' });
    await until(async () => (await mainWindow()).focused, 'the main window is back in front');
    assert.equal((await mainWindow()).visible, true);

    await control('tray-icon-click', { button: 'right', state: 'up' });
    await control('tray-icon-click', { button: 'left', state: 'down' });
    await control('tray-icon-click', { button: 'left', state: 'up' });
    await until(async () => !(await mainWindow()).visible, 'a left click hid the main window');
    await control('tray-icon-click', { button: 'left', state: 'up' });
    await until(async () => (await mainWindow()).focused, 'a second left click brought it back');
  });

  it('pausing the expander leaves a typed keyword as it is, and resuming expands it again', async () => {
    const page = await browser.context.newPage();
    await page.goto(mainUrl);
    const added = await page.evaluate(callCommand, [
      'add_snippet',
      { name: 'Signature', keyword: 'sig', snippetText: 'Best regards', description: '', aiGenerated: false },
    ]);
    assert.equal(added.status, 200, JSON.stringify(added.answer));
    await page.close();

    // Expansion runs on the program's trigger worker, after the keys went in: wait for its text.
    const typed = (text) => control('type', { text, perKeyMs: 20 });
    await control('create-app', { exe: 'notepad.exe' });
    await typed('Hi sig ');
    await until(async () => (await notepadText()) === 'Hi Best regards ', 'the keyword is expanded');

    await control('tray-click', { id: 'toggle_expander' });
    await until(async () => (await expanderItem()).text === '⏸ Text Expander Paused', 'the item says paused');
    assert.equal((await expanderItem()).checked, false);
    await typed('sig ');

    await control('tray-click', { id: 'toggle_expander' });
    await until(async () => (await expanderItem()).text === '⌨️ Text Expander Active', 'the item says active');
    assert.equal((await expanderItem()).checked, true);
    // The worker takes keywords in order: once this one is expanded, the paused one never will be.
    await typed('sig ');
    await until(async () => (await notepadText()).endsWith('sig Best regards '), 'the last keyword is expanded');
    assert.equal(await notepadText(), 'Hi Best regards sig Best regards ');
  });

  it('comes back after the shell restarted, ticked as the expander stands', async () => {
    await control('tray-click', { id: 'toggle_expander' });
    // The menu ticks the item on the click; the text changes once the program has paused.
    await until(async () => (await expanderItem()).text === '⏸ Text Expander Paused', 'the expander is paused');
    await control('taskbar-created');
    await until(async () => (await control('tray')).visible, 'the icon is shown again');
    const rebuilt = await control('tray');
    assert.equal(rebuilt.id, 'tavrelo_tray');
    assert.deepEqual(
      rebuilt.items.map((item) => item.id ?? '-'),
      ['show_hide', 'toggle_expander', '-', 'quit'],
    );
    assert.deepEqual(await expanderItem(), {
      id: 'toggle_expander',
      text: '⏸ Text Expander Paused',
      enabled: true,
      checked: false,
    });
    await control('tray-click', { id: 'toggle_expander' });
    await until(async () => (await expanderItem()).checked === true, 'the expander is on again');
  });

  it('Quit ends the program with exit code 0', async () => {
    // The program may end before its answer to the click has left.
    await control('tray-click', { id: 'quit' }).catch(() => {});
    let timer;
    const timeout = new Promise((resolve) => {
      timer = setTimeout(() => resolve('still running after 10 s'), 10000);
    });
    const outcome = await Promise.race([program.exited, timeout]);
    clearTimeout(timer);
    assert.deepEqual(outcome, { code: 0, signal: null });
  });
});
