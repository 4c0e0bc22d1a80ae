// End-to-end checks of the pomodoro page's floating overlay window (M, in step with the page,
// Expand back) and its theme gallery (choosing, the light counterpart, export and import).
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot as screenshot } from './browser.mjs';
import { until } from './polling.mjs';
import { control, invokeAsMain, mainUrl, windowAddress } from './program.mjs';
import { windowState } from './windows.mjs';

const OVERLAY = 'pomodoro-overlay';

// Another file of the same program may have opened the overlay's window at a size of its own.
const closeOverlay = async () => {
  if (await windowState(OVERLAY)) await control('close-window', { label: OVERLAY });
};

let browser;
before(async () => {
  await closeOverlay();
  browser = await launchBrowser();
});
after(async () => {
  await closeOverlay();
  await browser?.close();
});

async function openPomodoro(setUp = () => {}, setUpArgument = null) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 900 });
  await page.goto(mainUrl);
  await page.evaluate(() => localStorage.clear());
  await page.evaluate(setUp, setUpArgument);
  await page.reload();
  await page.locator('.nav-item', { hasText: 'Pomodoro' }).first().click();
  await page.locator('.main-content [data-page="pomodoro"]').waitFor();
  await page.locator('.pomodoro-page').click({ position: { x: 5, y: 5 } });
  return page;
}

const overlayWindows = async () => (await control('windows')).filter((window) => window.label === OVERLAY);
const storedConfig = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('tavrelo_pomodoro_config') ?? '{}'));

