// End-to-end checks of the tasks pop-up menu shown by `show_tasks_menu`: the order of today's and
// overdue tasks, completing them from the keyboard (once per item, recurring ones moving on), the
// quick-add line read by the parser as the user types, hiding, and reloading on focus.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot as screenshot } from './browser.mjs';
import { until } from './polling.mjs';
import { invokeAsMain, windowAddress } from './program.mjs';
import { putAway, windowState } from './windows.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await putAway('tasks-menu');
  await browser?.close();
});

async function deleteAllTasks() {
  for (const task of await invokeAsMain('tasks_get_all', { includeCompleted: true })) {
    await invokeAsMain('tasks_delete', { id: task.id });
  }
}
afterEach(deleteAllTasks);

const pad = (value) => String(value).padStart(2, '0');
function dayFromToday(days) {
  const now = new Date();
  const date = new Date(now.getFullYear(), now.getMonth(), now.getDate() + days);
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

// The menu shown by its command, and its page once the first load is painted.
async function openMenu() {
  await putAway('tasks-menu');
  await invokeAsMain('show_tasks_menu');
  await until(async () => (await windowState('tasks-menu'))?.visible, 'the tasks menu is shown');
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 640, height: 460 });
  await page.goto(await windowAddress('tasks-menu'));
  await page.locator('[data-view="MagicMenuTasks"] .magic-menu-results > *').first().waitFor();
  return page;
}

const rowTitles = (page) => page.locator('.tasks-menu-row .tasks-menu-title').allTextContents();
const selectedTitle = (page) => page.locator('.tasks-menu-row.selected .tasks-menu-title').allTextContents();
const completions = (page) => {
  const ids = [];
  page.on('request', (request) => {
    if (request.url().endsWith('/ipc/tasks_complete')) ids.push(JSON.parse(request.postData()).id);
  });
  return ids;
};

