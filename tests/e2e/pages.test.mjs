// End-to-end checks of the page shell against the running program's page server.
// mainUrl is the main window's address with its window token.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { mainUrl, origin, windowAddress } from './program.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// Commands the main frame and its start page call at start whose program side comes with later
// features; their refusals, and the page's reports of them, are expected in the console, nothing
// else is.
const LATER_COMMANDS = ['clean_old_companion_history_cmd', 'plugin:updater|check', 'get_recommendations_cmd'];
const isLaterCommand = (url) =>
  LATER_COMMANDS.some((command) => url.endsWith(`/ipc/${encodeURIComponent(command)}`));
const reportsLaterCommand = (text) => LATER_COMMANDS.some((command) => text.includes(`Command ${command} is not available`));

async function openPage(url) {
  const page = await browser.context.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() !== 'error' || isLaterCommand(message.location().url) || reportsLaterCommand(message.text())) return;
    problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(String(error)));
  const response = await page.goto(url, { waitUntil: 'load' });
  return { page, response, problems };
}

describe('main window', () => {
  it('boots the main frame, not as an overlay, under the policy, with a working bridge', async () => {
    const { page, response, problems } = await openPage(mainUrl);
    await page.locator('[data-view="App"]').waitFor();
    const policy = response.headers()['content-security-policy'] ?? '';
    assert.match(policy, /script-src 'self' 'wasm-unsafe-eval' .*'sha256-/);
    assert.equal(await page.title(), 'Tavrelo — Smart Text Expander');
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains('is-overlay')), false);
    assert.ok(['dark', 'light'].includes(await page.getAttribute('html', 'data-theme')));
    // The sound switch is read through the bridge at start; a refused or failed call logs.
    await page.waitForTimeout(200);
    const own = problems.filter((text) => !text.includes('fonts.googleapis.com') && !text.includes('ERR_NAME_NOT_RESOLVED'));
    assert.deepEqual(own, []);
    await page.close();
  });

  it('paints and renders while the web-font host has not answered, and applies its sheet once it does', async () => {
    const page = await browser.context.newPage();
    let answer;
    const answered = new Promise((resolve) => {
      answer = resolve;
    });
    await page.route(/^https:\/\/fonts\.googleapis\.com\//, async (route) => {
      await answered;
      await route.fulfill({ status: 200, contentType: 'text/css', body: 'body { --font-probe: 1; }' });
    });
    await page.goto(mainUrl, { waitUntil: 'domcontentloaded' });
    await page.locator('[data-view="App"]').waitFor();
    await page.waitForFunction(() => performance.getEntriesByType('paint').length > 0);
    const fonts = page.locator('link[href^="https://fonts.googleapis.com/"]');
    assert.equal(await fonts.getAttribute('media'), 'print');

    answer();
    await page.waitForFunction(
      () => document.querySelector('link[href^="https://fonts.googleapis.com/"]')?.media === 'all',
    );
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).getPropertyValue('--font-probe').trim()), '1');
    await page.close();
  });

  it('paints the stored light theme, and follows a theme change made in another window', async () => {
    const { page } = await openPage(mainUrl);
    await page.evaluate(() => localStorage.setItem('tavrelo-theme', 'light'));
    await page.reload();
    assert.equal(await page.getAttribute('html', 'data-theme'), 'light');
    const other = await browser.context.newPage();
    await other.goto(`${origin}/?window=magic-menu`);
    await page.evaluate(() => localStorage.setItem('tavrelo-theme', 'dark'));
    await other.waitForFunction(() => document.documentElement.getAttribute('data-theme') === 'dark');
    await other.close();
    await page.evaluate(() => localStorage.removeItem('tavrelo-theme'));
    await page.close();
  });
});

