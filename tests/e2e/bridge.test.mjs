// End-to-end checks of what crosses the page boundary: the content security policy, the
// per-window allow-lists, and events between windows and from the program.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { callCommand, receivedEvents, recordEvents } from './in-page.mjs';
import { control, mainUrl, windowAddress } from './program.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

async function openWindow(url, view) {
  const page = await browser.context.newPage();
  await page.goto(url);
  await page.locator(`[data-view="${view}"]`).waitFor();
  return page;
}

describe('content security policy', () => {
  it('runs the boot script but no injected inline script, no string evaluation, no foreign connection', async () => {
    const page = await openWindow(mainUrl, 'App');
    assert.ok(['dark', 'light'].includes(await page.getAttribute('html', 'data-theme')), 'the boot script ran');

    const outcome = await page.evaluate(async () => {
      const violations = [];
      document.addEventListener('securitypolicyviolation', (event) =>
        violations.push({ directive: event.effectiveDirective, blocked: event.blockedURI }),
      );
      const injected = document.createElement('script');
      injected.textContent = 'window.__injected = true;';
      document.head.appendChild(injected);

      // A timer given a text is string evaluation by the page itself (code run from the test
      // driver would not be held to the policy).
      setTimeout('window.__evaluated = true;', 0);
      // The smallest valid module: magic number and version.
      const wasm = await WebAssembly.compile(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0])).then(
        () => 'compiled',
        (error) => error.name,
      );
      const reach = async (url) => fetch(url).then(() => 'answered', (error) => error.name);
      await reach('http://localhost:11434/api/tags');
      await reach('http://127.0.0.1:11434/api/tags');
      await reach('http://localhost:11435/api/tags');
      await new Promise((resolve) => setTimeout(resolve, 100));
      return { injected: window.__injected === true, evaluated: window.__evaluated === true, wasm, violations };
    });

    assert.equal(outcome.injected, false, 'an inline script added by the page must not run');
    assert.equal(outcome.evaluated, false, 'a text given to a timer must not run');
    assert.equal(outcome.wasm, 'compiled');
    const directives = outcome.violations.map((violation) => violation.directive);
    assert.ok(directives.includes('script-src-elem'), JSON.stringify(outcome.violations));
    assert.ok(
      outcome.violations.some((violation) => violation.directive === 'script-src' && violation.blocked === 'eval'),
      JSON.stringify(outcome.violations),
    );
    const refusedConnections = outcome.violations
      .filter((violation) => violation.directive === 'connect-src')
      .map((violation) => violation.blocked);
    assert.deepEqual(refusedConnections.sort(), [
      'http://127.0.0.1:11434/api/tags',
      'http://localhost:11435/api/tags',
    ]);
    await page.close();
  });
});

describe('window allow-lists', () => {
  const refusals = [
    { label: 'main', view: 'App', command: 'plugin:window|destroy', args: { label: 'main' } },
    { label: 'main', view: 'App', command: 'plugin:notification|request_permission', args: {} },
    { label: 'magic-menu', view: 'MagicMenu', command: 'delete_snippet', args: { id: 'x' } },
    { label: 'magic-menu', view: 'MagicMenu', command: 'plugin:process|exit', args: {} },
  ];
  for (const { label, view, command, args } of refusals) {
    it(`refuses ${command} in the window "${label}" with the ACL text`, async () => {
      const page = await openWindow(await windowAddress(label), view);
      const { status, answer } = await page.evaluate(callCommand, [command, args]);
      assert.equal(status, 403);
      assert.equal(answer, `Command ${command} not allowed by ACL`);
      await page.close();
    });
  }

  it('lets a pop-up call what its page needs', async () => {
    const page = await openWindow(await windowAddress('magic-menu'), 'MagicMenu');
    const { status } = await page.evaluate(callCommand, ['get_preference', { key: 'audio_feedback' }]);
    assert.equal(status, 200);
    await page.close();
  });
});

describe('events', () => {
  it('carries emit and emit_to between windows', async () => {
    const main = await openWindow(mainUrl, 'App');
    const menu = await openWindow(await windowAddress('clipboard-menu'), 'ClipboardMagicMenu');
    await main.evaluate(recordEvents);
    await menu.evaluate(recordEvents);

    const directed = await main.evaluate(callCommand, [
      'plugin:event|emit_to',
      { target: 'clipboard-menu', event: 'search-mode-activated', payload: { from: 'main' } },
    ]);
    assert.equal(directed.status, 200, JSON.stringify(directed.answer));
    const shared = await menu.evaluate(callCommand, [
      'plugin:event|emit',
      { event: 'cache:invalidated', payload: { surface: 'clipboard' } },
    ]);
    assert.equal(shared.status, 200, JSON.stringify(shared.answer));

    const names = ['search-mode-activated', 'cache:invalidated'];
    await menu.waitForFunction((wanted) => window.__received.filter((e) => wanted.includes(e.event)).length === 2, names);
    await main.waitForFunction(() => window.__received.some((e) => e.event === 'cache:invalidated'));
    assert.deepEqual(await menu.evaluate(receivedEvents, names), [
      { event: 'search-mode-activated', payload: { from: 'main' } },
      { event: 'cache:invalidated', payload: { surface: 'clipboard' } },
    ]);
    assert.deepEqual(await main.evaluate(receivedEvents, names), [
      { event: 'cache:invalidated', payload: { surface: 'clipboard' } },
    ]);
    await main.close();
    await menu.close();
  });

  it("delivers the window's focus changes and dropped files to its page", async () => {
    const page = await openWindow(await windowAddress('ai-creator-menu'), 'AiSnippetMagicMenu');
    await page.evaluate(recordEvents);
    await control('focus-window', { label: 'ai-creator-menu' });
    await control('focus-window', { label: 'main' });
    await control('drop-files', { label: 'ai-creator-menu', paths: ['/home/user/notes.md'], x: 30, y: 40 });

    const names = ['tavrelo://focus-changed', 'tavrelo://drag-drop'];
    await page.waitForFunction((wanted) => window.__received.filter((e) => wanted.includes(e.event)).length === 5, names);
    const position = { x: 30, y: 40 };
    const drag = (type, paths) => ({
      event: 'tavrelo://drag-drop',
      payload: { label: 'ai-creator-menu', type, paths, position },
    });
    assert.deepEqual(await page.evaluate(receivedEvents, names), [
      { event: 'tavrelo://focus-changed', payload: { label: 'ai-creator-menu', focused: true } },
      { event: 'tavrelo://focus-changed', payload: { label: 'ai-creator-menu', focused: false } },
      drag('enter', ['/home/user/notes.md']),
      drag('over', []),
      drag('drop', ['/home/user/notes.md']),
    ]);
    await page.close();
  });
});
