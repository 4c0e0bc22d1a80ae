// End-to-end checks of the main window's tasks page against the running program and its fake
// Todoist: capturing tasks, the list views' grouping, labels, search and filters, the detail
// drawer, drag reordering, projects, and the Todoist tab's token, switches and import.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot as screenshot } from './browser.mjs';
import { resetTodoist, scriptTodoistReply } from './fake_todoist.mjs';
import { callCommand, recordToasts } from './in-page.mjs';
import { until } from './polling.mjs';
import { invokeAsMain, mainUrl } from './program.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await invokeAsMain('todoist_save_token', { token: '' });
  await resetTodoist();
  await browser?.close();
});

// Every test starts from no tasks and no active projects (projects can only be archived), also
// after other files' tests.
async function clearTasksAndProjects() {
  for (const task of await invokeAsMain('tasks_get_all', { includeCompleted: true })) {
    await invokeAsMain('tasks_delete', { id: task.id });
  }
  for (const project of await invokeAsMain('tasks_get_projects')) {
    if (!project.isArchived) await invokeAsMain('tasks_archive_project', { id: project.id });
  }
}
before(clearTasksAndProjects);
afterEach(clearTasksAndProjects);

const pad = (value) => String(value).padStart(2, '0');
// A local calendar date `days` from today, as the page reads due dates.
function dayFromToday(days) {
  const now = new Date();
  const date = new Date(now.getFullYear(), now.getMonth(), now.getDate() + days);
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

async function openTasks(tab) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1200, height: 800 });
  await page.addInitScript(recordToasts);
  await page.goto(mainUrl);
  await page.locator('.nav-item', { hasText: 'Tasks' }).first().click();
  await page.locator('.main-content [data-page="tasks"]').waitFor();
  if (tab) await page.locator(`.tasks-tab[data-tab="${tab}"]`).click();
  return page;
}

const toasts = (page) => page.evaluate(() => window.__toasts);
async function waitForToast(page, text) {
  await until(async () => (await toasts(page)).includes(text), `the toast "${text}" (${(await toasts(page)).join(' | ')})`);
}
const cardTitles = (page) => page.locator('.task-card .task-title-text').allTextContents();
const card = (page, title) => page.locator('.task-card', { has: page.locator('.task-title-text', { hasText: title }) });

// The JSON bodies the page sent to `command`, kept from the moment of the call.
function sentBodies(page, command) {
  const bodies = [];
  page.on('request', (request) => {
    if (request.url().endsWith(`/ipc/${command}`)) bodies.push(JSON.parse(request.postData() ?? '{}'));
  });
  return bodies;
}

