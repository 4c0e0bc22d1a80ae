// End-to-end checks of the main window's speech page against the running program: the history
// (search, type filter, bookmark, delete one, delete all), the personal dictionary (tabs, add,
// approve, delete), the voices (preview, clone from the native file dialog, delete), the adaptive
// learning card, the transcript box and the settings button.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot } from './browser.mjs';
import { scriptGenerate } from './fake_model.mjs';
import { control, invokeAsMain, mainUrl } from './program.mjs';
import { until } from './polling.mjs';
import { appText } from './windows.mjs';

const REFINED = 'Meeting notes are ready.';
const READ_TEXT = 'Please read this paragraph aloud';

let browser;
let files;
before(async () => {
  browser = await launchBrowser();
  files = mkdtempSync(join(tmpdir(), 'tavrelo-speech-page-'));
  await invokeAsMain('speech_delete_all_history', { includeSaved: true });
});
after(async () => {
  await browser?.close();
  if (files) rmSync(files, { recursive: true, force: true });
});

const screenshot = (page, name) => saveScreenshot(page, `speech-page-${name}.png`);

async function openSpeechPage() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 900 });
  await page.goto(mainUrl);
  await page.locator('.nav-item', { hasText: 'Audio' }).click();
  await page.locator('[data-page="speech"]').waitFor();
  return page;
}

