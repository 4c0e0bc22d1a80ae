// End-to-end checks of the main window's frame: its sidebar and shortcuts, the remembered split,
// the model server's status, a suggestion sent from another window, and its idle close, which
// depends on the page shown.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot as screenshot } from './browser.mjs';
import { callCommand } from './in-page.mjs';
import { control, mainUrl, reopenMainWindow, windowAddress } from './program.mjs';
import { until } from './polling.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

const PAGE_LABELS = [
  'Snippets',
  'AI Chat',
  'Smart Search',
  'AI Companion',
  'Clipboard',
  'Audio',
  'Journal',
  'Tasks',
  'Pomodoro',
  'Vault',
  'Statistics',
  'References',
  'Support',
  'Settings',
];

// The time from the start of navigation until the sidebar's entries are in the document.
function recordSidebarReady() {
  new MutationObserver((_, observer) => {
    if (!document.querySelector('.nav-item')) return;
    window.__sidebarReadyMs = performance.now();
    observer.disconnect();
  }).observe(document, { childList: true, subtree: true });
}

async function openMain() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 720 });
  await page.addInitScript(recordSidebarReady);
  await page.goto(mainUrl);
  await page.locator('[data-view="App"] .nav-item').first().waitFor();
  return page;
}

const activeLabel = (page) => page.locator('.nav-item.active').innerText();
const navLabels = (page) => page.locator('.nav-item').evaluateAll((items) => items.map((item) => item.innerText.trim()));

// The next report the page sends that the program accepts with these flags.
function acceptedReport(page, flags) {
  return page.waitForResponse(async (response) => {
    if (!response.url().includes('/ipc/report_eviction_safety')) return false;
    const sent = response.request().postDataJSON();
    const answer = await response.json().catch(() => null);
    return answer?.accepted === true && Object.entries(flags).every(([key, value]) => sent[key] === value);
  });
}

async function windowState(label) {
  return (await control('windows')).find((window) => window.label === label);
}