describe('capturing a task', () => {
  it('creates a task with every chip, shows it under Recently Added and resets the form', async () => {
    const page = await openTasks();
    const project = await invokeAsMain('tasks_create_project', { input: { name: 'Kantor', icon: '💼' } });
    await page.reload();
    await page.locator('.nav-item', { hasText: 'Tasks' }).first().click();
    assert.equal(await page.locator('.tasks-recent .tasks-empty-title').textContent(), 'No tasks yet');

    await page.getByLabel('Task name').fill('Kirim laporan bulanan');
    await page.getByLabel('Description').fill('Lampirkan grafik');
    await page.locator('[data-chip="due"]').click();
    await page.getByRole('button', { name: '☀️ Tomorrow' }).click();
    assert.equal(await page.locator('[data-chip="due"]').textContent(), 'Tomorrow');
    await page.locator('[data-chip="priority"]').click();
    await page.getByRole('button', { name: '🔴 Priority 1 — Urgent' }).click();
    await page.locator('[data-chip="project"]').click();
    await page.locator('.tasks-chip-popup').getByRole('button', { name: 'Kantor' }).click();
    await page.locator('[data-chip="recurrence"]').click();
    await page.getByRole('button', { name: 'Weekly' }).click();
    await page.locator('[data-chip="tag"]').click();
    await page.getByLabel('New tag').fill('kerja');
    await page.getByLabel('New tag').press('Enter');
    await page.getByLabel('Task name').click();
    assert.equal(await page.locator('[data-chip="tag"]').textContent(), '1 tags');
    await screenshot(page, 'tasks-capture-filled.png');
    await page.getByRole('button', { name: 'Add Task', exact: true }).click();

    await waitForToast(page, 'Task created');
    await page.locator('.tasks-recent-item', { hasText: 'Kirim laporan bulanan' }).waitFor();
    assert.equal(await page.locator('.tasks-recent h3 .tasks-count').textContent(), '1 of 1');
    assert.equal(await page.locator('[data-chip="priority"]').textContent(), 'Priority');
    assert.equal(await page.getByLabel('Task name').inputValue(), '');
    assert.ok(await page.getByLabel('Task name').evaluate((field) => field === document.activeElement));

    const [stored] = await invokeAsMain('tasks_get_all', {});
    assert.deepEqual(
      {
        title: stored.title,
        description: stored.description,
        priority: stored.priority,
        dueDate: stored.dueDate,
        projectId: stored.projectId,
        recurrence: stored.recurrence,
        tags: stored.tags,
      },
      {
        title: 'Kirim laporan bulanan',
        description: 'Lampirkan grafik',
        priority: 1,
        dueDate: dayFromToday(1),
        projectId: project.id,
        recurrence: 'weekly',
        tags: ['kerja'],
      },
    );
    await invokeAsMain('tasks_archive_project', { id: project.id });
    await screenshot(page, 'tasks-capture.png');
    await page.close();
  });

  it('drops the provisional card again when the program refuses the task', async () => {
    const page = await openTasks();
    let release;
    const held = new Promise((resolve) => {
      release = resolve;
    });
    await page.route('**/ipc/tasks_create', async (route) => {
      await held;
      await route.fulfill({ status: 500, contentType: 'application/json', body: JSON.stringify('Database is locked') });
    });
    await page.getByLabel('Task name').fill('Tidak tersimpan');
    await page.getByLabel('Task name').press('Enter');
    // The provisional card shows while the command runs.
    await page.locator('.tasks-recent-item', { hasText: 'Tidak tersimpan' }).waitFor();
    release();
    await waitForToast(page, 'Database is locked');
    assert.equal(await page.locator('.tasks-recent-item').count(), 0);
    assert.equal(await page.locator('.tasks-recent .tasks-empty-title').textContent(), 'No tasks yet');
    await page.close();
  });
});

