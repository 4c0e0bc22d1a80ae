// End-to-end checks of the activity tracker's day panel on the statistics page against the real
// program: the state before consent, enabling with consent, a day of recorded activity (seeded
// through the test control while no capture runs) with its contexts, density and switches, pins,
// hiding a context, notification rules, the three pauses, switching off and wiping the history.
// Tracking state must start from nothing, so the file runs its own program on a fresh data folder.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot } from './browser.mjs';
import { callCommand, recordToasts } from './in-page.mjs';
import { startOwnProgram } from './own_program.mjs';
import { until } from './polling.mjs';

let program;
let browser;

before(async () => {
  program = await startOwnProgram('tracker');
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await program?.stop();
});

const screenshot = (page, name) => saveScreenshot(page, name, { fullPage: true });

const command = (page, name, args = {}) => page.evaluate(callCommand, [name, args]);

// The main window on the statistics page's Digital Tracker tab, once the tracker's state is read
// (until then the switch shows a loading line without a state).
async function openTracker() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1280, height: 1000 });
  await page.addInitScript(recordToasts);
  await page.goto(program.mainUrl);
  await page.locator('.nav-item', { hasText: 'Statistics' }).click();
  await page.getByRole('tab', { name: 'Digital Tracker', exact: true }).click();
  await page.locator('[data-view="DigitalTrackerPanel"] .activity-switch[data-state]').waitFor();
  return page;
}

// Shows the panel anew, so that it reads what the test control wrote meanwhile.
async function reopenTab(page) {
  await page.getByRole('tab', { name: 'Overview', exact: true }).click();
  await page.getByRole('tab', { name: 'Digital Tracker', exact: true }).click();
  await page.locator('[data-view="DigitalTrackerPanel"] .activity-switch[data-state]').waitFor();
}

const panel = (page) => page.locator('[data-view="DigitalTrackerPanel"]');
const switchState = (page) => panel(page).locator('.activity-switch').getAttribute('data-state');
// Enabling samples the desktop at once, where the program's own window is in front: that context
// is left out of the seeded day's.
const contextLabels = async (page) =>
  (await panel(page).locator('.activity-contexts .activity-context-label').allTextContents()).filter(
    (label) => label !== 'tavrelo.exe',
  );

async function expectSwitch(page, state) {
  await until(async () => (await switchState(page)) === state, `the switch to read ${state}`);
}

const density = (keystrokes, mouse) => `keystrokes:${keystrokes};mouse:${mouse};seconds:60;backspaces:0;wpm:40;sentiment:steady`;

