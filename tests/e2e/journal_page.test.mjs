// End-to-end checks of the journal page against the real program: written journals (seeded through
// the test control into the activity database) as cards, search and the date prefix filter, an
// entry rendered as markdown with its usage events, copy, edit and save, delete only after OK, the
// language and tone pickers, a claim correction, and "Generate now" against the fake model: the
// button waits for the run, the new journal appears, a failing model shows the event's error. The
// activity key must start from nothing, so the file runs its own program on a fresh data folder.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot } from './browser.mjs';
import { delayReplies, failGenerate, fakeModelUrl, requests, reset, scriptGenerate } from './fake_model.mjs';
import { callCommand, recordToasts } from './in-page.mjs';
import { startOwnProgram } from './own_program.mjs';
import { until } from './polling.mjs';

let program;
let browser;

before(async () => {
  program = await startOwnProgram('journal');
  browser = await launchBrowser();
});

after(async () => {
  await reset();
  await browser?.close();
  await program?.stop();
});

const screenshot = (page, name) => saveScreenshot(page, name, { fullPage: true });

const command = (page, name, args = {}) => page.evaluate(callCommand, [name, args]);
const journalPage = (page) => page.locator('[data-view="JournalPage"]');
const cards = (page) => journalPage(page).locator('.activity-journal-card');
const cardTitles = (page) => cards(page).locator('.activity-journal-title').allTextContents();
const dialog = (page) => page.locator('.activity-journal-dialog');
const sourceId = (id) => `journal:${createHash('sha256').update(id).digest('hex')}`;

const JOURNALS = [
  {
    id: 'manual_1764547200',
    date: '2026-12-01',
    title: 'Deep work on the parser',
    emoji: '🧠',
    text: '# Morning\n\nFinished the **parser** rewrite.\n\n- tests green\n- notes written',
    createdAt: '2026-12-01T17:05:00+07:00',
  },
  {
    id: 'manual_1764633600',
    date: '2026-12-02',
    title: 'Meetings all afternoon',
    emoji: '📅',
    text: 'Mostly calls; little *focus* time.',
    createdAt: '2026-12-02T18:30:00+00:00',
  },
  {
    id: 'manual_1762041600',
    date: '2026-11-02',
    title: null,
    emoji: null,
    text: 'A quiet November day.',
    createdAt: '2026-11-02T09:15:00+00:00',
  },
  // A generation still running is never listed.
  { id: 'manual_1764720000', date: '2026-12-03', title: 'Pending', emoji: '⏳', text: 'pending', createdAt: '2026-12-03T10:00:00+00:00' },
];

async function openJournal() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.addInitScript(recordToasts);
  await page.goto(program.mainUrl);
  await page.locator('.nav-item', { hasText: 'Journal' }).click();
  await journalPage(page).waitFor();
  return page;
}

async function expectTitles(page, titles) {
  await until(async () => JSON.stringify(await cardTitles(page)) === JSON.stringify(titles), `cards ${titles.join(', ')}`);
}