describe('list views', () => {
  async function seed(fields) {
    const ids = {};
    for (const [title, extra] of fields) ids[title] = (await invokeAsMain('tasks_create', { input: { title, ...extra } })).id;
    return ids;
  }

  it('groups overdue, today, tomorrow and later tasks with their labels, undated ones last', async () => {
    await seed([
      ['Undated', {}],
      ['Later', { dueDate: dayFromToday(3) }],
      ['Due today', { dueDate: dayFromToday(0), priority: 2 }],
      ['Overdue one', { dueDate: dayFromToday(-1), priority: 1 }],
      ['Due tomorrow', { dueDate: dayFromToday(1) }],
    ]);
    const page = await openTasks('inbox');
    await page.locator('.task-card').nth(4).waitFor();
    assert.deepEqual(await cardTitles(page), ['Overdue one', 'Due today', 'Due tomorrow', 'Later', 'Undated']);
    const weekday = new Date(`${dayFromToday(3)}T12:00:00`).toLocaleDateString('en-US', { weekday: 'short' });
    assert.deepEqual(await page.locator('.task-due').allTextContents(), [
      '⚠️ Overdue',
      '📅 Today',
      '📅 Tomorrow',
      `📅 ${weekday}`,
    ]);
    assert.equal(await page.locator('.tasks-heading').textContent(), 'Inbox 5 Tasks');
    await screenshot(page, 'tasks-inbox.png');

    await page.locator('.tasks-tab[data-tab="today"]').click();
    await until(async () => (await cardTitles(page)).length === 2, 'the Today list');
    assert.deepEqual(await cardTitles(page), ['Overdue one', 'Due today']);
    await page.close();
  });

  it('searches 200 ms after typing, filters, counts active filters and clears them all', async () => {
    await seed([
      ['Bayar listrik', { dueDate: dayFromToday(0), priority: 1, tags: ['rumah'] }],
      ['Rapat tim', { dueDate: dayFromToday(1), description: 'Bahas LISTRIK kantor', tags: ['kerja'] }],
      ['Servis motor', { dueDate: dayFromToday(20), priority: 1, recurrence: 'monthly' }],
      ['Baca buku', {}],
    ]);
    const page = await openTasks('inbox');
    await page.locator('.task-card').nth(3).waitFor();

    await page.getByLabel('Search tasks').pressSequentially('listrik');
    assert.equal(await page.locator('.task-card').count(), 4, 'the search waits for the typing to pause');
    await until(async () => (await cardTitles(page)).length === 2, 'the search result');
    assert.deepEqual(await cardTitles(page), ['Bayar listrik', 'Rapat tim']);
    await page.getByRole('button', { name: 'Clear search' }).click();
    await until(async () => (await cardTitles(page)).length === 4, 'the cleared search');

    await page.locator('.tasks-filter-button').click();
    const panel = page.locator('.tasks-filter-panel');
    assert.deepEqual(await panel.getByLabel('Tag').locator('option').allTextContents(), ['All Tags', 'kerja', 'rumah']);
    await panel.getByLabel('Deadline').selectOption({ label: 'Next 1 Day' });
    assert.deepEqual(await cardTitles(page), ['Bayar listrik', 'Rapat tim']);
    await panel.getByLabel('Priority').selectOption({ label: 'Priority 1' });
    assert.deepEqual(await cardTitles(page), ['Bayar listrik']);
    assert.equal(await page.locator('.tasks-filter-badge').textContent(), '2');
    await screenshot(page, 'tasks-filters.png');
    await panel.getByRole('button', { name: 'Clear all' }).click();
    assert.equal(await page.locator('.task-card').count(), 4);
    await panel.getByLabel('Recurrence').selectOption({ label: 'Monthly' });
    assert.deepEqual(await cardTitles(page), ['Servis motor']);
    await panel.getByLabel('Tag').selectOption('rumah');
    assert.equal(await page.locator('.tasks-empty-title').textContent(), 'No tasks match your search or filters');
    await panel.getByRole('button', { name: 'Clear all' }).click();

    // A click outside closes the panel; a tag chip sets the tag filter.
    await page.locator('.tasks-heading').click();
    assert.equal(await panel.count(), 0);
    await card(page, 'Rapat tim').locator('.task-tag').click();
    assert.deepEqual(await cardTitles(page), ['Rapat tim']);
    await page.close();
  });

  it('shows the empty states of each view', async () => {
    const page = await openTasks('today');
    assert.equal(await page.locator('.tasks-empty-title').textContent(), 'No tasks due today');
    assert.equal(await page.locator('.tasks-empty-hint').textContent(), "Go to the 'Add Task' tab to create a new task.");
    await page.locator('.tasks-tab[data-tab="upcoming"]').click();
    assert.equal(await page.locator('.tasks-empty-title').textContent(), 'No upcoming tasks');
    await page.locator('.tasks-tab[data-tab="inbox"]').click();
    assert.equal(await page.locator('.tasks-empty-title').textContent(), 'Inbox is empty');
    await page.close();
  });

  it('completes a task from its card and toasts the experience earned', async () => {
    await seed([['Siram tanaman', { priority: 2 }]]);
    const page = await openTasks('inbox');
    await card(page, 'Siram tanaman').locator('.task-check').click();
    await until(async () => (await toasts(page)).some((text) => /^\+\d+ XP$/.test(text)), 'the XP toast');
    await until(async () => (await invokeAsMain('tasks_get_all', {})).length === 0, 'the completion');
    await page.close();
  });

  it('drags by pointer and keyboard, sending the whole loaded list even while searching', async () => {
    const ids = await seed([
      ['Alpha', {}],
      ['Bravo', {}],
      ['Charlie', {}],
      ['Delta', {}],
    ]);
    const page = await openTasks('inbox');
    const orders = sentBodies(page, 'tasks_update_order');
    await page.locator('.task-card').nth(3).waitFor();
    const loaded = await cardTitles(page);

    // Pointer: the first card dropped on the third.
    const handle = card(page, loaded[0]).locator('.task-drag-handle');
    await card(page, loaded[0]).hover();
    const from = await handle.boundingBox();
    const to = await card(page, loaded[2]).boundingBox();
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(from.x + from.width / 2, from.y + 12, { steps: 3 });
    await page.mouse.move(from.x + from.width / 2, to.y + to.height / 2 + 4, { steps: 10 });
    await page.mouse.up();
    await until(async () => orders.length === 1, 'the pointer reorder');
    const afterPointer = [loaded[1], loaded[2], loaded[0], loaded[3]];
    assert.deepEqual(orders[0].taskIds, afterPointer.map((title) => ids[title]));
    assert.deepEqual(await cardTitles(page), afterPointer);

    // Keyboard while a search shows two of the four: the moved task takes the other's place
    // in the full list, and all four ids are sent.
    await page.getByLabel('Search tasks').fill('ha');
    await until(async () => (await cardTitles(page)).length === 2, 'the search');
    const shown = await cardTitles(page);
    assert.deepEqual(shown, afterPointer.filter((title) => ['Alpha', 'Charlie'].includes(title)));
    // dnd-kit announces each keyboard step in its live region.
    const liveRegion = async () => (await page.locator('[id^="DndLiveRegion"]').allTextContents()).join(' | ');
    const announced = (text) => until(async () => (await liveRegion()).includes(text), `the announcement "${text}"`);
    const dragHandle = card(page, shown[1]).locator('.task-drag-handle');
    await dragHandle.focus();
    await page.keyboard.press('Space');
    await until(async () => (await dragHandle.getAttribute('aria-pressed')) === 'true', 'the pick-up');
    // On a loaded machine the sensor may not have measured the cards for the first step: step
    // again (there is nothing above the first card, so a second step cannot go further).
    for (let attempt = 1; ; attempt += 1) {
      await page.keyboard.press('ArrowUp');
      try {
        await announced(`over droppable area ${ids[shown[0]]}`);
        break;
      } catch (error) {
        if (attempt === 3) throw error;
      }
    }
    await page.keyboard.press('Space');
    await until(async () => orders.length === 2, 'the keyboard reorder');
    const full = [...afterPointer];
    const moved = full.splice(full.indexOf(shown[1]), 1)[0];
    full.splice(afterPointer.indexOf(shown[0]), 0, moved);
    assert.deepEqual(orders[1].taskIds, full.map((title) => ids[title]));
    // The request was seen leaving the page; the program stores the order a moment later.
    const storedTitles = async () => (await invokeAsMain('tasks_get_all', { projectFilter: 'inbox' })).map((task) => task.title);
    await until(async () => JSON.stringify(await storedTitles()) === JSON.stringify(full), 'the stored order');
    await page.close();
  });
});