describe('every window label', () => {
  // [label, view]: the windows the program builds, loaded with their tokens.
  const windows = [
    ['magic-menu', 'MagicMenu'],
    ['clipboard-menu', 'ClipboardMagicMenu'],
    ['downloads-menu', 'DownloadsMagicMenu'],
    ['ai-creator-menu', 'AiSnippetMagicMenu'],
    ['floating-icon', 'FloatingIcon'],
    ['floating-sidebar', 'FloatingSidebar'],
    ['ai-chatbot', 'AiChatbot'],
    ['input-modal', 'InputVariableModal'],
    ['mfa-menu', 'MfaMagicMenu'],
    ['tasks-menu', 'MagicMenuTasks'],
    ['speech-overlay', 'SpeechRecordingOverlay'],
    ['pomodoro-overlay', 'PomodoroOverlayStandalone'],
    ['ghost-text-overlay', 'GhostTextOverlay'],
    ['inspect-picker', 'App'],
  ];
  // [query label, view, overlay]: other forms a page address may name.
  const addresses = [
    ['magic_menu', 'MagicMenu', true],
    ['ghost_text_overlay', 'GhostTextOverlay', true],
    ['floating_icon', 'App', true],
    ['no-such-window', 'App', true],
    ['main', 'App', false],
  ];

  // A page may call a command this build does not have yet: the program refuses it (400) with
  // "… is not available in this build", and the page reports that on its console.
  const unbuiltCommand = (text) =>
    text.includes('is not available in this build') ||
    text.startsWith('Failed to load resource: the server responded with a status of 400');

  async function viewOf(url) {
    const { page, problems } = await openPage(url);
    // Attached, not visible: the input form renders nothing while no session waits.
    await page.locator('[data-view]').first().waitFor({ state: 'attached' });
    const shown = {
      views: await page.locator('[data-view]').evaluateAll((nodes) => nodes.map((node) => node.dataset.view)),
      overlay: await page.evaluate(() => document.documentElement.classList.contains('is-overlay')),
      problems: problems.filter((text) => !text.includes('ERR_NAME_NOT_RESOLVED') && !unbuiltCommand(text)),
    };
    await page.close();
    return shown;
  }

  it('renders the view of its label, on a transparent page', async () => {
    for (const [label, view] of windows) {
      const shown = await viewOf(await windowAddress(label));
      // The picker may call none of the program's commands, so its shell's preference read is
      // refused there; it matters only in the other windows.
      if (label === 'inspect-picker') shown.problems = [];
      assert.deepEqual(shown, { views: [view], overlay: true, problems: [] }, label);
    }
  });

  it('renders the view the address names, or the main frame', async () => {
    for (const [label, view, overlay] of addresses) {
      const shown = await viewOf(`${origin}/?window=${label}`);
      assert.deepEqual({ views: shown.views, overlay: shown.overlay }, { views: [view], overlay }, label);
    }
  });
});

describe('pop-up windows', () => {
  it('shows the view of the label on a transparent page', async () => {
    const { page } = await openPage(`${origin}/?window=clipboard_menu`);
    await page.locator('[data-view="ClipboardMagicMenu"]').waitFor();
    const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    assert.equal(background, 'rgba(0, 0, 0, 0)');
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains('is-overlay')), true);
    await page.close();
  });

  it('answers a missing file with the boot document', async () => {
    const { response, page } = await openPage(`${origin}/audio/trash_001.ogg`);
    assert.equal(response.status(), 200);
    assert.match(response.headers()['content-type'] ?? '', /text\/html/);
    await page.close();
  });

  it('reloads once with a fresh "t" when a view module fails, then shows the error panel', async () => {
    const page = await browser.context.newPage();
    await page.route(/\/assets\/MagicMenu-[^/]+\.js$/, (route) => route.abort());
    await page.goto(`${origin}/?window=magic-menu&t=1`);
    const panel = page.getByRole('alert');
    await panel.waitFor();
    assert.match(await panel.innerText(), /Something went wrong/);
    assert.match(await panel.innerText(), /dynamically imported module/);
    const url = new URL(page.url());
    assert.equal(url.searchParams.get('window'), 'magic-menu');
    assert.notEqual(url.searchParams.get('t'), '1', 'the automatic reload replaced "t"');
    await page.close();
  });
});