describe('main window frame', () => {
  it('lists its fourteen pages in order under two sections, and marks the one clicked', async () => {
    const page = await openMain();
    assert.deepEqual(
      (await navLabels(page)).map((text) => text.replace(/^\S+\s*/u, '')),
      PAGE_LABELS,
    );
    assert.deepEqual(await page.locator('.nav-section-title').allInnerTexts(), ['MAIN', 'SYSTEM']);
    assert.match(await activeLabel(page), /Snippets$/);
    await page.locator('.main-content [data-page="snippets"]').waitFor();
    const sidebarReadyMs = await page.evaluate(() => window.__sidebarReadyMs);
    console.log(`main window: cold load to a usable sidebar ${sidebarReadyMs.toFixed(1)} ms`);
    await page.locator('.sidebar-logo-version', { hasNotText: '...' }).waitFor();
    assert.match(await page.locator('.sidebar-logo-version').innerText(), /^v\d+\.\d+\.\d+/);
    await screenshot(page, 'main-frame.png');

    await page.locator('.nav-item', { hasText: 'Statistics' }).click();
    await page.locator('.main-content [data-page="statistics"]').waitFor();
    assert.match(await activeLabel(page), /Statistics$/);
    assert.equal(await page.locator('.nav-item.active').count(), 1);
    await page.close();
  });

  it('switches pages with Ctrl+1 ... Ctrl+9 and Ctrl+,', async () => {
    const page = await openMain();
    const keys = [
      ['Control+2', 'chat', 'AI Chat'],
      ['Control+3', 'search', 'Smart Search'],
      ['Control+4', 'companion', 'AI Companion'],
      ['Control+5', 'clipboard', 'Clipboard'],
      ['Control+6', 'speech', 'Audio'],
      ['Control+7', 'journal', 'Journal'],
      ['Control+8', 'tasks', 'Tasks'],
      ['Control+9', 'pomodoro', 'Pomodoro'],
      ['Control+,', 'settings', 'Settings'],
      ['Control+1', 'snippets', 'Snippets'],
    ];
    for (const [key, pageId, label] of keys) {
      await page.keyboard.press(key);
      await page.locator(`.main-content [data-page="${pageId}"]`).waitFor();
      assert.ok((await activeLabel(page)).endsWith(label), `${key} marks ${label}`);
    }

    // A page fetched ahead (pointing at its entry) shows right after its shortcut.
    await page.locator('.nav-item', { hasText: 'AI Chat' }).hover();
    await page.waitForTimeout(100);
    const switchMs = await page.evaluate(
      () =>
        new Promise((resolve) => {
          const start = performance.now();
          new MutationObserver((_, observer) => {
            if (!document.querySelector('.main-content [data-page="chat"]')) return;
            observer.disconnect();
            resolve(performance.now() - start);
          }).observe(document.body, { childList: true, subtree: true });
          window.dispatchEvent(new KeyboardEvent('keydown', { key: '2', ctrlKey: true, bubbles: true }));
        }),
    );
    console.log(`main window: Ctrl+2 to a preloaded page ${switchMs.toFixed(1)} ms`);
    await page.close();
  });

  it('flips the theme with Ctrl+T, and not with T (Caps Lock)', async () => {
    const page = await openMain();
    const toggle = page.locator('.theme-toggle');
    const before = await toggle.getAttribute('aria-label');
    const other = before === 'Switch to light mode' ? 'Switch to dark mode' : 'Switch to light mode';
    assert.ok(['Switch to light mode', 'Switch to dark mode'].includes(before), before);

    await page.keyboard.press('Control+Shift+KeyT');
    await page.keyboard.down('Control');
    await page.keyboard.press('T');
    await page.keyboard.up('Control');
    await page.waitForTimeout(50);
    assert.equal(await toggle.getAttribute('aria-label'), before, 'T is not t');

    await page.keyboard.press('Control+t');
    await until(async () => (await toggle.getAttribute('aria-label')) === other, 'the theme switch flips');
    assert.equal(await page.getAttribute('html', 'data-theme'), before === 'Switch to light mode' ? 'light' : 'dark');
    await page.keyboard.press('Control+t');
    await until(async () => (await toggle.getAttribute('aria-label')) === before, 'the theme switch flips back');
    await page.close();
  });

  it('remembers the split under "tavrelo-layout" across a reload', async () => {
    const page = await openMain();
    const sidebarWidth = () => page.locator('[id="sidebar"]').evaluate((panel) => panel.getBoundingClientRect().width);
    const before = await sidebarWidth();
    const handle = await page.locator('.resize-handle[aria-controls="sidebar"]').boundingBox();
    await page.mouse.move(handle.x + handle.width / 2, handle.y + 200);
    await page.mouse.down();
    await page.mouse.move(handle.x + 120, handle.y + 200, { steps: 8 });
    await page.mouse.up();
    await until(async () => (await sidebarWidth()) > before + 80, 'the sidebar is wider');
    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('tavrelo-layout')));
    assert.deepEqual(Object.keys(stored).sort(), ['main', 'sidebar']);
    assert.ok(stored.sidebar > 22 && stored.sidebar <= 40, JSON.stringify(stored));
    const dragged = await sidebarWidth();

    await page.reload();
    await page.locator('[data-view="App"] .nav-item').first().waitFor();
    assert.ok(Math.abs((await sidebarWidth()) - dragged) < 2, 'the sidebar keeps its width');
    await page.evaluate(() => localStorage.removeItem('tavrelo-layout'));
    await page.close();
  });

  it('shows the model server connected', async () => {
    const page = await openMain();
    await page.locator('.sidebar-status', { hasText: 'Ollama: Connected' }).waitFor();
    assert.equal(await page.locator('.status-dot').getAttribute('class'), 'status-dot online');
    await page.close();
  });

  it("opens a suggestion sent from another window's page in the snippet editor", async () => {
    const page = await openMain();
    await page.keyboard.press('Control+5');
    await page.locator('.main-content [data-page="clipboard"]').waitFor();

    const menu = await browser.context.newPage();
    await menu.goto(await windowAddress('magic-menu'));
    const sent = await menu.evaluate(callCommand, [
      'plugin:event|emit',
      { event: 'tavrelo:create-snippet-from-suggestion', payload: { text: 'Kind regards, Ann', clusterHash: 'c-7' } },
    ]);
    assert.equal(sent.status, 200, JSON.stringify(sent.answer));
    await menu.close();
    await control('close-window', { label: 'magic-menu' });

    await page.locator('.snippet-editor .snippet-text-input').waitFor();
    assert.equal(await page.locator('.snippet-editor .snippet-text-input').inputValue(), 'Kind regards, Ann');
    assert.match(await activeLabel(page), /Snippets$/);
    await screenshot(page, 'main-frame-suggestion.png');
    await page.close();
  });

  it('is kept while hidden on the chat page, and closed after its idle time on the snippets page', async () => {
    const page = await openMain();
    const dirtyChat = acceptedReport(page, { initialized: true, dirty: true });
    await page.keyboard.press('Control+2');
    await dirtyChat;

    await control('close-window', { label: 'main' });
    assert.equal((await windowState('main'))?.visible, false, 'a close request hides the main window');
    await control('advance-clock', { ms: 900000 });
    for (let check = 0; check < 10; check += 1) {
      await new Promise((resolve) => setTimeout(resolve, 25));
      assert.ok(await windowState('main'), 'the main window on the chat page must stay');
    }

    await control('open-window', { label: 'main' });
    const cleanSnippets = acceptedReport(page, { initialized: true, dirty: false, safeToEvict: true });
    await page.locator('.nav-item', { hasText: 'Snippets' }).click();
    await cleanSnippets;
    await control('close-window', { label: 'main' });
    await control('advance-clock', { ms: 900000 });
    await until(async () => !(await windowState('main')), 'the idle main window is closed');
    await page.close();

    // Later tests need a main window again.
    await reopenMainWindow();
    assert.equal((await windowState('main'))?.visible, true);
  });
});