describe('pomodoro overlay window', () => {
  it('M builds the overlay once at the top right of the monitor, in step with the page, and Expand comes back', async () => {
    const page = await openPomodoro();
    await page.keyboard.press('m');
    await until(async () => (await windowState(OVERLAY))?.visible === true, 'the overlay window on screen');
    const overlay = await windowState(OVERLAY);
    const monitor = await invokeAsMain('plugin:window|current_monitor', { label: 'main' });
    const scale = monitor.scaleFactor;
    assert.deepEqual([overlay.width, overlay.height], [Math.round(280 * scale), Math.round(170 * scale)]);
    assert.equal(overlay.x, Math.round((monitor.size.width / scale - 280 - 24) * scale) + monitor.position.x);
    assert.equal(overlay.y, Math.round(32 * scale) + monitor.position.y);
    assert.equal((await storedConfig(page)).isOverlayOpen, true);

    // The overlay's own page runs its own timer, kept in step with the page's.
    const overlayPage = await browser.context.newPage();
    await overlayPage.setViewportSize({ width: 280, height: 170 });
    await overlayPage.goto(await windowAddress(OVERLAY));
    const panel = overlayPage.getByTestId('pomodoro-overlay');
    await until(async () => (await panel.locator('.pomo-overlay-time').textContent()) === '25:00', 'the overlay time');
    await panel.getByRole('button', { name: 'Start' }).click();
    await until(async () => (await page.locator('.pomo-start').textContent()) === 'Pause', 'the page running');
    await until(async () => /^24:5\d$/.test(await page.locator('.pomodoro-time').textContent()), 'the page counting down');
    await page.locator('.pomo-start').click();
    await until(async () => (await panel.getByRole('button', { name: 'Start' }).count()) === 1, 'the overlay paused');
    await screenshot(overlayPage, 'pomodoro-overlay-window.png');

    // "Expand": the main window comes to the front, the overlay closes and is stored closed.
    await control('focus-window', { label: OVERLAY }).catch(() => undefined);
    await panel.getByRole('button', { name: 'Expand to Full View' }).click();
    await until(async () => (await windowState(OVERLAY)) === undefined, 'the overlay window closed');
    await until(async () => (await windowState('main'))?.focused === true, 'the main window focused');
    assert.equal((await storedConfig(page)).isOverlayOpen, false);
    await page.close();
  });

  it('shows an overlay window that already exists instead of building a second', async () => {
    const page = await openPomodoro();
    await page.keyboard.press('m');
    await until(async () => (await windowState(OVERLAY))?.visible === true, 'the overlay window on screen');
    const first = new URL(await windowAddress(OVERLAY)).searchParams.get('wt');

    // The page forgets that it is open (as after a crash) and opens it again.
    await page.evaluate(() => {
      const config = JSON.parse(localStorage.getItem('tavrelo_pomodoro_config'));
      localStorage.setItem('tavrelo_pomodoro_config', JSON.stringify({ ...config, isOverlayOpen: false }));
    });
    await page.reload();
    await page.locator('.nav-item', { hasText: 'Pomodoro' }).first().click();
    await page.locator('.pomodoro-page').click({ position: { x: 5, y: 5 } });
    await page.keyboard.press('m');
    await until(async () => (await storedConfig(page)).isOverlayOpen === true, 'the overlay stored open');
    assert.equal((await overlayWindows()).length, 1);
    assert.equal(new URL(await windowAddress(OVERLAY)).searchParams.get('wt'), first);

    // The same key closes it.
    await page.keyboard.press('m');
    await until(async () => (await windowState(OVERLAY)) === undefined, 'the overlay window closed');
    await page.close();
  });

  it('harvests the linked focus task from the overlay window with the boost while focus runs', async () => {
    await invokeAsMain('tasks_create', { input: { title: 'Overlay harvest', priority: 2 } });
    const task = (await invokeAsMain('tasks_get_all', { includeCompleted: false })).find((t) => t.title === 'Overlay harvest');
    const page = await openPomodoro(
      (linked) => localStorage.setItem('tavrelo_pomodoro_active_task', JSON.stringify(linked)),
      { taskId: task.id, taskTitle: task.title, sessionsUsed: 0 },
    );
    await page.keyboard.press('m');
    await until(async () => (await windowState(OVERLAY))?.visible === true, 'the overlay window on screen');
    const overlayPage = await browser.context.newPage();
    await overlayPage.setViewportSize({ width: 280, height: 170 });
    const completions = [];
    overlayPage.on('request', (request) => {
      if (request.url().endsWith('/ipc/tasks_complete')) completions.push(JSON.parse(request.postData()));
    });
    await overlayPage.goto(await windowAddress(OVERLAY));
    const badge = overlayPage.locator('.pomo-overlay-badge');
    await until(async () => (await badge.textContent()) === '☑️Overlay harvest', 'the linked task on the badge');
    await overlayPage.getByRole('button', { name: 'Start' }).click();
    assert.equal(await badge.getAttribute('title'), 'Click to Complete Task & Harvest Tomato: Overlay harvest');
    await badge.click();
    await until(async () => (await badge.textContent()).endsWith('🍅 Harvested!'), 'the harvest');
    assert.deepEqual(completions, [{ id: task.id, withPomodoroBoost: true }]);
    const done = (await invokeAsMain('tasks_get_all', { includeCompleted: true })).find((t) => t.id === task.id);
    assert.equal(done.status, 'completed');
    assert.equal(await overlayPage.evaluate(() => localStorage.getItem('tavrelo_pomodoro_active_task')), null);
    await screenshot(overlayPage, 'pomodoro-overlay-harvested.png');
    await until(async () => (await badge.textContent()) === '🍅Focus', 'the task dropped after the harvest');

    await overlayPage.getByRole('button', { name: 'Close Floating Widget' }).click();
    await until(async () => (await windowState(OVERLAY)) === undefined, 'the overlay window closed');
    assert.equal((await storedConfig(page)).isOverlayOpen, false);
    await invokeAsMain('tasks_delete', { id: task.id });
    await page.close();
  });

  it('refuses a page that builds any other window', async () => {
    await assert.rejects(
      invokeAsMain('plugin:webview|create_webview_window', { options: { label: 'magic-menu', url: '/?window=magic-menu' } }),
      /A page may create only the pomodoro overlay window, at its own address/,
    );
  });
});