describe('the detail drawer', () => {
  it('saves each edit as it is made and deletes the task', async () => {
    const task = await invokeAsMain('tasks_create', {
      input: { title: 'Draft proposal', dueDate: dayFromToday(2), tags: ['lama'] },
    });
    const page = await openTasks('inbox');
    const updates = sentBodies(page, 'tasks_update');
    await card(page, 'Draft proposal').click();
    const drawer = page.locator('.tasks-drawer.open');
    await drawer.waitFor();
    assert.equal(await drawer.locator('input[type="date"]').inputValue(), dayFromToday(2));

    await drawer.getByLabel('Title').fill('Final proposal');
    await drawer.getByLabel('Add tag').click();
    await until(async () => updates.length === 1, 'the title save');
    assert.deepEqual(updates[0], { id: task.id, input: { title: 'Final proposal' } });

    await drawer.getByLabel('Add tag').fill('klien');
    await drawer.getByLabel('Add tag').press('Enter');
    await until(async () => updates.length === 2, 'the tag save');
    assert.deepEqual(updates[1].input, { tags: ['lama', 'klien'] });

    await drawer.locator('input[type="date"]').fill('');
    await until(async () => updates.length === 3, 'the due date save');
    assert.deepEqual(updates[2].input, { dueDate: null });

    await drawer.getByRole('button', { name: 'P2' }).click();
    await until(async () => updates.length === 4, 'the priority save');
    assert.deepEqual(updates[3].input, { priority: 2 });

    await drawer.locator('label', { hasText: 'Description' }).locator('textarea').pressSequentially('Angka Q3');
    await page.waitForTimeout(300);
    assert.equal(updates.length, 4, 'the description waits 600 ms after the last keystroke');
    await until(async () => updates.length === 5, 'the description save');
    assert.deepEqual(updates[4].input, { description: 'Angka Q3' });

    await drawer.getByLabel('Add subtask').fill('Cek anggaran');
    await drawer.getByRole('button', { name: 'Add', exact: true }).click();
    await drawer.locator('.tasks-subtasks li', { hasText: 'Cek anggaran' }).waitFor();

    const stored = await invokeAsMain('tasks_get_detail', { id: task.id });
    assert.deepEqual(
      [stored.title, stored.dueDate, stored.priority, stored.description, stored.tags],
      ['Final proposal', null, 2, 'Angka Q3', ['lama', 'klien']],
    );
    await screenshot(page, 'tasks-drawer.png');

    await drawer.getByRole('button', { name: 'Delete' }).click();
    await waitForToast(page, 'Task deleted');
    await page.locator('.tasks-drawer.open').waitFor({ state: 'detached' });
    await until(async () => (await card(page, 'Final proposal').count()) === 0, 'the reloaded list');
    await page.close();
  });
});

