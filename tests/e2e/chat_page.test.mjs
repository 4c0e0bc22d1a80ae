// End-to-end checks of the "🤖 AI Chat" page in the main window against the fake model server:
// a turn rendered with its table, code and formulas, the stored turns after a reload, Escape
// while the model hangs, clearing, the offline line, the router's answers to bad input, and how
// long a long formula-heavy answer takes to draw.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot as screenshot } from './browser.mjs';
import { callCommand, recordToasts } from './in-page.mjs';
import { delayReplies, reset, resetAndForgetModels, scriptGenerate, setModels } from './fake_model.mjs';
import { until } from './polling.mjs';
import { mainUrl } from './program.mjs';
import { pageCommand as command } from './library.mjs';

const RICH_REPLY = [
  '| Tag | Uses |',
  '|---|---|',
  '| work | 12 |',
  '',
  '```js',
  'console.log("hi");',
  '```',
  '',
  'Energy: $E=mc^2$',
  '',
  '$$\\int_0^1 x\\,dx = \\frac{1}{2}$$',
].join('\n');

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await resetAndForgetModels();
  await browser?.close();
});
afterEach(() => reset());

async function showChat(page) {
  await page.locator('.nav-item', { hasText: 'AI Chat' }).click();
  await page.locator('.main-content [data-page="chat"]').waitFor();
}

// The main window on the chat page with an empty history.
async function openChat() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 800 });
  await page.addInitScript(recordToasts);
  await page.goto(mainUrl);
  await page.locator('[data-view]').first().waitFor();
  await command(page, 'clear_chat_history_cmd');
  await showChat(page);
  return page;
}

const input = (page) => page.locator('#chat-message-input');
const toasts = (page) => page.evaluate(() => window.__toasts);

// The fake lists one chat model, and the program's model cache holds it.
async function offerModel(page) {
  await setModels(['llama3.2']);
  await command(page, 'ollama_refresh_models');
}

async function ask(page, text) {
  await input(page).fill(text);
  await input(page).press('Enter');
}

describe('chat page', () => {
  it('answers with a table, a code block and formulas, and shows the turns again after a reload', async () => {
    await scriptGenerate(RICH_REPLY);
    const page = await openChat();
    await offerModel(page);
    // Long enough for the pending line to be seen before the answer replaces it.
    await delayReplies('/api/chat', 1_500);
    await ask(page, 'Which tags do I use?');
    await page.getByText('Thinking...').waitFor();
    await page.locator('.chat-md-table').waitFor();
    assert.deepEqual(await page.locator('.chat-md-table td').allTextContents(), ['work', '12']);
    assert.equal((await page.locator('.chat-code-block').textContent()).trimEnd(), 'console.log("hi");');
    await page.locator('.chat-message-assistant .katex').nth(1).waitFor();
    assert.equal(await page.locator('.chat-message-assistant .math-display .katex-display').count(), 1);
    assert.match(await page.locator('.chat-message-assistant .katex-mathml').first().textContent(), /E=mc/);
    await screenshot(page, 'chat-page-answer.png');

    await page.reload();
    await showChat(page);
    await page.locator('.chat-md-table').waitFor();
    assert.deepEqual(await page.locator('.chat-message-user').allTextContents(), ['Which tags do I use?']);
    await page.close();
  });

  it('on Escape while the model hangs restores the question and says the generation was cancelled', async () => {
    await delayReplies('/api/chat', 20_000);
    const page = await openChat();
    await offerModel(page);
    await ask(page, 'Summarize my week');
    await page.getByText('Thinking...').waitFor();
    await page.keyboard.press('Escape');
    await until(async () => (await input(page).inputValue()) === 'Summarize my week', 'the question is back in the input');
    assert.equal(await page.locator('.chat-message-user').count(), 0);
    await until(async () => (await toasts(page)).includes('AI generation cancelled'), 'the cancel toast shows');
    await screenshot(page, 'chat-page-cancelled.png');
    await page.close();
  });

  it('clears the conversation', async () => {
    await scriptGenerate('Noted.');
    const page = await openChat();
    await offerModel(page);
    await ask(page, 'Remember this');
    await page.getByText('Noted.').waitFor();
    await page.getByText('🗑 Clear Chat').click();
    await page.getByText('Start a conversation').waitFor();
    await until(async () => (await toasts(page)).includes('Chat cleared'), 'the clear toast shows');
    assert.deepEqual(await command(page, 'get_chat_history_cmd'), []);
    await page.close();
  });

  it('refuses a turn without its message or request id and stores nothing', async () => {
    const page = await openChat();
    for (const [args, key] of [
      [{ requestId: 'e2e-missing-message' }, 'message'],
      [{ message: 'hello' }, 'requestId'],
    ]) {
      const { status, answer } = await page.evaluate(callCommand, ['chat_with_ai', args]);
      assert.notEqual(status, 200);
      assert.equal(answer, `invalid args \`${key}\` for command \`chat_with_ai\`: command chat_with_ai missing required key ${key}`);
    }
    assert.deepEqual(await command(page, 'get_chat_history_cmd'), []);
    await page.close();
  });

  it('while the model server is offline says so and disables the input', async () => {
    const page = await openChat();
    const url = await command(page, 'get_preference', { key: 'ollama_url' });
    await command(page, 'set_preference', { key: 'ollama_url', value: 'http://127.0.0.1:9' });
    try {
      await page.reload();
      await showChat(page);
      await page.getByText('⚠️ Ollama is offline. Please start Ollama to use the AI chat.').waitFor();
      assert.equal(await input(page).isDisabled(), true);
      await screenshot(page, 'chat-page-offline.png');
    } finally {
      await command(page, 'set_preference', { key: 'ollama_url', value: url });
      await page.close();
    }
  });
});