describe('journal page', () => {
  it('lists, filters, opens, copies, edits and deletes journals', async () => {
    let page = await openJournal();
    // The activity database needs its key, which consent to tracking creates.
    const enabled = await command(page, 'enable_activity_runtime', { consentGranted: true });
    assert.equal(enabled.status, 200, JSON.stringify(enabled.answer));
    await command(page, 'disable_activity_runtime');
    await program.control('seed-activity', { journals: JOURNALS });
    await page.close();

    page = await openJournal();
    await expectTitles(page, ['Meetings all afternoon', 'Deep work on the parser', 'Journal 2026-11-02']);
    const first = cards(page).filter({ hasText: 'Deep work on the parser' });
    assert.equal(await first.locator('.activity-journal-emoji').textContent(), '🧠');
    assert.equal(await first.locator('.activity-journal-date').textContent(), '2026-12-01');
    // The time of day in the offset the journal was written with.
    assert.equal(await first.locator('.activity-journal-time').textContent(), '17:05');
    assert.equal(await cards(page).filter({ hasText: 'Journal 2026-11-02' }).locator('.activity-journal-emoji').textContent(), '📓');
    await screenshot(page, 'journal-cards.png');

    const search = journalPage(page).getByLabel('Search journals');
    await search.fill('FOCUS');
    await expectTitles(page, ['Meetings all afternoon']);
    await search.fill('nothing like this');
    await journalPage(page).getByText('No journal entries yet.').waitFor();
    await search.fill('');
    const dateFilter = journalPage(page).getByLabel('Date filter');
    await dateFilter.fill('2026-11');
    await expectTitles(page, ['Journal 2026-11-02']);
    await dateFilter.fill('2026-12-0');
    await expectTitles(page, ['Meetings all afternoon', 'Deep work on the parser']);
    await dateFilter.fill('');
    await expectTitles(page, ['Meetings all afternoon', 'Deep work on the parser', 'Journal 2026-11-02']);

    const opened = page.waitForRequest((request) => request.url().endsWith('/ipc/record_ui_analytics_event'));
    await first.click();
    const openedEvent = JSON.parse((await opened).postData()).event;
    assert.deepEqual(
      [openedEvent.feature, openedEvent.action, openedEvent.surface, openedEvent.character_count, openedEvent.source_id],
      ['journal', 'journal_opened', 'journal', Array.from(JOURNALS[0].text).length, sourceId(JOURNALS[0].id)],
    );
    // Rendered as markdown: a heading, bold text and a list, not the raw marks.
    await dialog(page).locator('h1', { hasText: 'Morning' }).waitFor();
    await dialog(page).locator('strong', { hasText: 'parser' }).waitFor();
    assert.equal(await dialog(page).locator('li').count(), 2);
    assert.equal(await dialog(page).getByText('**parser**').count(), 0);
    await screenshot(page, 'journal-entry.png');

    const copied = page.waitForRequest((request) => request.url().endsWith('/ipc/record_ui_analytics_event'));
    await dialog(page).getByRole('button', { name: 'Copy' }).click();
    const copiedEvent = JSON.parse((await copied).postData()).event;
    assert.equal(copiedEvent.action, 'journal_copied');
    assert.equal(copiedEvent.source_id, sourceId(JOURNALS[0].id));
    assert.equal((await program.control('clipboard')).text, JOURNALS[0].text);

    await dialog(page).getByRole('button', { name: 'Edit' }).click();
    const editor = dialog(page).getByLabel('Journal text');
    assert.equal(await editor.inputValue(), JOURNALS[0].text);
    await editor.fill('## Edited\n\nA calmer _afternoon_.');
    await screenshot(page, 'journal-editing.png');
    await dialog(page).getByRole('button', { name: 'Save' }).click();
    await dialog(page).locator('h2', { hasText: 'Edited' }).waitFor();
    const stored = await command(page, 'get_journal_entries', { search: 'calmer' });
    assert.deepEqual(stored.answer.map((entry) => [entry.id, entry.rawText]), [[JOURNALS[0].id, '## Edited\n\nA calmer _afternoon_.']]);

    // A wrong claim and its correction are kept for the next journals.
    await dialog(page).getByRole('button', { name: 'Correct a claim' }).click();
    await dialog(page).getByLabel('Wrong claim').fill('I met Ana');
    await dialog(page).getByLabel('Correction').fill('I emailed Ana');
    await screenshot(page, 'journal-correcting.png');
    await dialog(page).getByRole('button', { name: 'Submit correction' }).click();
    await dialog(page).getByLabel('Wrong claim').waitFor({ state: 'detached' });
    await until(
      async () => (await page.evaluate(() => window.__toasts)).some((toast) => toast.includes('Correction saved')),
      'the saved toast',
    );

    // Cancel keeps the journal; OK removes it from the page and the program.
    await program.control('queue-dialog-answer', { kind: 'message', answer: 'cancel' });
    await dialog(page).getByRole('button', { name: 'Delete' }).click();
    await until(async () => (await command(page, 'get_journal_entries')).answer.length === 3, 'the journal to stay');
    await dialog(page).waitFor();
    await program.control('queue-dialog-answer', { kind: 'message', answer: 'ok' });
    await dialog(page).getByRole('button', { name: 'Delete' }).click();
    await dialog(page).waitFor({ state: 'detached' });
    await expectTitles(page, ['Meetings all afternoon', 'Journal 2026-11-02']);
    const left = await command(page, 'get_journal_entries');
    assert.deepEqual(left.answer.map((entry) => entry.id), [JOURNALS[1].id, JOURNALS[2].id]);
    await page.close();
  });

  it('stores the picked language and tone', async () => {
    const page = await openJournal();
    const pickers = journalPage(page).locator('select');
    assert.equal(await pickers.nth(0).inputValue(), 'English');
    assert.equal(await pickers.nth(1).inputValue(), 'Casual');
    await pickers.nth(0).selectOption('Indonesian');
    await pickers.nth(1).selectOption('Formal');
    await until(
      async () => (await command(page, 'get_preference', { key: 'journal_tone' })).answer === 'Formal',
      'the tone to be stored',
    );
    assert.equal((await command(page, 'get_preference', { key: 'journal_language' })).answer, 'Indonesian');
    await page.close();

    const reopened = await openJournal();
    const stored = reopened.locator('[data-view="JournalPage"] select');
    // The page reads the two preferences apart: either may show first.
    await until(
      async () => (await stored.nth(0).inputValue()) === 'Indonesian' && (await stored.nth(1).inputValue()) === 'Formal',
      async () => `the language and tone to be read back (${await stored.nth(0).inputValue()}, ${await stored.nth(1).inputValue()})`,
    );
    await reopened.close();
  });

  it('generates today\'s journal with the button held while it runs, and shows a failing model\'s error', async () => {
    const page = await openJournal();
    await command(page, 'set_preference', { key: 'ollama_url', value: fakeModelUrl });
    await reset();
    await scriptGenerate('🌿 A Calm Day');
    await delayReplies('/api/generate', 700);
    const generate = journalPage(page).getByRole('button', { name: 'Generate now' });
    await generate.click();
    await until(async () => await generate.isDisabled(), 'the button to wait for the run');
    assert.equal((await command(page, 'is_journal_generating')).answer, true);
    await screenshot(page, 'journal-generating.png');
    await cards(page).filter({ hasText: '🌿 A Calm Day' }).waitFor();
    await until(async () => !(await generate.isDisabled()), 'the button to be free again');
    assert.equal((await command(page, 'is_journal_generating')).answer, false);
    const generated = cards(page).filter({ hasText: '🌿 A Calm Day' });
    assert.equal(await generated.locator('.activity-journal-emoji').textContent(), '🌿');
    // The correction made earlier reached the journal prompt.
    const prompts = (await requests('/api/generate')).map((request) => request.json.prompt);
    const journalPrompt = prompts.find((prompt) => prompt.includes("Today's events:"));
    assert.ok(journalPrompt.includes("- Mistake: 'I met Ana'. Correction: 'I emailed Ana'."), journalPrompt);
    await screenshot(page, 'journal-generated.png');

    await delayReplies('/api/generate', 0);
    await failGenerate(500, 'model is on fire');
    await generate.click();
    const error = journalPage(page).locator('.activity-journal-generation-error');
    await error.getByText(/^Ollama error: .*model is on fire/).waitFor();
    assert.equal(await generate.isDisabled(), false);
    await screenshot(page, 'journal-generate-error.png');
    await page.close();
  });
});
