// End-to-end flows of the speech overlay over a simulated notepad: an answer accepted in the
// pop-up form is typed into notepad and kept in the clipboard history, and the read-aloud chord
// reads what was copied.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { control, invokeAsMain, windowAddress } from './program.mjs';
import { until } from './polling.mjs';
import { appText, putAway, windowState } from './windows.mjs';

const LABEL = 'speech-overlay';
const READ_ALOUD_CHORD = 'Ctrl+Alt+R';

let browser;
let overlay;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await putAway(LABEL);
  await browser?.close();
});

async function screenshot(name) {
  if (!process.env.TAVRELO_E2E_SCREENSHOTS) return;
  await overlay.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, `speech-flow-${name}.png`) });
}

// A fresh notepad in front, and the overlay's page loaded and listening (every word its reader
// shows is kept in window.__words).
async function overNotepad() {
  await putAway(LABEL);
  await control('create-app', { exe: 'notepad.exe' });
  overlay ??= await browser.context.newPage();
  await overlay.setViewportSize({ width: 780, height: 520 });
  await overlay.goto(await windowAddress(LABEL));
  await overlay.locator('.speech-overlay-root[data-phase="idle"]').waitFor();
  await overlay.waitForLoadState('networkidle');
  await overlay.evaluate(() => {
    window.__words = [];
    new MutationObserver(() => {
      const word = document.querySelector('.rsvp-word')?.textContent;
      if (word && window.__words.at(-1) !== word) window.__words.push(word);
    }).observe(document, { childList: true, subtree: true, characterData: true });
  });
}

describe('speech overlay over notepad', () => {
  it('types an accepted answer into notepad and keeps it in the clipboard history', async () => {
    await overNotepad();
    const answer = 'Jakarta is the capital of Indonesia.';
    await invokeAsMain('plugin:event|emit', { event: 'speech://ask-anything-started', payload: 'Which city is the capital?' });
    await invokeAsMain('plugin:event|emit', { event: 'speech://ask-anything-completed', payload: answer });
    await overlay.locator('.overlay-answer-body', { hasText: answer }).waitFor();
    await until(async () => (await windowState(LABEL))?.visible, 'the pop-up form is on screen');
    await screenshot('answer');

    const inserted = overlay.waitForResponse((response) => response.url().endsWith('/ipc/speech_insert_text'));
    await overlay.getByRole('button', { name: 'Accept & Insert' }).click();
    assert.equal((await inserted).status(), 200);
    await until(async () => (await appText('notepad.exe')) === answer, 'notepad shows the answer');
    assert.equal((await control('clipboard')).text, answer);
    const [newest] = await invokeAsMain('get_clipboard_history', { limit: 1 });
    assert.equal(newest.content, answer);
    assert.equal(newest.source_app, 'AI Assistant');
    await overlay.locator('.speech-overlay-root[data-phase="idle"]').waitFor();
  });

  it('reads the copied words when the read-aloud chord is pressed over notepad', async () => {
    await overNotepad();
    const copied = 'Kata yang disalin dibaca satu per satu';
    await control('set-clipboard', { text: copied });
    const soundsBefore = (await control('played-sounds')).length;
    assert.deepEqual(await control('press-shortcut', { shortcut: READ_ALOUD_CHORD }), { delivered: true });
    await overlay.getByTestId('rsvp-reader').waitFor();
    await until(async () => (await windowState(LABEL))?.visible, 'the reader is on screen');
    await screenshot('reader');
    await overlay.getByTestId('rsvp-reader').waitFor({ state: 'detached', timeout: 30_000 });
    const shown = await overlay.evaluate(() => window.__words);
    assert.equal(shown.join(' '), copied);
    assert.equal(await appText('notepad.exe'), '', 'reading aloud types nothing');
    // Without a web voice for the reader's language the program speaks the words itself.
    const webVoice = await overlay.evaluate(() => speechSynthesis.getVoices().some((voice) => voice.lang.toLowerCase().startsWith('id')));
    if (!webVoice) assert.deepEqual((await control('played-sounds')).slice(soundsBefore), ['speech synthesis']);
  });
});
