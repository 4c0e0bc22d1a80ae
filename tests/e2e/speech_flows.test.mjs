// End-to-end flows of the speech overlay over a simulated notepad: an answer accepted in the
// pop-up form is typed into notepad and kept in the clipboard history, and the read-aloud chord
// reads what was copied.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot } from './browser.mjs';
import { requests, resetAndForgetModels, scriptGenerate, setModels } from './fake_model.mjs';
import { control, invokeAsMain, windowAddress } from './program.mjs';
import { until } from './polling.mjs';
import { appText, putAway, windowState } from './windows.mjs';

const LABEL = 'speech-overlay';
const READ_ALOUD_CHORD = 'Ctrl+Alt+R';
const DICTATION_CHORD = 'Ctrl+Alt+D';
const CONSENT_TITLE = '\u{1F399}\uFE0F Microphone Access Required';

let browser;
let overlay;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await putAway(LABEL);
  await browser?.close();
});

const shot = (target, name) => saveScreenshot(target, `speech-flow-${name}.png`);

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
    // The answer goes to the window the last pop-up came up over, which the question's chord sets;
    // an earlier file may have left another there. The magic menu's shortcut over the fresh
    // notepad stands in for the chord.
    await control('press-shortcut', { shortcut: 'Ctrl+[' });
    await until(async () => (await windowState('magic-menu'))?.visible, 'the magic menu over notepad');
    await putAway('magic-menu');
    const answer = 'Jakarta is the capital of Indonesia.';
    await invokeAsMain('plugin:event|emit', { event: 'speech://ask-anything-started', payload: 'Which city is the capital?' });
    await invokeAsMain('plugin:event|emit', { event: 'speech://ask-anything-completed', payload: answer });
    await overlay.locator('.overlay-answer-body', { hasText: answer }).waitFor();
    await until(async () => (await windowState(LABEL))?.visible, 'the pop-up form is on screen');
    await shot(overlay, 'answer');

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
    await shot(overlay, 'reader');
    await overlay.getByTestId('rsvp-reader').waitFor({ state: 'detached', timeout: 30_000 });
    const shown = await overlay.evaluate(() => window.__words);
    assert.equal(shown.join(' '), copied);
    assert.equal(await appText('notepad.exe'), '', 'reading aloud types nothing');
    // Without a web voice for the reader's language the program speaks the words itself.
    const webVoice = await overlay.evaluate(() => speechSynthesis.getVoices().some((voice) => voice.lang.toLowerCase().startsWith('id')));
    if (!webVoice) assert.deepEqual((await control('played-sounds')).slice(soundsBefore), ['speech synthesis']);
  });
});