describe('routing from other windows', () => {
  it('switches to the tasks page on "tasks:open-main" and opens the drawer on "tasks:open-detail"', async () => {
    const task = await invokeAsMain('tasks_create', { input: { title: 'Dari menu' } });
    const page = await browser.context.newPage();
    await page.goto(mainUrl);
    await page.locator('.main-content [data-page="snippets"]').waitFor();
    const emit = (event, payload) => page.evaluate(callCommand, ['plugin:event|emit', { event, payload }]);

    // The tasks page is not mounted yet when the request arrives.
    assert.equal((await emit('tasks:open-detail', task.id)).status, 200);
    await page.locator('.tasks-drawer.open').waitFor();
    assert.equal(await page.locator('.tasks-drawer').getByLabel('Title').inputValue(), 'Dari menu');
    await page.locator('.tasks-drawer-close').click();
    await page.locator('.tasks-drawer.open').waitFor({ state: 'detached' });

    await page.locator('.nav-item', { hasText: 'Snippets' }).first().click();
    await page.locator('.main-content [data-page="snippets"]').waitFor();
    assert.equal((await emit('tasks:open-main', null)).status, 200);
    await page.locator('.main-content [data-page="tasks"]').waitFor();
    assert.equal(await page.locator('.tasks-drawer.open').count(), 0);
    await page.close();
  });
});

