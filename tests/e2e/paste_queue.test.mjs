// End-to-end check of the paste queue as a page drives it: two copies captured by the history,
// queued, then pasted one per request into the simulated notepad in front.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { callCommand, receivedEvents, recordEvents } from './in-page.mjs';
import { control, mainUrl } from './program.mjs';
import { until } from './polling.mjs';
import { appText, putAway, windowState } from './windows.mjs';

let browser;
let page;
before(async () => {
  browser = await launchBrowser();
  page = await browser.context.newPage();
  await page.goto(mainUrl);
  await page.locator('[data-view="App"]').waitFor();
});
after(async () => {
  await browser?.close();
});

async function call(command, args = {}) {
  const { status, answer } = await page.evaluate(callCommand, [command, args]);
  return { status, answer };
}

async function answerOf(command, args = {}) {
  const { status, answer } = await call(command, args);
  assert.equal(status, 200, `${command}: ${JSON.stringify(answer)}`);
  return answer;
}

// Another program copies `text`; resolves with the entry the history made of it.
async function copyAndCapture(text) {
  await control('set-clipboard', { text });
  let entry;
  await until(async () => {
    const entries = await answerOf('get_clipboard_history', { limit: 50, offset: 0, includeImages: false });
    entry = entries.find((candidate) => candidate.content === text);
    return entry !== undefined;
  }, `"${text}" is in the history`);
  return entry;
}

describe('paste queue', () => {
  it('pastes the queued entries in order, counts each use and tells the pages once it is done', async () => {
    await putAway('main');
    // A press on a menu already shown would hide it.
    await putAway('magic-menu');
    await control('create-app', { exe: 'notepad.exe' });
    // The queue pastes into the window a menu of the program was last summoned over: this notepad.
    assert.deepEqual(await control('press-shortcut', { shortcut: 'Ctrl+[' }), { delivered: true });
    await until(async () => (await windowState('magic-menu'))?.focused, 'the magic menu has the focus');
    await putAway('magic-menu');
    const first = await copyAndCapture('queued one, ');
    const second = await copyAndCapture('queued two');
    const [, entriesBefore] = await answerOf('get_clipboard_signal');
    await page.evaluate(recordEvents);

    assert.equal(await answerOf('set_paste_queue', { itemIds: [first.id, second.id] }), null);
    assert.deepEqual(await answerOf('get_paste_queue'), [first.id, second.id]);
    // The chord goes out after a step answers: the next press comes once it has been pasted.
    assert.equal(await answerOf('paste_next_in_queue'), false);
    await until(async () => (await appText('notepad.exe')) === 'queued one, ', 'notepad shows the first text');
    assert.equal(await answerOf('paste_next_in_queue'), true);
    await until(async () => (await appText('notepad.exe')) === 'queued one, queued two', 'notepad shows both texts');

    await page.waitForFunction(() => window.__received.some((event) => event.event === 'queue-finished'));
    assert.equal((await page.evaluate(receivedEvents, ['queue-finished'])).length, 1);
    const entries = await answerOf('get_clipboard_history', { limit: 50, offset: 0, includeImages: false });
    const useOf = (id) => entries.find((entry) => entry.id === id).use_count;
    assert.equal(useOf(first.id), first.use_count + 1);
    assert.equal(useOf(second.id), second.use_count + 1);
    // The queue's own clipboard writes made no entry.
    await new Promise((resolve) => setTimeout(resolve, 400));
    const [, entriesAfter] = await answerOf('get_clipboard_signal');
    assert.equal(entriesAfter, entriesBefore);
  });

  it('answers a deleted entry as not found and drops it from the queue', async () => {
    const kept = await copyAndCapture('kept entry');
    const gone = await copyAndCapture('deleted entry');
    assert.equal(await answerOf('delete_clipboard_entry', { id: gone.id }), null);

    await answerOf('set_paste_queue', { itemIds: [gone.id, kept.id] });
    const { status, answer } = await call('paste_next_in_queue');
    assert.notEqual(status, 200);
    assert.equal(answer, 'Clipboard entry not found');
    assert.deepEqual(await answerOf('get_paste_queue'), [kept.id]);
    assert.equal(await answerOf('clear_paste_queue'), null);
    assert.deepEqual(await answerOf('get_paste_queue'), []);
  });
});
