// End-to-end checks of the companion pages: the AI Companion page's switch with the floating icon
// it opens at the right edge of the screen and its session history (export, delete), the action
// card of a companion answer, and the sidebar handing a prompt found by its keyword, or a recent
// session, to the companion chat window.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot as screenshot } from './browser.mjs';
import { callCommand, receivedEvents, recordEvents, recordToasts } from './in-page.mjs';
import { reset, resetAndForgetModels, scriptGenerate, setModels } from './fake_model.mjs';
import { control, mainUrl, windowAddress } from './program.mjs';
import { until } from './polling.mjs';
import { windowState } from './windows.mjs';
import { pageCommand as command } from './library.mjs';

const ENABLED = 'AI Companion activated! Floating icon is now visible on the right edge of your screen.';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await resetAndForgetModels();
  await browser?.close();
});

async function openMain() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 820 });
  await page.addInitScript(recordToasts);
  await page.goto(mainUrl);
  return page;
}

async function openCompanionPage(page) {
  await page.locator('.nav-item', { hasText: 'AI Companion' }).click();
  await page.getByRole('heading', { name: 'AI Companion', level: 1 }).waitFor();
}

const toasts = (page) => page.evaluate(() => window.__toasts);

// One answered companion turn through the fake model: the session then lists with a title.
async function seedSession(page, sessionId, message) {
  await setModels(['llama3.2']);
  await command(page, 'ollama_refresh_models');
  await scriptGenerate('Quarterly budget review notes');
  await command(page, 'chat_with_companion', { sessionId, message, imageData: null, requestId: `e2e-${sessionId}` });
  await reset();
}

describe('AI Companion page', () => {
  it('switching on opens an unfocused 260 x 64 floating icon at the right edge; switching off closes it', async () => {
    const page = await openMain();
    await command(page, 'set_preference', { key: 'companion_enabled', value: 'false' });
    await openCompanionPage(page);
    const toggle = page.getByRole('switch', { name: 'Enable AI Companion' });
    assert.equal(await toggle.isChecked(), false);

    await toggle.click();
    await until(async () => (await toasts(page)).includes(ENABLED), 'the companion says it is on');
    const icon = await windowState('floating-icon');
    // The simulated desktop: one 1920 x 1080 screen at scale 1.
    assert.deepEqual(
      { visible: icon.visible, focused: icon.focused, x: icon.x, y: icon.y, width: icon.width, height: icon.height },
      { visible: true, focused: false, x: 1920 - 260, y: 1080 / 2 - 32, width: 260, height: 64 },
    );
    assert.equal(await command(page, 'get_preference', { key: 'companion_enabled' }), 'true');
    await screenshot(page, 'companion-page.png');

    const iconPage = await browser.context.newPage();
    await iconPage.setViewportSize({ width: 260, height: 64 });
    await iconPage.goto(await windowAddress('floating-icon'));
    await iconPage.getByText('Open AI Vision').waitFor();
    await iconPage.locator('.floating-icon-pill').hover();
    await iconPage.waitForTimeout(300);
    await screenshot(iconPage, 'companion-floating-icon.png');
    await iconPage.close();

    await toggle.click();
    await until(async () => (await toasts(page)).includes('AI Companion deactivated.'), 'the companion says it is off');
    assert.equal(await windowState('floating-icon'), undefined);
    assert.equal(await command(page, 'get_preference', { key: 'companion_enabled' }), 'false');
    await page.close();
  });

  it('a companion window cannot be opened while the companion is off', async () => {
    const page = await openMain();
    await command(page, 'set_preference', { key: 'companion_enabled', value: 'false' });
    const { status, answer } = await page.evaluate(callCommand, ['show_companion_window', { label: 'floating-sidebar' }]);
    assert.equal(status === 200, false);
    assert.equal(answer, 'AI Companion is not enabled');
    assert.equal(await windowState('floating-sidebar'), undefined);
    await page.close();
  });
});

