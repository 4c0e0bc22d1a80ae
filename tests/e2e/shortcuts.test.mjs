// End-to-end checks of the global shortcuts the program registers at start-up: the password
// generator's shortcut types into the user's application, and the main page's refresh registers
// everything again.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { control, mainUrl } from './program.mjs';
import { until } from './polling.mjs';
import { pageCommand as command } from './library.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

async function appText(exe) {
  return (await control('app-text', { exe })).text;
}

async function openMainPage() {
  const page = await browser.context.newPage();
  await page.goto(mainUrl);
  await page.locator('[data-view="App"]').waitFor();
  return page;
}


describe('global shortcuts', () => {
  it('Ctrl+Alt+P types a fresh 16-character password into the application in front and leaves it on the clipboard', async () => {
    await control('create-app', { exe: 'password-form.exe' });
    assert.deepEqual(await control('press-shortcut', { shortcut: 'Ctrl+Alt+P' }), { delivered: true });
    await until(async () => (await appText('password-form.exe')).length === 16, 'the password is typed');
    const password = await appText('password-form.exe');
    assert.match(password, /^[A-HJ-NP-Za-km-z2-9!@#$%^&*()_+\-=[\]{}|;:,.<>?]{16}$/);
    await until(async () => (await control('clipboard')).text === password, 'the password is on the clipboard');
  });

  it('the main page registers every shortcut again through refresh_global_shortcuts', async () => {
    const page = await openMainPage();
    assert.equal(await command(page, 'refresh_global_shortcuts', {}), null);
    await page.close();
    for (const shortcut of ['Ctrl+[', 'Ctrl+Alt+P', 'Ctrl+Alt+S']) {
      assert.deepEqual(await control('press-shortcut', { shortcut, state: 'release' }), { delivered: true }, shortcut);
    }
  });

  it('a snippet saved with a hotkey is inserted by it, and its hotkey goes with the snippet', async () => {
    const page = await openMainPage();
    const saved = await command(page, 'add_snippet', {
      keyword: 'hotkey-only',
      snippetText: 'Inserted by its hotkey',
      name: 'Hotkey snippet',
      description: '',
      aiGenerated: false,
      hotkey: 'Ctrl+Alt+9',
    });
    await control('create-app', { exe: 'hotkey-target.exe' });
    assert.deepEqual(await control('press-shortcut', { shortcut: 'Ctrl+Alt+9' }), { delivered: true });
    await until(async () => (await appText('hotkey-target.exe')) === 'Inserted by its hotkey', 'the snippet is inserted');

    await command(page, 'delete_snippet_cmd', { uuid: saved.uuid });
    await page.close();
    assert.deepEqual(await control('press-shortcut', { shortcut: 'Ctrl+Alt+9' }), { delivered: false });
  });
});