describe('pomodoro themes', () => {
  const variable = (page, name) =>
    page.locator('.pomodoro-page').evaluate((element, name) => element.style.getPropertyValue(name), name);

  it('chooses a theme in the gallery and follows the application to its light counterpart', async () => {
    const page = await openPomodoro(() => localStorage.setItem('tavrelo-theme', 'dark'));
    await page.keyboard.press('t');
    const gallery = page.getByRole('dialog', { name: 'Pomodoro Theme Gallery' });
    assert.equal(await gallery.locator('h3').textContent(), 'Pomodoro Theme Gallery (24+)');
    assert.deepEqual(await gallery.getByRole('tab').allTextContents(), ['All (24)', '🌙 Dark (16)', '☀️ Light (8)', '🎨 Custom']);
    await gallery.getByRole('tab', { name: '☀️ Light (8)' }).click();
    assert.equal(await gallery.locator('.pomo-theme-card:not(.custom)').count(), 8);
    await gallery.getByRole('tab', { name: 'All (24)' }).click();
    await gallery.locator('[data-theme-id="dracula"]').focus();
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('.pomodoro-page').getAttribute('data-pomo-theme'), 'dracula');
    assert.equal(await variable(page, '--pomo-work'), '#ff5555');
    await screenshot(page, 'pomodoro-theme-gallery.png');
    await page.keyboard.press('Escape');
    assert.equal(await gallery.count(), 0);

    await page.locator('.theme-toggle').click();
    await until(async () => (await page.locator('.pomodoro-page').getAttribute('data-pomo-theme')) === 'catppuccin-latte', 'the light counterpart');
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'light');
    assert.equal((await storedConfig(page)).themeId, 'catppuccin-latte');
    await screenshot(page, 'pomodoro-theme-light.png');
    await page.close();
  });

  it('exports the active theme and imports only themes of plain colours', async () => {
    const page = await openPomodoro();
    const alerts = [];
    page.on('dialog', (dialog) => {
      alerts.push(dialog.message());
      void dialog.dismiss();
    });
    await page.keyboard.press('t');
    const gallery = page.getByRole('dialog', { name: 'Pomodoro Theme Gallery' });
    await gallery.locator('[data-theme-id="nord"]').click();
    const [download] = await Promise.all([page.waitForEvent('download'), gallery.getByRole('button', { name: 'Export Active Theme' }).click()]);
    assert.equal(download.suggestedFilename(), 'pomodoro-theme-nord.json');
    const exported = await new Promise((resolve, reject) => {
      download.createReadStream().then((stream) => {
        let text = '';
        stream.on('data', (chunk) => (text += chunk));
        stream.on('end', () => resolve(text));
      }, reject);
    });
    assert.match(exported, /^\{\n  "id": "nord",\n  "name": "Nord",/);

    const importFile = (name, text) =>
      gallery.getByLabel('Import Theme JSON').setInputFiles({ name, mimeType: 'application/json', buffer: Buffer.from(text) });
    const theme = JSON.parse(exported);
    await importFile('unsafe.json', JSON.stringify({ ...theme, colors: { ...theme.colors, bgPrimary: '#000 url(https://example.com/x)' } }));
    await importFile('broken.json', '{"colors": ');
    await until(async () => alerts.length === 2, 'two refusals');
    assert.deepEqual(alerts, ['Invalid theme JSON file.', 'Invalid theme JSON file.']);
    assert.equal(await page.locator('.pomodoro-page').getAttribute('data-pomo-theme'), 'nord');
    await importFile('no-accent.json', JSON.stringify({ name: 'x', colors: { bgPrimary: '#000' } }));
    assert.equal(await page.locator('.pomodoro-page').getAttribute('data-pomo-theme'), 'nord');

    await importFile('mine.json', JSON.stringify({ ...theme, id: 'mine', colors: { ...theme.colors, accentWork: 'rgb(1, 2, 3)' } }));
    await until(async () => (await page.locator('.pomodoro-page').getAttribute('data-pomo-theme')) === 'custom', 'the imported theme');
    assert.equal(await variable(page, '--pomo-work'), 'rgb(1, 2, 3)');
    assert.equal((await storedConfig(page)).customTheme.id, 'custom');
    assert.equal(alerts.length, 2);
    await page.close();
  });
});