describe('tasks menu', () => {
  it('orders overdue before the rest by priority, and completes from the keyboard once per item', async () => {
    const seed = async (title, extra) => (await invokeAsMain('tasks_create', { input: { title, ...extra } })).id;
    await seed('Due tonight', { dueDate: `${dayFromToday(0)}T23:59:59`, priority: 1 });
    await seed('Late report', { dueDate: dayFromToday(-1), priority: 3, tags: ['kerja', 'kantor'] });
    const standUp = await seed('Daily stand-up', { dueDate: dayFromToday(0), priority: 1, recurrence: 'daily' });
    const page = await openMenu();
    const sent = completions(page);

    // The list may show its empty state for a moment before the three rows arrive.
    await until(async () => (await rowTitles(page)).length === 3, 'the three rows');
    assert.deepEqual(await rowTitles(page), ['Daily stand-up', 'Late report', 'Due tonight']);
    assert.deepEqual(await page.locator('.tasks-menu-due').allTextContents(), ['Today', '⚠ Overdue', 'Today']);
    assert.deepEqual(await page.locator('.tasks-menu-priority').allTextContents(), ['P1', 'P3', 'P1']);
    assert.equal(await page.locator('.tasks-menu-row').nth(1).locator('.task-chip').textContent(), '#kerja');

    // Nothing selected: ↑ stays at none and Space completes nothing.
    await page.locator('.magic-menu-footer').click();
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Space');
    assert.deepEqual(await selectedTitle(page), []);
    for (let step = 0; step < 4; step += 1) await page.keyboard.press('ArrowDown');
    assert.deepEqual(await selectedTitle(page), ['Due tonight'], 'the selection stops at the last row');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    assert.deepEqual(await selectedTitle(page), ['Daily stand-up']);
    await screenshot(page, 'tasks-menu.png');

    // Two quick Spaces while the first completion is unanswered send one; the recurring task
    // stays with its next date.
    let release;
    const held = new Promise((resolve) => {
      release = resolve;
    });
    await page.route('**/ipc/tasks_complete', async (route) => {
      await held;
      await route.continue();
    });
    await page.keyboard.press('Space');
    await page.keyboard.press('Space');
    const standUpRow = page.locator('.tasks-menu-row', { hasText: 'Daily stand-up' });
    await until(async () => (await standUpRow.locator('.tasks-menu-due').textContent()) === 'Tomorrow', 'the next date');
    assert.deepEqual(await rowTitles(page), ['Late report', 'Due tonight', 'Daily stand-up']);
    // The row moves as soon as the key is handled; the request is seen a moment later.
    await until(async () => sent.length > 0, 'the completion request');
    assert.deepEqual(sent, [standUp]);
    release();
    await until(async () => !(await rowTitles(page)).includes('Daily stand-up'), 'the reload after the completion');
    assert.deepEqual(sent, [standUp]);
    const stored = await invokeAsMain('tasks_get_detail', { id: standUp });
    assert.equal(stored.dueDate.slice(0, 10), dayFromToday(1));
    await page.unroute('**/ipc/tasks_complete');

    // A click completes a plain task, which leaves the list.
    await page.locator('.tasks-menu-row', { hasText: 'Late report' }).click();
    await until(async () => (await rowTitles(page)).length === 1, 'the clicked task left');
    assert.deepEqual(await rowTitles(page), ['Due tonight']);
    await page.close();
  });

  it('reads a typed line after 300 ms and creates the task in the named project on Enter', async () => {
    const project = await invokeAsMain('tasks_create_project', { input: { name: 'Kantor' } });
    const page = await openMenu();
    assert.equal(await page.locator('.magic-menu-empty').textContent(), 'No tasks for today. Add one above!');
    const parses = [];
    page.on('request', (request) => {
      if (request.url().endsWith('/ipc/tasks_parse_nlp')) parses.push(JSON.parse(request.postData()).input);
    });

    const input = page.getByLabel('Add a task');
    await input.click();
    await input.pressSequentially('Review PR besok jam 10 @kantor');
    await page.locator('.tasks-menu-preview').waitFor();
    assert.deepEqual(parses, ['Review PR besok jam 10 @kantor'], 'one parse, after the typing paused');
    assert.equal(await page.locator('.tasks-menu-detected').textContent(), 'Detected:');
    assert.ok((await page.locator('.tasks-menu-preview .task-chip').count()) >= 2);
    assert.equal(await page.locator('.tasks-menu-preview-due').textContent(), '→ Tomorrow');
    await screenshot(page, 'tasks-menu-quick-add.png');

    await input.press('Enter');
    await until(async () => (await input.inputValue()) === '', 'the cleared line');
    assert.equal(await page.locator('.tasks-menu-preview').count(), 0);
    const [created] = await invokeAsMain('tasks_get_all', {});
    assert.equal(created.title, 'Review PR');
    assert.equal(created.projectId, project.id);
    assert.equal(created.priority, 4);
    assert.equal(created.dueDate.slice(0, 10), dayFromToday(1));

    // A project name that matches none creates the task without a project.
    await input.fill('Beli kopi @gudang');
    await page.locator('.tasks-menu-preview').waitFor();
    await input.press('Enter');
    await until(async () => (await invokeAsMain('tasks_get_all', {})).length === 2, 'the second task');
    const coffee = (await invokeAsMain('tasks_get_all', {})).find((task) => task.title === 'Beli kopi');
    assert.equal(coffee.projectId, null);
    await invokeAsMain('tasks_archive_project', { id: project.id });
    await page.close();
  });

  it('keeps a line being typed on focus, starts afresh otherwise, and hides on Escape and the backdrop', async () => {
    const page = await openMenu();
    const input = page.getByLabel('Add a task');
    await input.click();
    await input.fill('setengah jadi');
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await page.waitForTimeout(100);
    assert.equal(await input.inputValue(), 'setengah jadi');

    await invokeAsMain('tasks_create', { input: { title: 'Baru masuk', dueDate: dayFromToday(0) } });
    await page.locator('.magic-menu-footer').click();
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await until(async () => (await input.inputValue()) === '', 'the cleared line');
    await until(async () => (await rowTitles(page)).includes('Baru masuk'), 'the reload');

    await page.keyboard.press('Escape');
    await until(async () => !(await windowState('tasks-menu')).visible, 'Escape hid the menu');

    await invokeAsMain('show_tasks_menu');
    await until(async () => (await windowState('tasks-menu'))?.visible, 'the menu is shown again');
    await page.mouse.click(5, 5);
    await until(async () => !(await windowState('tasks-menu')).visible, 'the backdrop hid the menu');
    await page.close();
  });
});