// A 4 KB answer: three tables, a code block, eight inline and two display formulas.
function longAnswer() {
  const table = (title) =>
    [`### ${title}`, '| Item | Count | Share |', '|---|---|---|']
      .concat(Array.from({ length: 16 }, (_, row) => `| item number ${row} | ${row * 7} | ${row * 3}% |`))
      .join('\n');
  const formulas = [
    '$a^2+b^2=c^2$', '$e^{i\\pi}+1=0$', '$\\sum_{k=1}^{n} k = \\frac{n(n+1)}{2}$', '$\\sqrt{2}\\approx 1.414$',
    '$f(x)=\\frac{1}{1+e^{-x}}$', '$\\lim_{x\\to 0}\\frac{\\sin x}{x}=1$', '$\\nabla \\cdot E = \\rho/\\epsilon_0$', '$x_{1,2}=\\frac{-b\\pm\\sqrt{b^2-4ac}}{2a}$',
  ];
  const prose = 'This paragraph explains the figures above in plain words so that the answer reads like a real one. ';
  const parts = [
    table('Snippets'),
    prose.repeat(6),
    formulas.map((formula) => `- ${formula}`).join('\n'),
    table('Clipboard'),
    '$$\\int_0^\\infty e^{-x^2}\\,dx = \\frac{\\sqrt{\\pi}}{2}$$',
    '```python\nfor index in range(10):\n    print(index * index)\n```',
    table('Tasks'),
    '$$\\begin{pmatrix} 1 & 2 \\\\ 3 & 4 \\end{pmatrix}$$',
    prose.repeat(15),
  ];
  return parts.join('\n\n');
}

describe('chat page drawing', () => {
  it('draws a 4 KB answer with tables and ten formulas (time reported, not asserted)', async () => {
    const answer = longAnswer();
    assert.ok(answer.length >= 4000 && answer.length < 4600, `answer length ${answer.length}`);
    const page = await openChat();
    // The answer is handed to the page directly: what is measured is the page's drawing.
    let replies = 0;
    await page.route('**/ipc/chat_with_ai', (route) => {
      replies += 1;
      return route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(replies === 1 ? '$x$' : answer) });
    });
    // The first formula of the window fetches the math library; the measured answer comes second.
    await ask(page, 'warm up');
    await page.locator('.chat-message-assistant .katex').first().waitFor();
    await page.evaluate(() => {
      let waiting = false;
      window.__drawn = new Promise((resolve) => {
        const observer = new MutationObserver(() => {
          const thinking = document.querySelector('.chat-thinking') !== null;
          if (thinking) waiting = true;
          else if (waiting && window.__replyAt === undefined) window.__replyAt = performance.now();
          const last = [...document.querySelectorAll('.chat-message-assistant')].at(-1);
          if (last && last.querySelectorAll('.katex').length >= 10 && last.querySelectorAll('.chat-md-table').length === 3) {
            observer.disconnect();
            resolve(performance.now());
          }
        });
        observer.observe(document.body, { childList: true, subtree: true });
      });
    });
    const sentAt = await page.evaluate(() => performance.now());
    await ask(page, 'show me everything');
    const drawnAt = await page.evaluate(() => window.__drawn);
    const replyAt = await page.evaluate(() => window.__replyAt);
    console.log(
      `chat page: 4 KB answer (${answer.length} characters, 3 tables, 10 formulas) drawn ${(drawnAt - replyAt).toFixed(1)} ms ` +
        `after it arrived (${(drawnAt - sentAt).toFixed(1)} ms after Enter)`,
    );
    await screenshot(page, 'chat-page-long-answer.png');
    await page.close();
  });
});