// A short mono 16-bit PCM WAV file of silence.
function writeWav(path) {
  const samples = 1600;
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + samples * 2, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(16000, 24);
  header.writeUInt32LE(32000, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(samples * 2, 40);
  writeFileSync(path, Buffer.concat([header, Buffer.alloc(samples * 2)]));
}

const shownTexts = (page) => page.locator('.history-entry-text').allTextContents();
const historyTotal = async (args = {}) => (await invokeAsMain('speech_get_history', args)).total;

describe('speech page', () => {
  it('refines a typed transcript into notepad and lists it; searches, filters, bookmarks and deletes history', async () => {
    await control('create-app', { exe: 'notepad.exe' });
    await scriptGenerate(REFINED);
    // A read-aloud row is written before playback starts, whether or not a sound can play.
    await invokeAsMain('speech_speak_text', { text: READ_TEXT, options: { source: 'read_aloud' } }).catch(() => {});
    const page = await openSpeechPage();
    await page.getByLabel('Raw transcript').fill('um meeting notes are ready');
    await page.getByRole('button', { name: 'Process dictation' }).click();
    await page.locator('.dictation-result-text', { hasText: REFINED }).waitFor();
    await until(async () => (await appText('notepad.exe')).includes(REFINED), 'the refined text is typed into notepad');
    await until(async () => (await shownTexts(page)).length === 2, 'both rows are listed');
    assert.deepEqual(await shownTexts(page), [REFINED, READ_TEXT]);
    await screenshot(page, 'history');

    await page.locator('#speech-search-input').fill('meeting');
    await until(async () => (await shownTexts(page)).join('|') === REFINED, 'the search keeps the dictation');
    await page.locator('#speech-search-input').fill('');
    await page.getByLabel('Entry type').selectOption('tts');
    await until(async () => (await shownTexts(page)).join('|') === READ_TEXT, 'the type filter keeps the read-aloud row');
    assert.equal(await page.locator('.history-type-badge').textContent(), 'Read Aloud');

    await page.getByRole('button', { name: 'Bookmark', exact: true }).click();
    await page.getByRole('button', { name: 'Remove bookmark' }).waitFor();
    assert.equal(await historyTotal({ savedOnly: true }), 1);

    await page.getByLabel('Entry type').selectOption('all');
    await until(async () => (await shownTexts(page)).length === 2, 'both rows again');
    await page.locator('.history-entry', { hasText: REFINED }).getByRole('button', { name: 'Delete entry' }).click();
    await until(async () => (await shownTexts(page)).join('|') === READ_TEXT, 'the deleted row goes');
    assert.equal(await historyTotal(), 1);

    await invokeAsMain('speech_speak_text', { text: 'one more', options: {} }).catch(() => {});
    await page.reload();
    await page.locator('.nav-item', { hasText: 'Audio' }).click();
    await until(async () => (await shownTexts(page)).length === 2, 'the new row is listed');
    await control('queue-dialog-answer', { kind: 'message', answer: 'yes' });
    await page.getByRole('button', { name: 'Delete all' }).click();
    await until(async () => (await shownTexts(page)).join('|') === READ_TEXT, 'the bookmarked row stays');
    const [asked] = (await control('dialogs')).slice(-1);
    assert.match(asked.message, /not bookmarked/);
    await page.close();
  });

  it('lists the dictionary by tab, adds an entry, approves a learned one and deletes', async () => {
    await invokeAsMain('speech_add_dictionary_entry', { targetWord: 'tavro', replacement: 'Tavrelo', isManual: false, confidence: 0.9 });
    const page = await openSpeechPage();
    await page.getByRole('tab', { name: 'Dictionary' }).click();
    await page.getByRole('tab', { name: 'Learned' }).click();
    const learned = page.locator('.dict-entry[data-word="tavro"]');
    await learned.waitFor();
    assert.equal(await learned.locator('.dict-entry-meta').textContent(), 'Learned · 90% · 0 hits');

    await learned.getByRole('button', { name: 'Approve' }).click();
    await learned.waitFor({ state: 'detached' });
    await page.getByRole('tab', { name: 'Manual' }).click();
    await page.locator('.dict-entry[data-word="tavro"] .dict-entry-meta', { hasText: 'Manual' }).waitFor();

    await page.getByLabel('Heard word').fill('  lap top ');
    await page.getByLabel('Replacement').fill(' laptop ');
    await page.getByRole('button', { name: 'Add', exact: true }).click();
    await page.locator('.dict-entry[data-word="lap top"]').waitFor();
    const stored = await invokeAsMain('speech_get_dictionary', { tab: 'manual' });
    assert.deepEqual(
      stored.map((entry) => [entry.word, entry.replacement, entry.is_auto]),
      [
        ['lap top', 'laptop', false],
        ['tavro', 'Tavrelo', false],
      ],
    );
    await screenshot(page, 'dictionary');

    await page.getByRole('button', { name: 'Delete lap top' }).click();
    await page.locator('.dict-entry[data-word="lap top"]').waitFor({ state: 'detached' });
    assert.deepEqual((await invokeAsMain('speech_get_dictionary', {})).map((entry) => entry.word), ['tavro']);
    await page.close();
  });

  it('previews a voice as a voice preview, clones one from the picked file and deletes it', async () => {
    const page = await openSpeechPage();
    await page.getByRole('tab', { name: 'Voices' }).click();
    await page.locator('.tts-voice-card').first().waitFor();
    assert.equal(await page.locator('.tts-voice-card').count(), 5);

    const before = (await invokeAsMain('speech_get_history', { filterType: 'tts' })).total;
    await page.locator('.tts-voice-card[data-voice-id="system-narrator"]').getByRole('button', { name: /Preview/ }).click();
    await until(async () => (await invokeAsMain('speech_get_history', { filterType: 'tts' })).total === before + 1, 'the preview is recorded');
    const [preview] = (await invokeAsMain('speech_get_history', { filterType: 'tts', limit: 1 })).entries;
    assert.equal(preview.category, 'Voice Preview');

    const sample = join(files, 'my-voice.wav');
    writeWav(sample);
    await page.getByLabel('Voice name').fill('My voice');
    await control('queue-dialog-answer', { kind: 'open', answer: sample });
    await page.getByRole('button', { name: /Clone from audio file/ }).click();
    const cloned = page.locator('.tts-voice-card', { hasText: 'My voice' });
    await cloned.waitFor();
    const [asked] = (await control('dialogs')).slice(-1);
    assert.deepEqual(asked.filters, [{ name: 'Audio', extensions: ['wav', 'flac', 'ogg', 'mp3'] }]);
    const id = await cloned.getAttribute('data-voice-id');
    assert.match(id, /^cloned-[0-9a-f-]{36}$/);
    await screenshot(page, 'voices');

    await cloned.getByRole('button', { name: 'Delete My voice' }).click();
    await cloned.waitFor({ state: 'detached' });
    assert.equal((await invokeAsMain('speech_get_voice_profiles')).some((voice) => voice.id === id), false);
    await page.close();
  });

  it('switches adaptive learning and opens the settings page', async () => {
    const page = await openSpeechPage();
    const learning = page.getByLabel('Adaptive learning');
    // The checkbox is hidden inside the switch; the user clicks the switch.
    const flip = () => page.locator('.personalization-card .toggle-switch').click();
    await page.locator('.personalization-percentage').waitFor();
    const wasOn = await learning.isChecked();
    await flip();
    await until(async () => (await invokeAsMain('speech_get_personalization_report')).is_enabled === !wasOn, 'the switch is stored');
    await until(async () => (await learning.isChecked()) === !wasOn, 'the switch shows it');
    await flip();
    await until(async () => (await invokeAsMain('speech_get_personalization_report')).is_enabled === wasOn, 'and back');
    await screenshot(page, 'cards');

    await page.getByRole('button', { name: /Speech settings/ }).click();
    await page.locator('[data-page="settings"]').waitFor();
    await page.close();
  });
});
