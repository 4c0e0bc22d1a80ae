// End-to-end checks of the speech rows of the Audio settings against the real program: each
// change stored at once, a new dictation chord registered at once, a refused change named by its
// row, the purge and folder buttons, and the choices still there after a restart. The file runs
// its own program, since it restarts it.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { callCommand } from './in-page.mjs';
import { startOwnProgram } from './own_program.mjs';
import { until } from './polling.mjs';

const NEW_DICTATION_CHORD = 'Ctrl+Alt+7';

let program;
let browser;

before(async () => {
  program = await startOwnProgram('speech-settings');
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await program?.stop();
});

// The whole Audio section: the window is made tall enough to show every row at once.
async function screenshot(page, name) {
  if (!process.env.TAVRELO_E2E_SCREENSHOTS) return;
  await page.locator('.toast').waitFor({ state: 'detached' });
  const viewport = page.viewportSize();
  await page.setViewportSize({ width: viewport.width, height: 2600 });
  await page
    .locator('.settings-section[data-section="audio"]')
    .screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, name) });
  await page.setViewportSize(viewport);
}

// The settings page on its Audio & Voice tab, once the speech rows have been read.
async function openAudioSettings() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 900 });
  await page.goto(program.mainUrl);
  await page.locator('.nav-item', { hasText: 'Settings' }).click();
  await page.locator('[data-page="settings"]').waitFor();
  await page.locator('.settings-tab[data-tab="audio"]').click();
  await page.getByTestId('speech-settings').waitFor();
  return page;
}

async function command(page, name, args = {}) {
  const { status, answer } = await page.evaluate(callCommand, [name, args]);
  assert.equal(status, 200, `${name}: ${JSON.stringify(answer)}`);
  return answer;
}

const settingOf = async (page, field) => (await command(page, 'speech_get_settings'))[field];
const pressed = async (shortcut) => (await program.control('press-shortcut', { shortcut, state: 'release' })).delivered;
const toast = (page, text) => page.locator('.toast').filter({ hasText: text });

describe('speech rows of the Audio settings', () => {
  it('store each change at once and register a new dictation chord at once', async () => {
    const page = await openAudioSettings();
    assert.equal(await page.getByTestId('speech-trigger-mode').inputValue(), 'hybrid');
    assert.equal(await page.getByTestId('speech-retention-period').inputValue(), '24_hours');
    assert.equal(await pressed('Ctrl+Alt+D'), true, 'the default dictation chord is registered');
    await screenshot(page, 'settings-audio-speech.png');

    await page.getByTestId('speech-trigger-mode').selectOption('toggle');
    await until(async () => (await settingOf(page, 'trigger_mode')) === 'toggle', 'the trigger mode is stored');
    assert.equal(await command(page, 'get_preference', { key: 'speech_trigger_mode' }), 'toggle');

    const chord = page.getByTestId('speech-shortcut-dictate');
    await chord.click();
    await page.keyboard.press('Control+Alt+Digit7');
    assert.equal(await chord.inputValue(), NEW_DICTATION_CHORD);
    await until(async () => (await pressed(NEW_DICTATION_CHORD)) === true, 'the new chord is registered');
    assert.equal(await pressed('Ctrl+Alt+D'), false, 'the former chord is let go');

    await page.getByTestId('speech-retention-period').selectOption('1_week');
    await until(async () => (await settingOf(page, 'retention_period')) === '1_week', 'the period is stored');
    await page.getByTestId('speech-personalization-enabled').click();
    await until(async () => (await settingOf(page, 'personalization_enabled')) === false, 'learning is off');
    await page.close();
  });

  it('puts a refused change back and names its row', async () => {
    const page = await openAudioSettings();
    await page.route('**/ipc/speech_update_settings', (route) =>
      route.fulfill({ status: 500, contentType: 'application/json', body: '"disk full"' }),
    );
    const tone = page.getByTestId('speech-refinement-tone');
    await tone.selectOption('formal');
    await toast(page, 'Failed to save Refinement Tone: disk full').waitFor();
    assert.equal(await tone.inputValue(), 'neutral');
    assert.equal(await settingOf(page, 'refinement_tone'), 'neutral');
    await page.close();
  });

  it('purges with the chosen period and opens the recordings folder on the desktop', async () => {
    const page = await openAudioSettings();
    await page.getByTestId('speech-purge-now').click();
    await toast(page, 'Deleted 0 history entries and 0 recordings').waitFor();

    const before = (await program.control('desktop-opened')).length;
    await page.getByTestId('speech-open-folder').click();
    await until(async () => (await program.control('desktop-opened')).length === before + 1, 'the folder is opened');
    const [opened] = (await program.control('desktop-opened')).slice(before);
    assert.match(await command(page, 'speech_get_recordings_dir'), /speech_recordings$/);
    assert.match(opened.target, /speech_recordings$/);
    await page.close();
  });

  it('keeps the trigger mode, the dictation chord, the period and learning after a restart', async () => {
    await program.restart();
    const page = await openAudioSettings();
    assert.equal(await page.getByTestId('speech-trigger-mode').inputValue(), 'toggle');
    assert.equal(await page.getByTestId('speech-shortcut-dictate').inputValue(), NEW_DICTATION_CHORD);
    assert.equal(await page.getByTestId('speech-retention-period').inputValue(), '1_week');
    assert.equal(await page.getByTestId('speech-personalization-enabled').getAttribute('aria-pressed'), 'false');
    assert.equal(await pressed(NEW_DICTATION_CHORD), true, 'the chord is registered at start-up');
    await screenshot(page, 'settings-audio-speech-restarted.png');
    await page.close();
  });
});