describe('projects', () => {
  it('creates, edits, searches, sorts, archives and unarchives projects with their progress', async () => {
    const page = await openTasks('projects');
    await page.getByRole('button', { name: '+ New Project' }).click();
    await page.locator('.tasks-project-form').getByLabel('Project Name *').fill('Rumah');
    await page.locator('.tasks-project-form').getByRole('button', { name: '🏠' }).click();
    await page.locator('.tasks-project-form').getByRole('button', { name: 'Create Project' }).click();
    await waitForToast(page, 'Project created');
    const rumah = page.locator('.tasks-project-card', { hasText: 'Rumah' });
    await rumah.waitFor();

    const projects = await invokeAsMain('tasks_get_projects');
    const rumahId = projects.find((project) => project.name === 'Rumah').id;
    const kantor = await invokeAsMain('tasks_create_project', { input: { name: 'Aplikasi' } });
    const done = await invokeAsMain('tasks_create', { input: { title: 'Cat pagar', projectId: rumahId } });
    await invokeAsMain('tasks_create', { input: { title: 'Ganti lampu', projectId: rumahId } });
    await invokeAsMain('tasks_create', { input: { title: 'Bersihkan talang', projectId: rumahId } });
    await invokeAsMain('tasks_complete', { id: done.id });
    await page.locator('.tasks-tab[data-tab="projects"]').click();
    await until(async () => (await rumah.locator('.tasks-project-percent').textContent()) === '33%', 'the progress');
    assert.equal(await rumah.locator('.tasks-project-active').textContent(), '2 active tasks');

    const names = () => page.locator('.tasks-project-name').allTextContents();
    assert.deepEqual(await names(), ['Aplikasi', 'Rumah']);
    await page.getByLabel('Project order').selectOption({ label: 'Sort by Tasks' });
    assert.deepEqual(await names(), ['Rumah', 'Aplikasi']);
    await page.getByLabel('Search projects').fill('APLI');
    assert.deepEqual(await names(), ['Aplikasi']);
    await page.getByLabel('Search projects').fill('zzz');
    assert.equal(await page.locator('.tasks-empty-hint').textContent(), 'Try adjusting your search or filters');
    await page.getByLabel('Search projects').fill('');
    await screenshot(page, 'tasks-projects.png');

    await rumah.hover();
    await rumah.getByTitle('Edit project').click();
    await page.locator('.tasks-project-form').getByLabel('Description').fill('Pekerjaan rumah');
    await page.locator('.tasks-project-form').getByRole('button', { name: 'Save Changes' }).click();
    await waitForToast(page, 'Project updated');
    await until(async () => (await rumah.locator('.tasks-project-description').count()) === 1, 'the description');

    const aplikasi = page.locator('.tasks-project-card', { hasText: 'Aplikasi' });
    await aplikasi.hover();
    await aplikasi.getByRole('button', { name: 'Archive' }).click();
    await waitForToast(page, 'Project archived');
    await aplikasi.waitFor({ state: 'detached' });
    await page.getByLabel('Project state').selectOption({ label: 'Archived' });
    await aplikasi.hover();
    await aplikasi.getByRole('button', { name: 'Unarchive' }).click();
    await aplikasi.waitFor({ state: 'detached' });
    const stored = await invokeAsMain('tasks_get_projects');
    assert.equal(stored.find((project) => project.id === kantor.id).isArchived, false);

    await page.getByLabel('Project state').selectOption({ label: 'Active Projects' });
    await rumah.click();
    await until(async () => (await cardTitles(page)).length === 2, 'the project list');
    assert.equal(await page.locator('.tasks-heading').textContent(), 'Rumah 2 Tasks');
    await page.getByRole('button', { name: '← Back to Projects' }).click();
    await rumah.waitFor();
    for (const project of await invokeAsMain('tasks_get_projects')) {
      await invokeAsMain('tasks_archive_project', { id: project.id });
    }
    await page.close();
  });
});