describe('AI Companion page history', () => {
  it('a session row exports to the chosen Markdown file and deletes only after confirming', async () => {
    const page = await openMain();
    await seedSession(page, 'e2e-export', 'Captured context:\nsheet\n\nSaved prompt (Budget):\nReview the budget');
    await openCompanionPage(page);
    await page.getByRole('button', { name: 'Refresh' }).click();
    const row = page.locator('.companion-session[data-session-id="e2e-export"]');
    await row.waitFor();
    await row.locator('.companion-session-open').click();
    await row.getByText('Prompt: Budget').waitFor();
    await row.getByText('Review the budget').waitFor();
    await row.locator('.companion-session-history').scrollIntoViewIfNeeded();
    await screenshot(page, 'companion-history.png');

    const folder = mkdtempSync(join(tmpdir(), 'tavrelo-companion-export-'));
    try {
      const target = join(folder, 'session.md');
      await control('queue-dialog-answer', { kind: 'message', answer: 'ok' });
      await control('queue-dialog-answer', { kind: 'save', answer: target });
      await row.getByRole('button', { name: 'Export to Markdown' }).click();
      await until(async () => (await toasts(page)).includes('Exported session to Markdown file.'), 'the export is reported');
      const written = readFileSync(target, 'utf8');
      assert.ok(written.startsWith('# AI Companion Session Export (e2e-export)\n\n### User\n'), written);
      assert.match(written, /### AI Assistant\n/);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }

    await control('queue-dialog-answer', { kind: 'message', answer: 'cancel' });
    await row.getByRole('button', { name: 'Delete session' }).click();
    await until(async () => (await control('dialogs')).some((dialog) => JSON.stringify(dialog).includes('delete this session')), 'the delete is asked');
    assert.equal(await row.count(), 1);
    await control('queue-dialog-answer', { kind: 'message', answer: 'ok' });
    await row.getByRole('button', { name: 'Delete session' }).click();
    await until(async () => (await toasts(page)).includes('Session deleted.'), 'the delete is reported');
    assert.equal(await row.count(), 0);
    const left = await command(page, 'get_companion_sessions_cmd');
    assert.equal(left.some((session) => session.session_id === 'e2e-export'), false);
    await page.close();
  });
});

describe('action cards in the companion chat', () => {
  it('only the first fenced JSON block becomes a card, and its snippet saves', async () => {
    const main = await openMain();
    await command(main, 'set_preference', { key: 'companion_enabled', value: 'true' });
    await setModels(['llama3.2']);
    await command(main, 'ollama_refresh_models');
    const first = { type: 'snippet', keyword: ':e2esig', name: 'E2E signature', text: 'Best regards,\nAda' };
    const second = { type: 'task', title: 'Second proposal', priority: 2 };
    await scriptGenerate(
      'Here it is:\n```json\n' + JSON.stringify(first) + '\n```\nOr:\n```json\n' + JSON.stringify(second) + '\n```',
    );

    const popup = await browser.context.newPage();
    await popup.setViewportSize({ width: 450, height: 600 });
    await popup.goto(await windowAddress('ai-chatbot'));
    const input = popup.getByPlaceholder('Ask about the captured context...');
    await input.fill('Make me a signature snippet');
    await popup.getByRole('button', { name: 'Send' }).click();
    await popup.locator('.companion-card').first().waitFor();
    assert.equal(await popup.locator('.companion-card').count(), 1);
    assert.equal(await popup.getByText('📋 Generated Snippet').count(), 1);
    await popup.locator('code', { hasText: 'Second proposal' }).waitFor();

    await popup.getByRole('button', { name: '💾 Save Snippet' }).click();
    await popup.getByRole('status').filter({ hasText: '✅ Snippet saved!' }).waitFor();
    await screenshot(popup, 'companion-card-saved.png');
    const saved = (await command(main, 'get_snippet_summaries')).find((snippet) => snippet.keyword === ':e2esig');
    assert.equal(saved?.name, 'E2E signature');
    assert.equal(saved?.snippet, 'Best regards,\nAda');
    assert.equal(saved?.ai_generated, true);

    await command(main, 'delete_snippet', { uuid: saved.uuid });
    await command(main, 'set_preference', { key: 'companion_enabled', value: 'false' });
    await command(main, 'close_companion_window', { label: 'ai-chatbot' });
    await reset();
    await popup.close();
    await main.close();
  });
});

describe('floating sidebar', () => {
  it('Enter on the seeded ":sum" keyword typed as ":SUM" hands that prompt to the companion chat', async () => {
    const main = await openMain();
    await command(main, 'set_preference', { key: 'companion_enabled', value: 'true' });
    await main.evaluate(recordEvents);

    const sidebar = await browser.context.newPage();
    await sidebar.setViewportSize({ width: 360, height: 620 });
    await sidebar.goto(await windowAddress('floating-sidebar'));
    await setModels(['llama3.2']);
    await command(main, 'ollama_refresh_models');
    await scriptGenerate('Summary of the context');
    const search = sidebar.getByPlaceholder('Search prompts or type keyword...');
    await sidebar.getByRole('button', { name: /Summarize Context/ }).waitFor();
    await screenshot(sidebar, 'companion-sidebar.png');

    await search.fill(':su');
    await search.press('Enter');
    await search.fill(':SUM');
    await search.press('Enter');
    const expected = {
      name: 'Summarize Context',
      prompt: '#{ai:prompt:Summarize the selected text or active context concisely.}',
      keyword: ':sum',
    };
    await until(
      async () => (await main.evaluate(receivedEvents, ['ai-prompt-trigger'])).length > 0,
      'the prompt reaches the other windows',
    );
    assert.deepEqual(
      (await main.evaluate(receivedEvents, ['ai-prompt-trigger'])).map((event) => event.payload),
      [expected],
    );
    const chat = await windowState('ai-chatbot');
    assert.deepEqual({ visible: chat.visible, focused: chat.focused, x: chat.x, y: chat.y, width: chat.width, height: chat.height }, {
      visible: true,
      focused: true,
      x: (1920 - 450) / 2,
      y: (1080 - 600) / 2,
      width: 450,
      height: 600,
    });
    assert.deepEqual(JSON.parse(await sidebar.evaluate(() => localStorage.getItem('tavrelo_pending_companion_prompt'))), expected);

    // The chat window's page, loading now, finds the prompt and runs it.
    const popup = await browser.context.newPage();
    await popup.setViewportSize({ width: 450, height: 600 });
    await popup.goto(await windowAddress('ai-chatbot'));
    await popup.getByText('Prompt attached for Summarize Context').waitFor();
    await popup.getByText('Summary of the context').waitFor();
    await screenshot(popup, 'companion-sidebar-prompt-run.png');
    await popup.close();
    await reset();

    await command(main, 'set_preference', { key: 'companion_enabled', value: 'false' });
    for (const label of ['floating-sidebar', 'ai-chatbot']) await command(main, 'close_companion_window', { label });
    await sidebar.close();
    await main.close();
  });

  it('a recent session resumes in the companion chat', async () => {
    const main = await openMain();
    await command(main, 'set_preference', { key: 'companion_enabled', value: 'true' });
    await seedSession(main, 'e2e-resume', 'Plan the team offsite');
    await main.evaluate(recordEvents);

    const sidebar = await browser.context.newPage();
    await sidebar.setViewportSize({ width: 360, height: 620 });
    await sidebar.goto(await windowAddress('floating-sidebar'));
    const rows = sidebar.locator('.floating-sidebar-item', { hasText: /^💬 / });
    await rows.first().waitFor();
    await screenshot(sidebar, 'companion-sidebar-sessions.png');
    // The session the previous test started may share its second; the sidebar lists in the
    // commands' order.
    const sessions = await command(main, 'get_ai_companion_sessions_cmd');
    const index = sessions.findIndex((listed) => listed.session_id === 'e2e-resume');
    assert.ok(index >= 0 && index < 5, 'the seeded session is among the recent ones');
    await rows.nth(index).click();
    await until(
      async () => (await main.evaluate(receivedEvents, ['tavrelo:resume-companion-session'])).length > 0,
      'the session reaches the other windows',
    );
    assert.deepEqual(
      (await main.evaluate(receivedEvents, ['tavrelo:resume-companion-session'])).map((event) => event.payload),
      [{ sessionId: 'e2e-resume' }],
    );
    assert.equal((await windowState('ai-chatbot'))?.focused, true);
    assert.equal(await sidebar.evaluate(() => localStorage.getItem('tavrelo_pending_companion_session_id')), 'e2e-resume');

    await command(main, 'set_preference', { key: 'companion_enabled', value: 'false' });
    for (const label of ['floating-sidebar', 'ai-chatbot']) await command(main, 'close_companion_window', { label });
    await command(main, 'clear_companion_chat_history_cmd', { sessionId: 'e2e-resume' });
    await sidebar.close();
    await main.close();
  });
});
