// End-to-end checks of the main window's pomodoro page: the keyboard, presets, the custom-time
// dialog and the dial, and completing the linked focus task with and without the pomodoro boost.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot as screenshot } from './browser.mjs';
import { until } from './polling.mjs';
import { invokeAsMain, mainUrl } from './program.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});
afterEach(async () => {
  for (const task of await invokeAsMain('tasks_get_all', { includeCompleted: true })) {
    await invokeAsMain('tasks_delete', { id: task.id });
  }
});

// The page over a fresh timer: the windows of one profile share local storage.
async function openPomodoro() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 900 });
  await page.goto(mainUrl);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.locator('.nav-item', { hasText: 'Pomodoro' }).first().click();
  await page.locator('.main-content [data-page="pomodoro"]').waitFor();
  return page;
}

const time = (page) => page.locator('.pomodoro-time').textContent();
const pressed = (page) => page.locator('.pomodoro-preset[aria-pressed="true"]').allTextContents();

describe('pomodoro page', () => {
  it('starts and pauses with Space, shows the running time in the title and survives a reload', async () => {
    const page = await openPomodoro();
    assert.equal(await time(page), '25:00');
    await page.locator('.pomodoro-page').click({ position: { x: 5, y: 5 } });
    await page.keyboard.press('Space');
    await until(async () => (await page.title()) === '(24:59) Focus - Tavrelo', 'the running title');
    assert.equal(await page.locator('.pomo-start').textContent(), 'Pause');
    await screenshot(page, 'pomodoro-running.png');

    await page.reload();
    await page.locator('.nav-item', { hasText: 'Pomodoro' }).first().click();
    await until(async () => /^\(24:5\d\) Focus - Tavrelo$/.test(await page.title()), 'the title after the reload');
    await page.locator('.pomodoro-page').click({ position: { x: 5, y: 5 } });
    await page.keyboard.press('Space');
    assert.equal(await page.locator('.pomo-start').textContent(), 'Start');
    const paused = await time(page);
    assert.match(paused, /^24:5\d$/);

    // Alt+S skips to the short break; ← resets it.
    await page.keyboard.press('Alt+s');
    assert.equal(await page.locator('.pomodoro-phase-badge').textContent(), 'Short Break');
    assert.equal(await time(page), '05:00');
    await page.close();
  });

  it('sets presets and custom times, and turns the dial while stopped', async () => {
    const page = await openPomodoro();
    assert.deepEqual(await pressed(page), ['25 / 5']);
    await page.getByRole('button', { name: '50 / 10' }).click();
    assert.equal(await time(page), '50:00');
    assert.deepEqual(await pressed(page), ['50 / 10']);
    assert.equal(await page.locator('.pomodoro-preset').last().textContent(), 'Custom');

    await page.locator('.pomodoro-preset').last().click();
    const dialog = page.getByRole('dialog', { name: 'Custom Timer Session' });
    await dialog.getByRole('button', { name: '25 / 5 Default' }).click();
    assert.equal(await time(page), '25:00');
    await page.locator('.pomodoro-time').click();
    assert.equal(await dialog.locator('.pomo-cycle-total').textContent(), '2h 10m');
    assert.equal(await dialog.locator('.pomo-cycle-line').textContent(), '4 Focus (100m) • 3 Short + 1 Long (30m)');
    await dialog.locator('[data-field="focus"]').getByRole('button', { name: '45' }).click();
    await dialog.getByRole('button', { name: 'More Focus Duration' }).click();
    await dialog.locator('[data-field="rounds"]').getByRole('button', { name: '2' }).click();
    assert.equal(await dialog.locator('.pomo-cycle-total').textContent(), '2h');
    await screenshot(page, 'pomodoro-custom.png');
    await dialog.getByRole('button', { name: 'Apply Custom Time' }).click();
    assert.equal(await time(page), '50:00');
    assert.deepEqual(await pressed(page), ['50 / 5']);
    assert.equal(await page.locator('.pomo-dot').count(), 2);

    // A quarter turn of the ring sets 30 minutes of focus.
    const ring = await page.locator('.pomodoro-dial-ring').boundingBox();
    const centre = { x: ring.x + ring.width / 2, y: ring.y + ring.height / 2 };
    await page.mouse.move(centre.x + 5, centre.y - 160);
    await page.mouse.down();
    await page.mouse.move(centre.x + 120, centre.y - 110, { steps: 4 });
    await page.mouse.move(centre.x + 160, centre.y, { steps: 4 });
    assert.equal(await page.locator('.pomodoro-dial-tooltip').textContent(), '⏱️ 30 min');
    await page.mouse.up();
    assert.equal(await time(page), '30:00');
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('tavrelo_pomodoro_config')));
    assert.equal(stored.workDuration, 30);
    await page.close();
  });

  it('completes the linked task with the boost during a running focus phase, without it when paused', async () => {
    await invokeAsMain('tasks_create', { input: { title: 'Tulis bab dua', priority: 2 } });
    await invokeAsMain('tasks_create', { input: { title: 'Rapikan catatan', priority: 4 } });
    const page = await openPomodoro();
    const completions = [];
    page.on('request', (request) => {
      if (request.url().endsWith('/ipc/tasks_complete')) completions.push(JSON.parse(request.postData()));
    });

    const pick = async (title) => {
      await page.locator('.pomodoro-task-button').click();
      const search = page.getByLabel('Search tasks');
      await search.pressSequentially('tulis bab');
      // A space typed into the search field stays there and leaves the timer alone.
      assert.equal(await search.inputValue(), 'tulis bab');
      assert.equal(await page.locator('.pomo-start').textContent(), 'Start');
      await search.fill(title.slice(0, 4));
      await page.locator('.pomodoro-task-option', { hasText: title }).click();
    };
    await pick('Tulis bab dua');
    assert.equal(await page.locator('.pomodoro-task-button').textContent(), '🎯 Tulis bab dua');
    assert.equal(await page.locator('.pomodoro-dial-task').textContent(), 'Tulis bab dua');

    await page.locator('.pomo-start').click();
    const complete = page.locator('.pomodoro-task-complete');
    assert.equal(await complete.getAttribute('title'), 'Complete task + Pomodoro Boost (+50% XP)');
    await complete.click();
    await page.locator('.pomodoro-xp-bubble').waitFor();
    const boosted = await page.locator('.pomodoro-xp-bubble').textContent();
    assert.match(boosted, /^🍅 \+\d+ XP \(Harvested! \+\d+ Boost\)$/);
    assert.deepEqual(completions[0], { id: completions[0].id, withPomodoroBoost: true });
    assert.equal(await page.locator('.pomodoro-task-button').textContent(), '🎯 No task selected');
    await screenshot(page, 'pomodoro-harvested.png');

    await page.locator('.pomo-start').click();
    await page.locator('.pomodoro-task-button').click();
    assert.equal(await page.locator('.pomodoro-task-option', { hasText: 'Tulis bab dua' }).count(), 0);
    await page.locator('.pomodoro-task-option', { hasText: 'Rapikan catatan' }).click();
    assert.equal(await complete.getAttribute('title'), 'Complete Task');
    await complete.click();
    await until(async () => completions.length === 2, 'the second completion');
    assert.equal(completions[1].withPomodoroBoost, false);
    await until(async () => /^✅ \+\d+ XP$/.test(await page.locator('.pomodoro-xp-bubble').textContent()), 'the plain bubble');
    await page.close();
  });
});
