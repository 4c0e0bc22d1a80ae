// End-to-end check of the ghost-text overlay: a pause after a word typed into a simulated notepad
// shows the suggestion window without taking the keyboard; its page shows the suggestion and
// copies it with Enter.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot } from './browser.mjs';
import { callCommand } from './in-page.mjs';
import { openLibrary } from './library.mjs';
import { control, origin, windowAddress } from './program.mjs';
import { until } from './polling.mjs';
import { appText, windowState } from './windows.mjs';

const SNIPPET_TEXT = 'Jl. Sudirman No. 5, Jakarta Pusat';
const LABEL = 'ghost-text-overlay';

let browser;
let library;
let modelServerUrl;
before(async () => {
  browser = await launchBrowser();
  library = await openLibrary(browser);
  // No model server: the suggestion comes from the keyword prefix.
  modelServerUrl = await library.command('get_preference', { key: 'ollama_url' });
  await library.command('set_preference', { key: 'ollama_url', value: 'http://127.0.0.1:9' });
  await library.add('ghostaddr;', SNIPPET_TEXT, 'ghost address');
});
after(async () => {
  if (modelServerUrl) await library.command('set_preference', { key: 'ollama_url', value: modelServerUrl });
  await library?.close();
  await browser?.close();
});

const screenshot = (page, name) => saveScreenshot(page, `ghost-overlay-${name}.png`);

describe('ghost-text overlay', () => {
  it('comes up unfocused after a pause in typing, shows the suggestion, and Enter copies it', async () => {
    await control('create-app', { exe: 'notepad.exe' });
    await control('type', { text: 'see ghostadd' });
    await until(async () => (await windowState(LABEL))?.visible, 'the ghost overlay is shown');
    const shown = await windowState(LABEL);
    assert.equal(shown.focused, false, 'the overlay must leave the keyboard with notepad');
    const screen = { width: 1920, height: 1080 };
    assert.ok(shown.x > screen.width / 2 && shown.y > screen.height / 2, `bottom right: ${JSON.stringify(shown)}`);
    assert.ok(shown.x + shown.width <= screen.width && shown.y + shown.height <= screen.height, 'inside the screen');

    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 480, height: 64 });
    await page.goto(await windowAddress(LABEL));
    await page.waitForLoadState('networkidle');
    // The page listens now; the next pause sends it the suggestion.
    await control('type', { text: ' ghostadd' });
    await page.locator('.ghost-text-root').waitFor();
    assert.equal(await page.locator('.ghost-text-pill').textContent(), 'AI Suggestion');
    assert.equal(await page.locator('.ghost-text-suggestion').textContent(), SNIPPET_TEXT);
    assert.equal(await page.locator('.ghost-text-hint').textContent(), 'Tab accept · Enter copy · Esc dismiss');
    await screenshot(page, 'shown');
    assert.equal(await appText('notepad.exe'), 'see ghostadd ghostadd', 'a suggestion types nothing');

    await page.keyboard.press('Enter');
    await page.locator('.ghost-text-root').waitFor({ state: 'detached' });
    await until(async () => (await control('clipboard')).text === SNIPPET_TEXT, 'the suggestion is on the clipboard');
    const { answer } = await page.evaluate(callCommand, ['is_ghost_text_active', {}]);
    assert.equal(answer, true, 'copying leaves the pending suggestion');

    await page.evaluate(callCommand, ['dismiss_ghost_text', {}]);
    assert.equal((await page.evaluate(callCommand, ['is_ghost_text_active', {}])).answer, false);
    await page.close();
  });
});
