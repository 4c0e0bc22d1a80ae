// End-to-end checks of the speech overlay window's page: the program's speech events (emitted
// here through the main window's event command) drive the strip, the model's progress with its
// streamed tokens, an answer in the pop-up form that Accept & Insert hands to the program, and
// the read-aloud reader.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot } from './browser.mjs';
import { invokeAsMain, windowAddress } from './program.mjs';

const LABEL = 'speech-overlay';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

const screenshot = (page, name) => saveScreenshot(page, `speech-overlay-${name}.png`);

const emit = (event, payload) => invokeAsMain('plugin:event|emit', { event, payload });

// The overlay's page, listening; every word the reader shows is kept in window.__words.
async function openOverlay(width = 780, height = 520) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width, height });
  await page.goto(await windowAddress(LABEL));
  await page.locator('.speech-overlay-root').waitFor();
  await page.waitForLoadState('networkidle');
  await page.evaluate(() => {
    window.__words = [];
    new MutationObserver(() => {
      const word = document.querySelector('.rsvp-word')?.textContent;
      if (word && window.__words.at(-1) !== word) window.__words.push(word);
    }).observe(document, { childList: true, subtree: true, characterData: true });
  });
  return page;
}

const requestBody = (request) => JSON.parse(request.postData() ?? '{}');

describe('speech overlay', () => {
  it('shows the refining line with streamed tokens, then an answer that Accept & Insert hands over', async () => {
    const page = await openOverlay();
    await emit('speech://refinement-state', { refining: true, mode: 'dictate', session_id: 0 });
    await page.locator('.dictation-refining-label', { hasText: 'Refining dictation...' }).waitFor();
    await emit('speech://refinement-token', 'Hello');
    await emit('speech://refinement-token', ' there.');
    await page.locator('.overlay-tokens', { hasText: 'Hello there.' }).waitFor();
    await screenshot(page, 'refining');
    await emit('speech://refinement-state', { refining: false, mode: 'dictate', session_id: 0 });
    await page.locator('.speech-overlay-root[data-phase="idle"]').waitFor();

    const popup = page.waitForRequest((request) => request.url().endsWith('/ipc/speech_configure_overlay_popup') && requestBody(request).isPopup === true);
    await emit('speech://ask-anything-started', 'What is the capital of Indonesia?');
    await page.locator('.dictation-refining-label', { hasText: 'Finding an answer...' }).waitFor();
    await emit('speech://ask-anything-completed', 'The capital is **Jakarta**.\n\n- on Java');
    await page.locator('.overlay-answer-body strong', { hasText: 'Jakarta' }).waitFor();
    await popup;
    assert.equal(await page.locator('.overlay-answer-question').textContent(), 'What is the capital of Indonesia?');
    assert.equal(await page.locator('.overlay-answer-body li').textContent(), 'on Java');
    await screenshot(page, 'answer');

    const inserted = page.waitForRequest((request) => request.url().endsWith('/ipc/speech_insert_text'));
    await page.getByRole('button', { name: 'Accept & Insert' }).click();
    assert.deepEqual(requestBody(await inserted), { text: 'The capital is **Jakarta**.\n\n- on Java' });
    await page.locator('.speech-overlay-root[data-phase="idle"]').waitFor();
    await page.close();
  });

  it('shows a silent session as no speech and discards an answer', async () => {
    const page = await openOverlay(520, 320);
    await emit('speech://refinement-state', { refining: false, mode: 'dictate', session_id: 0 });
    await page.locator('.overlay-notice', { hasText: 'No speech detected' }).waitFor();
    await screenshot(page, 'no-speech');
    await page.locator('.speech-overlay-root[data-phase="idle"]').waitFor();

    await emit('speech://ask-anything-completed', 'Not this one');
    await page.getByRole('button', { name: 'Discard' }).click();
    await page.locator('.speech-overlay-root[data-phase="idle"]').waitFor();
    await page.close();
  });

  it('reads a read-aloud request chunk by chunk', async () => {
    const page = await openOverlay(520, 320);
    const text = 'Satu dua tiga empat lima enam tujuh';
    await emit('speech://read-aloud-start', { text, word_count: 7, chunk_size: 2, wpm: 600, voice_id: 'auto', language: 'id' });
    await page.getByTestId('rsvp-reader').waitFor();
    await screenshot(page, 'reader');
    await page.locator('.rsvp-position', { hasText: '4 / 4' }).waitFor();
    assert.deepEqual(await page.evaluate(() => window.__words), ['Satu dua', 'tiga empat', 'lima enam', 'tujuh']);
    await page.getByTestId('rsvp-reader').waitFor({ state: 'detached' });
    await page.close();
  });
});
