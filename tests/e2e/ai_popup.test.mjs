// End-to-end checks of the AI pop-up ("ai-chatbot"): with the companion on, the seeded ":sum"
// prompt typed in a simulated notepad opens the window, whose page takes the parked prompt, asks
// the companion with the captured context, and types the plain answer back into notepad; an
// upload the pop-up cannot use is answered by the page itself.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { openLibrary } from './library.mjs';
import { requests, reset, resetAndForgetModels, scriptGenerate, setModels } from './fake_model.mjs';
import { control, windowAddress } from './program.mjs';
import { until } from './polling.mjs';
import { appText, putAway, windowState } from './windows.mjs';

const LABEL = 'ai-chatbot';
const ANSWER = '## Summary\n**Three** open items';
const PLAIN_ANSWER = 'Summary\nThree open items';

let browser;
let library;
let popup;
before(async () => {
  browser = await launchBrowser();
  library = await openLibrary(browser);
  await library.command('set_preference', { key: 'companion_enabled', value: 'true' });
  popup = await browser.context.newPage();
  await popup.setViewportSize({ width: 450, height: 600 });
});
after(async () => {
  await resetAndForgetModels();
  await library?.command('set_preference', { key: 'companion_enabled', value: 'false' }).catch(() => {});
  await library?.close();
  await browser?.close();
});
afterEach(() => reset());

async function screenshot(name) {
  if (process.env.TAVRELO_E2E_SCREENSHOTS) {
    await popup.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, name) });
  }
}

// The companion's requests to the model that carry `text` in a message.
async function chatRequestsWith(text) {
  return (await requests('/api/chat')).filter((request) =>
    (request.json?.messages ?? []).some((message) => String(message.content).includes(text)),
  );
}

describe('AI pop-up', () => {
  it('runs ":sum" typed in notepad with the captured context and inserts the plain answer', async () => {
    await setModels(['llama3.2']);
    await library.command('ollama_refresh_models');
    await scriptGenerate(ANSWER);
    await putAway(LABEL);
    await control('create-app', { exe: 'notepad.exe' });
    await control('type', { text: ':sum', perKeyMs: 25 });
    await until(async () => (await windowState(LABEL)) !== undefined, 'the pop-up window exists');

    await popup.goto(await windowAddress(LABEL));
    await popup.getByText('Prompt attached for Summarize Context').waitFor();
    await popup.locator('.chat-message-assistant strong', { hasText: 'Three' }).waitFor();
    await popup.getByText('Context attached for Summarize Context').click();
    await popup.locator('.popup-context dd', { hasText: 'notepad.exe' }).waitFor();
    const [sent] = await chatRequestsWith('Saved prompt (Summarize Context):');
    assert.ok(sent, 'the companion asked the model with the saved prompt');
    const userTurn = sent.json.messages.at(-1).content;
    assert.match(userTurn, /Foreground app: notepad\.exe/);
    await popup.locator('.chat-message-user summary').click();
    assert.match(await popup.locator('.chat-message-user').textContent(), /\[Summarize Context\]/);
    await screenshot('ai-popup-answer.png');

    await popup.getByText('Insert into active window').click();
    await until(async () => (await appText('notepad.exe')).endsWith(PLAIN_ANSWER), 'the plain answer is typed into notepad');
  });

  it('answers a PDF upload itself', async () => {
    await popup.goto(await windowAddress(LABEL));
    await popup.getByPlaceholder('Ask about the captured context...').waitFor();
    const before = (await requests('/api/chat')).length;
    await popup.getByTestId('popup-upload').setInputFiles({ name: 'report.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.7') });
    await popup.getByText('PDF uploads are not supported yet. Please upload an image, .md, or .txt file.').waitFor();
    assert.equal((await requests('/api/chat')).length, before);
    await screenshot('ai-popup-pdf.png');
  });
});
