// End-to-end checks of the input form: a snippet with an input variable expanded in a simulated
// notepad waits on the "input-modal" page, which answers or cancels it.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { openLibrary } from './library.mjs';
import { control, windowAddress } from './program.mjs';
import { until } from './polling.mjs';
import { appText, windowState } from './windows.mjs';

const KEYWORD = 'dearform';
const SESSION_TIMEOUT_MS = 300000;

let browser;
let form;
before(async () => {
  browser = await launchBrowser();
  const library = await openLibrary(browser);
  await library.add(KEYWORD, 'Dear #{input:Name|Ann},', 'Letter opening');
  await library.close();
  form = await browser.context.newPage();
  await form.setViewportSize({ width: 600, height: 420 });
});
after(async () => {
  await browser?.close();
});

// Expands the snippet in a fresh notepad and waits until the form window is shown and its page
// shows the session.
async function expandInNotepad() {
  await control('create-app', { exe: 'notepad.exe' });
  // Typed at a person's pace: the first keys after a library change may still be matched against
  // the keyword list from before it, while the new one is being prepared.
  await control('type', { text: KEYWORD, perKeyMs: 25 });
  await until(async () => (await windowState('input-modal'))?.visible, 'the input form is shown');
  if (!form.url().includes('window=input-modal')) await form.goto(await windowAddress('input-modal'));
  await form.getByText('Complete Snippet').waitFor();
}

const field = () => form.locator('#ivm-field-0');

describe('input form', () => {
  it('shows the field with its default, and Enter answers into notepad', async () => {
    await expandInNotepad();
    assert.equal(await form.getByRole('dialog').getAttribute('aria-label'), 'Fill in template variables');
    assert.equal(await field().inputValue(), 'Ann');
    await form.waitForFunction(() => document.activeElement?.id === 'ivm-field-0');
    if (process.env.TAVRELO_E2E_SCREENSHOTS) {
      await form.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, 'input-form.png') });
    }
    await form.keyboard.press('Enter');
    await until(async () => (await appText('notepad.exe')) === 'Dear Ann,', 'the answer is typed into notepad');
    await until(async () => !(await windowState('input-modal')).visible, 'the input form is hidden');
    // The program hides the window as it answers; the page clears its form once the answer arrives.
    await form.getByText('Complete Snippet').waitFor({ state: 'detached' });
  });

  it('Tab in the last field answers with the typed value', async () => {
    await expandInNotepad();
    await field().fill('Bob');
    await form.keyboard.press('Tab');
    await until(async () => (await appText('notepad.exe')) === 'Dear Bob,', 'the answer is typed into notepad');
  });

  it('Escape cancels the expansion and hides the form', async () => {
    await expandInNotepad();
    await form.keyboard.press('Escape');
    await until(async () => !(await windowState('input-modal')).visible, 'the input form is hidden');
    // The program hides the window as it answers; the page clears its form once the answer arrives.
    await form.getByText('Complete Snippet').waitFor({ state: 'detached' });
    assert.ok(!(await appText('notepad.exe')).includes('Dear'), 'a cancelled expansion types nothing');
  });

  it('after the session timed out, Insert says so under the field', async () => {
    await expandInNotepad();
    await control('advance-clock', { ms: SESSION_TIMEOUT_MS });
    await form.getByText('Insert ↵').click();
    await form.locator('#ivm-error-0').waitFor();
    assert.equal(await form.locator('#ivm-error-0').innerText(), 'No pending input session');
    await form.getByText('Cancel').click();
    await until(async () => !(await windowState('input-modal')).visible, 'the input form is hidden');
  });
});