describe('the Todoist tab', () => {
  it('saves and tests the token, reverts a refused switch, imports and disconnects', async () => {
    await resetTodoist();
    const page = await openTasks('sync');
    await page.locator('.tasks-todoist-state', { hasText: 'Not configured' }).waitFor();
    const field = page.getByLabel('Todoist API Token');
    assert.equal(await field.getAttribute('placeholder'), 'Paste your Todoist API token here…');

    await field.fill('  e2e-todoist-token-1234  ');
    await page.getByRole('button', { name: 'Save Token' }).click();
    await waitForToast(page, 'Token saved successfully');
    assert.equal(await field.inputValue(), '');
    await until(
      async () => (await field.getAttribute('placeholder')) === 'Token saved — enter new token to replace…',
      'the saved-token placeholder',
    );

    await scriptTodoistReply('GET', '/projects', { body: { results: [] } });
    await page.getByRole('button', { name: 'Test Connection' }).click();
    await waitForToast(page, 'Connected to Todoist successfully!');

    // A switch the program refuses goes back.
    const onComplete = page.getByRole('switch').first();
    assert.equal(await onComplete.isChecked(), false);
    await page.route('**/ipc/todoist_set_sync_prefs', (route) =>
      route.fulfill({ status: 500, contentType: 'application/json', body: JSON.stringify('Database not initialized') }),
    );
    await onComplete.click();
    await waitForToast(page, 'Database not initialized');
    assert.equal(await onComplete.isChecked(), false);
    await page.unroute('**/ipc/todoist_set_sync_prefs');
    await onComplete.click();
    await until(async () => (await invokeAsMain('todoist_get_sync_status')).autoSyncOnComplete, 'the stored switch');
    await onComplete.click();

    const items = Array.from({ length: 25 }, (_, index) => ({
      id: `td-${index + 1}`,
      content: `Impor ${pad(index + 1)}`,
      priority: 1,
      labels: [],
    }));
    await scriptTodoistReply('POST', '/sync', { body: { sync_token: 'c1', full_sync: true, items } });
    // The import may end before a wait begun after the click first looks: the wait begins before it.
    const importing = page.locator('.tasks-sync-progress').waitFor();
    await page.getByRole('button', { name: 'Sync Now' }).click();
    await importing;
    await screenshot(page, 'tasks-todoist-importing.png');
    await waitForToast(page, 'Sync complete. 25 task(s) imported from Todoist.');
    await page.locator('.tasks-sync-progress').waitFor({ state: 'detached' });
    await page.locator('.tasks-todoist-last').waitFor();
    await screenshot(page, 'tasks-todoist.png');

    await page.locator('.tasks-tab[data-tab="inbox"]').click();
    await until(async () => (await page.locator('.task-sync-mark').count()) === 25, 'the synced marks');
    assert.equal(await page.locator('.task-sync-mark').first().getAttribute('title'), 'Synced with Todoist');
    await screenshot(page, 'tasks-inbox-synced.png');

    // A failed test shows the token as disconnected, which offers to drop it.
    await page.locator('.tasks-tab[data-tab="sync"]').click();
    await page.locator('.tasks-todoist-state', { hasText: /^Connected$/ }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Disconnect' }).count(), 0);
    await scriptTodoistReply('GET', '/projects', { status: 401, body: 'Forbidden' });
    await page.getByRole('button', { name: 'Test Connection' }).click();
    await waitForToast(page, 'Unauthorized: API token is invalid or missing.');
    await page.locator('.tasks-todoist-state', { hasText: 'Disconnected' }).waitFor();
    await screenshot(page, 'tasks-todoist-disconnected.png');
    await page.getByRole('button', { name: 'Disconnect' }).click();
    await page.locator('.tasks-todoist-state', { hasText: 'Not configured' }).waitFor();
    assert.equal((await invokeAsMain('todoist_get_sync_status')).hasToken, false);
    await page.close();
  });
});
