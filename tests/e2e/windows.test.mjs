// End-to-end checks of the pop-up windows on the simulated desktop: the menus' shortcuts over a
// user's application, the windows' close requests and their idle close, as the test control
// drives them.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { callCommand } from './in-page.mjs';
import { control, mainUrl, origin, windowAddress } from './program.mjs';
import { until } from './polling.mjs';
import { putAway, windowState } from './windows.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

async function notepadText() {
  return (await control('app-text', { exe: 'notepad.exe' })).text;
}

describe('menu shortcuts', () => {
  it('Ctrl+[ opens the magic menu over notepad with the keyboard, and again gives the keyboard back', async () => {
    await putAway('magic-menu');
    await control('create-app', { exe: 'notepad.exe' });
    await control('type', { text: 'a' });

    assert.deepEqual(await control('press-shortcut', { shortcut: 'Ctrl+[' }), { delivered: true });
    await until(async () => (await windowState('magic-menu'))?.focused, 'the magic menu has the focus');
    assert.equal((await windowState('magic-menu')).visible, true);
    await control('type', { text: 'b' });
    assert.equal(await notepadText(), 'a', 'keys typed at the open menu must not reach notepad');

    await control('press-shortcut', { shortcut: 'Ctrl+[' });
    // Hidden first, then the desktop brings notepad forward and none of ours keeps the keyboard.
    await until(async () => {
      const windows = await control('windows');
      return !windows.find((window) => window.label === 'magic-menu').visible && windows.every((window) => !window.focused);
    }, 'the magic menu is hidden and the keyboard is back');
    await control('type', { text: 'c' });
    assert.equal(await notepadText(), 'ac');
  });

  it('a closed menu is closed for good after its idle time, and its shortcut builds it anew', async () => {
    await control('create-app', { exe: 'notepad.exe' });
    if (!(await windowState('clipboard-menu'))) {
      await control('press-shortcut', { shortcut: 'Ctrl+]' });
      await until(async () => (await windowState('clipboard-menu'))?.visible, 'the clipboard menu is shown');
    }
    await control('close-window', { label: 'clipboard-menu' });
    assert.equal((await windowState('clipboard-menu')).visible, false, 'a close request only hides a menu');

    await control('advance-clock', { ms: 600000 });
    await until(async () => !(await windowState('clipboard-menu')), 'the hidden clipboard menu is closed');

    await control('press-shortcut', { shortcut: 'Ctrl+]' });
    await until(async () => (await windowState('clipboard-menu'))?.focused, 'a new clipboard menu has the focus');
    await control('press-shortcut', { shortcut: 'Ctrl+]' });
    await until(async () => !(await windowState('clipboard-menu')).visible, 'the clipboard menu is hidden');
  });

  it('shows the page of the menu it opened', async () => {
    await putAway('magic-menu');
    await control('press-shortcut', { shortcut: 'Ctrl+[' });
    await until(async () => (await windowState('magic-menu'))?.visible, 'the magic menu is shown');
    const { path } = await control('open-window', { label: 'magic-menu' });
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 600, height: 420 });
    await page.goto(origin + path);
    await page.locator('[data-view="MagicMenu"]').waitFor();
    if (process.env.TAVRELO_E2E_SCREENSHOTS) {
      await page.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, 'magic-menu.png') });
    }
    await page.close();
    await control('press-shortcut', { shortcut: 'Ctrl+[' });
    await until(async () => !(await windowState('magic-menu')).visible, 'the magic menu is hidden');
  });
});

describe('eviction-safety reports', () => {
  async function report(page, generation, extra = {}) {
    return page.evaluate(callCommand, [
      'report_eviction_safety',
      {
        generation,
        revision: 1000000,
        initialized: true,
        dirty: false,
        busy: false,
        pending: false,
        safeToEvict: true,
        ...extra,
      },
    ]);
  }

  it("takes the window's label from its token: the main window's report counts, a menu's never", async () => {
    const menu = await browser.context.newPage();
    await menu.goto(await windowAddress('magic-menu'));
    const generation = await menu.evaluate(callCommand, ['eviction_safety_generation', {}]);
    assert.deepEqual(generation, { status: 200, answer: 0 });
    const refused = await report(menu, 0, { label: 'main' });
    assert.deepEqual(refused, { status: 200, answer: { accepted: false, staleGeneration: false } });
    await menu.close();

    const main = await browser.context.newPage();
    await main.goto(mainUrl);
    const current = await main.evaluate(callCommand, ['eviction_safety_generation', {}]);
    assert.equal(current.status, 200);
    const accepted = await report(main, current.answer);
    assert.deepEqual(accepted, { status: 200, answer: { accepted: true, staleGeneration: false } });
    await main.close();
  });
});
