// The program under test reaches the fake Todoist that tests/e2e/run.sh started: a task the main
// window creates is pushed there, and completing it closes the Todoist task the push linked.
import assert from 'node:assert/strict';
import { after, describe, it } from 'node:test';
import { resetTodoist, scriptTodoistReply, todoistRequests } from './fake_todoist.mjs';
import { until } from './polling.mjs';
import { invokeAsMain } from './program.mjs';

const switches = ['todoist_auto_push_new', 'todoist_auto_sync_on_complete'];

function setPreference(key, value) {
  return invokeAsMain('set_preference', { key, value });
}

describe('Todoist follow-ups', () => {
  after(async () => {
    for (const key of switches) await setPreference(key, 'false');
    await setPreference('todoist_api_token', '');
    await resetTodoist();
  });

  it('pushes a new task with the saved token and closes it on completion', async () => {
    await resetTodoist();
    await setPreference('todoist_api_token', 'e2e-token-5');
    for (const key of switches) await setPreference(key, 'true');
    await scriptTodoistReply('POST', '/tasks', {
      body: { id: 'td-e2e-1', content: 'Kirim laporan', priority: 4 },
    });

    const task = await invokeAsMain('tasks_create', { input: { title: 'Kirim laporan', priority: 1 } });
    await until(async () => (await todoistRequests()).length === 1, 'the push reached the fake Todoist');
    const [push] = await todoistRequests();
    assert.equal(`${push.method} ${push.path}`, 'POST /api/v1/tasks');
    assert.equal(push.headers.authorization, 'Bearer e2e-token-5');
    // The program's priority 1 (highest) is Todoist's 4.
    assert.deepEqual(push.json, { content: 'Kirim laporan', priority: 4 });

    // The link is stored once the reply has been read, a moment after the fake recorded the push;
    // completing again (which earns nothing) follows up all the same.
    const first = await invokeAsMain('tasks_complete', { id: task.id });
    assert.deepEqual(first, { xpEarned: 10, wasAntiCheated: true, wasOverdue: false, pomodoroBonusXp: 0 });
    const closes = async () => (await todoistRequests()).filter((request) => request.path !== '/api/v1/tasks');
    await until(async () => {
      if ((await closes()).length > 0) return true;
      await invokeAsMain('tasks_complete', { id: task.id });
      return false;
    }, 'the close reached the fake Todoist');
    const [close] = await closes();
    assert.equal(`${close.method} ${close.path}`, 'POST /api/v1/tasks/td-e2e-1/close');
    assert.equal(close.headers.authorization, 'Bearer e2e-token-5');
  });
});