// The overlay in a browser whose microphone plays a WAV file made here. The simulated desktop's
// recogniser hears the words a test scripts, or, told a grammar, decodes the audio itself.
describe('dictation chord with a fake microphone', () => {
  let micBrowser;
  let page;
  let folder;
  let batches = 0;
  before(() => {
    folder = mkdtempSync(join(tmpdir(), 'tavrelo-mic-'));
  });
  after(async () => {
    await putAway(LABEL);
    await micBrowser?.close();
    await control('recognize-audio', { grammar: null });
    rmSync(folder, { recursive: true, force: true });
  });

  // A browser of its own whose microphone plays `wav` once from the start of each capture.
  async function useMicrophone(wav) {
    await micBrowser?.close();
    micBrowser = await launchBrowser({
      extraFlags: ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream', `--use-file-for-fake-audio-capture=${wav}%noloop`],
    });
    page = await micBrowser.context.newPage();
    await page.setViewportSize({ width: 520, height: 320 });
    // Chromium's own recogniser needs its maker's servers; the program's web view has none, so
    // the page falls back to the program's recogniser as it does there.
    await page.addInitScript(() => {
      delete window.SpeechRecognition;
    });
    page.on('request', (request) => {
      if (request.url().endsWith('/ipc/speech_append_audio_samples')) batches += 1;
    });
  }

  const silence = () => {
    const wav = join(folder, 'silence.wav');
    execFileSync('sox', ['-n', '-r', '48000', '-c', '1', '-b', '16', wav, 'trim', '0', '4']);
    return wav;
  };

  // The transcript the dictation's refinement asked the model about (a correction pass of the
  // session before may ask it too).
  const dictationPrompt = async () =>
    (await requests('/api/generate'))
      .map((request) => request.json.prompt)
      .find((prompt) => prompt?.includes('Raw Spoken Transcription:'));

  const consentDialogs = async () => (await control('dialogs')).filter((dialog) => dialog.title === CONSENT_TITLE).length;

  // Holds the dictation chord over a fresh notepad until the page has sent `count` batches of
  // 16 kHz samples, then lets go; resolves with the first batch's body.
  async function holdDictation(count = 1) {
    await putAway(LABEL);
    await control('create-app', { exe: 'notepad.exe' });
    await page.goto(await windowAddress(LABEL));
    await page.locator('.speech-overlay-root[data-phase="idle"]').waitFor();
    await page.waitForLoadState('networkidle');
    const batch = page.waitForRequest((request) => request.url().endsWith('/ipc/speech_append_audio_samples'), { timeout: 10_000 });
    batches = 0;
    assert.deepEqual(await control('press-shortcut', { shortcut: DICTATION_CHORD, state: 'press' }), { delivered: true });
    await page.locator('.speech-overlay-root[data-phase="recording"]').waitFor();
    const body = JSON.parse((await batch).postData());
    for (let waited = 0; batches < count && waited < 200; waited += 1) await new Promise((resolve) => setTimeout(resolve, 50));
    assert.ok(batches >= count, `the page sent ${batches} of ${count} batches`);
    await control('press-shortcut', { shortcut: DICTATION_CHORD, state: 'release' });
    return body;
  }

  it('asks for the microphone once, captures 16 kHz batches and shows silence as no speech', async () => {
    await useMicrophone(silence());
    await control('queue-dialog-answer', { kind: 'message', answer: 'ok' });
    const batch = await holdDictation();
    assert.equal(batch.samples.length, 8000);
    assert.ok(batch.samples.every((sample) => Math.abs(sample) < 0.01), 'the fake microphone plays silence');
    await page.locator('.overlay-notice', { hasText: 'No speech detected' }).waitFor();
    await shot(page, 'no-speech');
    assert.equal(await appText('notepad.exe'), '');
    assert.equal(await consentDialogs(), 1);
  });

  it('types the refined words of a held dictation into notepad without asking for the microphone again', async () => {
    await setModels(['llama3.2']);
    await scriptGenerate('Buy milk tomorrow.');
    await control('recognize', { text: 'buy milk tomorrow' });
    try {
      // The streamed line of the refinement is not waited for: it goes when the session ends, which a
      // loaded machine can reach before a poll sees it (the overlay's own tests show it).
      await holdDictation();
      await until(async () => (await appText('notepad.exe')) === 'Buy milk tomorrow.', 'notepad shows the refined words');
      assert.match(await dictationPrompt(), /buy milk tomorrow/, "the recogniser's words reach the model");
      assert.equal(await consentDialogs(), 1);
    } finally {
      await resetAndForgetModels();
    }
  });

  it('decodes spoken words from the microphone and types their refinement into notepad', async () => {
    const grammar = join(folder, 'household.gram');
    writeFileSync(grammar, '#JSGF V1.0;\ngrammar household;\npublic <command> = (open | close | lock | unlock) the (door | window | gate | drawer);\n');
    const spoken = join(folder, 'spoken.wav');
    execFileSync('espeak-ng', ['-v', 'en-us', '-s', '140', '-w', join(folder, 'phrase.wav'), 'close the window']);
    // Silence first: the recogniser starts a moment after the capture.
    execFileSync('sox', [join(folder, 'phrase.wav'), '-r', '48000', spoken, 'pad', '1.5', '1']);
    await useMicrophone(spoken);
    await control('recognize-audio', { grammar });
    await setModels(['llama3.2']);
    await scriptGenerate('Close the window.');
    try {
      await holdDictation(8);
      await until(async () => (await appText('notepad.exe')) === 'Close the window.', 'notepad shows the refined words');
      assert.match(await dictationPrompt(), /close the window/, 'the decoded words reach the model');
    } finally {
      await control('recognize-audio', { grammar: null });
      await resetAndForgetModels();
    }
  });
});