describe('activity tracker panel', () => {
  it('asks for consent before tracking, then shows the day, its pins, rules, pauses and the wipe', async () => {
    const page = await openTracker();
    assert.equal(await switchState(page), 'off');
    await panel(page).getByText('No contexts recorded for this day.').waitFor();
    // Nothing was recorded yet: the lists show their empty states, never the commands' codes.
    await panel(page).getByText('No screenshots are waiting for analysis.').waitFor();
    await panel(page).getByText('Nothing pinned yet.').waitFor();
    await panel(page).getByText('No rules yet.').waitFor();
    assert.equal(await panel(page).locator('.activity-error').count(), 0);
    await screenshot(page, 'tracker-before-consent.png');

    const enable = panel(page).getByRole('button', { name: 'Enable tracking' });
    assert.equal(await enable.isDisabled(), true, 'no tracking without the consent box');
    await panel(page).getByRole('checkbox').check();
    await enable.click();
    await expectSwitch(page, 'running');
    await screenshot(page, 'tracker-switched-on.png');
    const running = await command(page, 'get_activity_runtime_status');
    assert.deepEqual(running.answer, {
      userEnabled: true,
      captureRunning: true,
      queueProcessorRunning: true,
      inferenceRunning: true,
      disabledReason: null,
    });

    // Enabling samples at once and the worker processes that sample's screenshot in the same tick,
    // deriving a session of its own (the program's window alone: one switch) before the seeded day.
    const switches = async () => (await command(page, 'get_activity_page_data', {})).answer.dashboard.contextSwitchCount;
    await until(async () => (await switches()) === 1, "the first tick's own session");

    await program.control('seed-activity', {
      events: [
        { secondsAgo: 300, app: 'Browser', domain: 'docs.example' },
        { secondsAgo: 240, app: 'Browser', domain: 'docs.example' },
        { secondsAgo: 230, app: 'Browser', domain: 'docs.example' },
        { secondsAgo: 200, app: 'Editor', fileTitle: 'plan.md' },
        { secondsAgo: 190, app: 'Editor', fileTitle: 'plan.md' },
        { secondsAgo: 180, app: 'Editor', type: 'input_density', value: density(80, 10) },
        { secondsAgo: 120, app: 'Editor', type: 'input_density', value: density(20, 5) },
      ],
      sessions: [{ startSecondsAgo: 400, endSecondsAgo: 100, switches: 2 }],
    });
    await reopenTab(page);
    await until(async () => (await contextLabels(page)).length === 4, 'the four contexts of the day');
    assert.deepEqual(await contextLabels(page), ['Editor', 'docs.example', 'Browser', 'plan.md']);
    assert.equal(await panel(page).locator('[data-figure="top-context"]').textContent(), 'Editor');
    assert.equal(await panel(page).locator('[data-figure="context-switches"]').textContent(), '3');
    assert.equal(await panel(page).locator('[data-figure="deep-work"]').textContent(), '1 min');
    const levels = await panel(page).locator('.activity-density-cell').evaluateAll((cells) =>
      cells.map((cell) => Number(cell.dataset.level)).filter((level) => level > 0),
    );
    assert.equal(levels.reduce((sum, level) => sum + level, 0) >= 4, true, `density levels ${levels}`);
    assert.equal(await panel(page).locator('.activity-density-deep').count() >= 1, true);
    await screenshot(page, 'tracker-day.png');

    // Pin a site; the row says so and the pinned list holds it until it is unpinned.
    await panel(page).getByRole('button', { name: 'Pin docs.example', exact: true }).click();
    await panel(page).locator('.activity-pins .activity-context-label', { hasText: 'docs.example' }).waitFor();
    assert.equal(await panel(page).getByRole('button', { name: 'Pin docs.example', exact: true }).isDisabled(), true);
    await panel(page).getByRole('button', { name: 'Unpin docs.example', exact: true }).click();
    await panel(page).locator('.activity-pins').getByText('Nothing pinned yet.').waitFor();

    // Hide an application: its records go (the file it had open with them) and it no longer counts.
    await panel(page).getByRole('button', { name: 'Hide Editor', exact: true }).click();
    await until(async () => !(await contextLabels(page)).includes('Editor'), 'Editor to leave the top contexts');
    assert.deepEqual(await contextLabels(page), ['docs.example', 'Browser']);

    // A rule is added and deleted again.
    await panel(page).getByRole('spinbutton', { name: 'Threshold' }).fill('25');
    await panel(page).getByRole('button', { name: 'Add rule' }).click();
    await panel(page).locator('.activity-rule-row', { hasText: 'Break reminder after focus: 25 min' }).waitFor();
    assert.equal((await command(page, 'get_activity_notification_rules')).answer.length, 1);
    await panel(page).getByRole('button', { name: 'Delete rule' }).click();
    await panel(page).locator('.activity-rules').getByText('No rules yet.').waitFor();

    // Each pause stops tracking until it is resumed.
    for (const label of ['Pause 15 min', 'Pause 1 hour', 'Pause until tomorrow']) {
      await panel(page).getByRole('button', { name: label }).click();
      await expectSwitch(page, 'paused');
      assert.equal((await command(page, 'get_activity_runtime_status')).answer.disabledReason, 'paused', label);
      if (label === 'Pause until tomorrow') await screenshot(page, 'tracker-paused.png');
      await panel(page).getByRole('button', { name: 'Resume tracking' }).click();
      await expectSwitch(page, 'running');
    }

    // The wipe asks first; cancelling keeps everything.
    await panel(page).getByRole('button', { name: 'Clear all history…' }).click();
    await panel(page).getByRole('button', { name: 'Cancel' }).click();
    assert.equal((await contextLabels(page)).length, 2);
    await panel(page).getByRole('button', { name: 'Clear all history…' }).click();
    await screenshot(page, 'tracker-confirm-clear.png');
    await panel(page).getByRole('button', { name: 'Yes, clear everything' }).click();
    await panel(page).getByText('No contexts recorded for this day.').waitFor();
    assert.equal(await panel(page).locator('[data-figure="context-switches"]').textContent(), '0');

    await panel(page).getByRole('button', { name: 'Disable tracking' }).click();
    await expectSwitch(page, 'off');
    assert.equal((await command(page, 'get_activity_runtime_status')).answer.disabledReason, 'disabled_by_user');
    const errors = (await page.evaluate(() => window.__toasts)).filter((text) => /error|fail/i.test(text));
    assert.deepEqual(errors, []);
    await page.close();
  });

  // The capture loop: a sample on enabling and on every tick, its screenshot analysed in the tick.
  it('records typing in two applications as contexts, density and pending screenshots', async () => {
    const page = await openTracker();
    await panel(page).getByRole('button', { name: 'Disable tracking' }).click().catch(() => {});
    await program.control('create-app', { exe: 'writer.exe', title: 'Draft' });
    await program.control('type', { text: 'the quick brown fox jumps over the lazy dog' });
    const sampled = async (label) =>
      (await command(page, 'get_activity_page_data', {})).answer.dashboard.topContexts.some((context) => context.label === label);
    if ((await switchState(page)) !== 'running') {
      await panel(page).getByRole('checkbox').check();
      await panel(page).getByRole('button', { name: 'Enable tracking' }).click();
      await expectSwitch(page, 'running');
    }
    // The switch answers before the worker's first sample, taken on its own thread: the next
    // application comes to the front only once the one in front on enabling is recorded.
    await until(() => sampled('writer.exe'), 'the sample taken on enabling');
    await program.control('create-app', { exe: 'sheets.exe', title: 'Budget' });
    await program.control('type', { text: 'numbers and more numbers' });
    // The worker samples on its own thread once the clock has moved, and times its next sample from
    // where the clock then stands: the clock moves a tick at a time until the second application is seen.
    for (let tick = 0; tick < 20 && !(await sampled('sheets.exe')); tick += 1) {
      await program.control('advance-clock', { ms: 30_000 });
      for (let poll = 0; poll < 10 && !(await sampled('sheets.exe')); poll += 1) {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
    await reopenTab(page);
    await until(async () => {
      const labels = await contextLabels(page);
      return labels.includes('writer.exe') && labels.includes('sheets.exe');
    }, 'both applications among the top contexts');
    assert.equal(await panel(page).locator('.activity-density-cell[data-level="0"]').count() < 24, true);
    // Each tick analyses the screenshots its own sample queued: none is left waiting between ticks.
    const noneWaiting = panel(page).getByText('No screenshots are waiting for analysis.');
    await until(async () => {
      await reopenTab(page);
      return (await noneWaiting.count()) === 1;
    }, 'the sampled screenshots to be analysed');

    // One still waiting (tracking off, so no tick takes it) shows its thumbnail.
    await panel(page).getByRole('button', { name: 'Disable tracking' }).click();
    await expectSwitch(page, 'off');
    await program.control('seed-activity', { screenshots: [{ secondsAgo: 60 }] });
    await reopenTab(page);
    const thumbnail = panel(page).locator('.activity-shot-image').first();
    await thumbnail.waitFor();
    await until(() => thumbnail.evaluate((image) => image.complete && image.naturalWidth > 0), 'a thumbnail to load');
    await screenshot(page, 'tracker-captured.png');
    await page.close();
  });
});
