// End-to-end checks of the settings page in the main window: how it opens, its tabs and search,
// the values it reads, the General tab's rows, the sound rows, About and the Save batch. The data
// folder is shared with the other test files: expectations come from what is stored, and every
// preference changed here is put back.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, saveScreenshot } from './browser.mjs';
import { recordToasts } from './in-page.mjs';
import { control, mainUrl } from './program.mjs';
import { until } from './polling.mjs';
import { pageCommand as command } from './library.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

const HEADINGS = {
  shortcuts: ['⌨️ Text Expander Engine', '⌨️ Global Shortcuts', '📋 Template Variables'],
  general: ['Interface Language', '⚡ Performance'],
  audio: ['🔊 Audio'],
  ai: [
    '🤖 AI Configuration',
    '🛠️ Advanced Model Settings',
    '✨ Smart Shorthand',
    '🧠 Memory Management',
    'Web Search Grounding',
    '🔎 Semantic Search',
    '💡 Ollama Tips',
  ],
  sync: ['📋 Clipboard History', 'Downloads Magic Menu', 'Offline-First Team Sync (P2P LAN)', 'Telegram Sync'],
  system: ['💾 Backup & Restore', '🚀 Application Updates', 'System Diagnostics', 'ℹ️ About'],
};
const EVERY_HEADING = Object.values(HEADINGS).flat();
const TAB_LABELS = {
  all: 'All',
  general: 'General & Desktop',
  shortcuts: 'Expansion & Shortcuts',
  ai: 'AI & Models',
  audio: 'Audio & Voice',
  sync: 'Sync & Clipboard',
  system: 'System & Diagnostics',
};
const SHORTCUT_DEFAULTS = {
  shortcut_magic_menu: 'Ctrl+[',
  shortcut_clipboard_menu: 'Ctrl+]',
  shortcut_ai_creator_menu: 'Ctrl+Shift+Space',
  shortcut_downloads_menu: 'Ctrl+Shift+D',
  shortcut_mfa_menu: 'Ctrl+Shift+M',
  shortcut_tasks_menu: 'Alt+D',
  shortcut_generate_password: 'Ctrl+Alt+P',
};
// The Save writes the model server's address and the models first.
const SAVED_KEYS = [
  ...['ollama_url', 'text_model', 'embed_model', 'smart_shorthand_model'],
  ...['language', ...Object.keys(SHORTCUT_DEFAULTS), 'clipboard_retention', 'recommendations_enabled', 'auto_update_enabled'],
];
// The commands of a Save. The main window sends others at moments of their own (reads, the memory
// line's and the LAN peers' polls, the frame's model server check, its eviction reports), which
// may fall between them.
const SAVE_COMMANDS = new Set(['set_preference', 'ollama_refresh_models', 'refresh_global_shortcuts']);
const MEMORY_LINE = /^System RAM: \d+(\.\d)?% \(\d+(\.\d)? GB \/ \d+(\.\d)? GB used\)$/;
const MEMORY_FALLBACK = 'View live memory telemetry and inspect background processes in Windows Task Manager';
const TRIM_DESCRIPTION = 'Reclaims unused WebView2 working set memory and returns pages to the OS';

// The main window's page, with the commands it sends and their bodies, and the reads still
// waiting for an answer.
async function openMain({ clock = false } = {}) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 720 });
  if (clock) await page.clock.install();
  await page.addInitScript(recordToasts);
  const sent = [];
  const readsInFlight = new Set();
  const commandOf = (request) => {
    const { pathname } = new URL(request.url());
    return pathname.startsWith('/ipc/') ? decodeURIComponent(pathname.slice('/ipc/'.length)) : null;
  };
  const isRead = (name) => name === 'get_preference' || /^is_/.test(name ?? '');
  page.on('request', (request) => {
    const name = commandOf(request);
    if (name === null) return;
    sent.push({ command: name, args: request.postDataJSON() ?? {} });
    if (isRead(name)) readsInFlight.add(request);
  });
  for (const ending of ['requestfinished', 'requestfailed']) page.on(ending, (request) => readsInFlight.delete(request));
  await page.goto(mainUrl);
  await page.locator('[data-view="App"] .nav-item').first().waitFor();
  // The settings page's last read is auto_update_enabled; the frame reads it once at start too.
  // Answers are shown, and only then count for a Save, a frame later: the stored server address
  // on the AI tab, one of the last values read, tells that they are.
  page.readsAnswered = async (from) => {
    await until(
      () =>
        readsInFlight.size === 0 &&
        sent.slice(from).some((call) => call.command === 'get_preference' && call.args.key === 'auto_update_enabled'),
      'the page has read its values',
    );
    const address = await stored(page, 'ollama_url');
    await until(async () => (await page.getByTestId('ollama-url').inputValue()) === address, 'the values shown');
  };
  page.sentCount = () => sent.length;
  return { page, sent };
}

// Opens the page from the sidebar and waits until every value it reads has answered.
async function openSettings(page) {
  const from = page.sentCount();
  await page.locator('.nav-item', { hasText: /Settings|Pengaturan/ }).click();
  await page.locator('.settings-page').waitFor();
  await page.readsAnswered(from);
}

const stored = (page, key) => command(page, 'get_preference', { key });

// The headings shown: a group not shown stays in the page, hidden.
const headings = async (page) =>
  (await page.locator('.settings-section h3').filter({ visible: true }).allInnerTexts()).map((text) => text.trim());
const tab = (page, id) => page.getByRole('tab', { name: TAB_LABELS[id], exact: true });
const searchField = (page) => page.locator('#settings-search-input');
const rowHint = (page, label) => page.locator('.settings-row', { hasText: label }).locator('.settings-row-hint');

async function showsHeadings(page, expected, what) {
  await until(async () => JSON.stringify(await headings(page)) === JSON.stringify(expected), what);
}

async function toastShown(page, text) {
  await until(async () => (await page.evaluate(() => window.__toasts)).includes(text), `the toast "${text}"`);
}

const screenshot = (page, name) => saveScreenshot(page, `settings-${name}.png`);

// Answers one command with an error status and text, as the program does for a refusal.
function refuse(page, name, text, when = () => true) {
  return page.route(`**/ipc/${encodeURIComponent(name)}`, (route) =>
    when(route.request().postDataJSON() ?? {})
      ? route.fulfill({ status: 500, contentType: 'application/json', body: JSON.stringify(text) })
      : route.continue(),
  );
}

describe('settings page', () => {
  it('reads the stored values on open, with the defaults for what is not stored', async () => {
    const { page } = await openMain();
    await openSettings(page);

    const language = await stored(page, 'language');
    const expectEnglish = language === null || language === 'en';
    if (expectEnglish) {
      await until(async () => (await page.locator('.settings-title').innerText()) === '⚙️ Settings', 'the English title');
    }
    const audio = await stored(page, 'audio_feedback');
    const soundOn = audio === null || audio === 'true';
    await until(
      async () => (await page.getByTestId('global-sound-effects').innerText()) === (soundOn ? '🔊 Enabled' : '🔇 Disabled'),
      'the sound switch shows the stored state',
    );
    const hardware = await stored(page, 'hardware_acceleration');
    await until(
      async () =>
        (await page.getByTestId('hardware-acceleration').innerText()) === (hardware === 'false' ? '🔧 Disabled' : '⚡ Enabled'),
      'the hardware acceleration switch shows the stored state (no value: on)',
    );
    const autostart = await command(page, 'is_auto_startup_enabled');
    assert.equal(await page.getByTestId('launch-on-startup').innerText(), autostart ? '✅ Enabled' : '⚪ Disabled');

    for (const [key, fallback] of Object.entries(SHORTCUT_DEFAULTS)) {
      const text = await stored(page, key);
      const expected = text ? text : fallback;
      await until(async () => (await page.getByTestId(`shortcut-${key}`).inputValue()) === expected, `${key} shows ${expected}`);
    }
    await page.close();
  });

  it('opens from the sidebar and with Ctrl+comma, always on "All" with an empty search and every section in order', async () => {
    const { page } = await openMain();
    await openSettings(page);
    await showsHeadings(page, EVERY_HEADING, 'every section shows');
    assert.deepEqual(await page.locator('.settings-tab').allInnerTexts(), Object.values(TAB_LABELS));
    assert.equal(await tab(page, 'all').getAttribute('class'), 'btn btn-primary settings-tab');
    assert.equal(await page.locator('.settings-tab.btn-secondary').count(), 6);
    assert.equal(await searchField(page).getAttribute('placeholder'), 'Search settings...');
    await screenshot(page, 'all');

    await tab(page, 'general').click();
    await searchField(page).fill('memory');
    await page.keyboard.press('Control+1');
    await page.locator('.settings-page').waitFor({ state: 'detached' });
    await page.keyboard.press('Control+,');
    await page.locator('.settings-page').waitFor();
    await showsHeadings(page, EVERY_HEADING, 'the page opens on "All" again');
    assert.equal(await tab(page, 'all').getAttribute('aria-selected'), 'true');
    assert.equal(await searchField(page).inputValue(), '');

    await page.keyboard.press('Control+f');
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'settings-search-input');
    await page.close();
  });

  it("shows each tab's sections, the sections of every tab that mention a search, and the tab again once cleared", async () => {
    const { page } = await openMain();
    await openSettings(page);
    for (const id of ['general', 'shortcuts', 'ai', 'audio', 'sync', 'system']) {
      await tab(page, id).click();
      await showsHeadings(page, HEADINGS[id], `the ${id} tab's sections`);
      assert.equal(await tab(page, id).getAttribute('class'), 'btn btn-primary settings-tab');
    }
    await tab(page, 'general').click();
    await showsHeadings(page, HEADINGS.general, 'the General sections');
    await screenshot(page, 'general');

    // A search looks through every tab and leaves the sections that mention it. The tab's own
    // sections are also some of them: the wait is for every section shown to mention the word.
    const leavesOnly = async (word) => {
      await searchField(page).fill(word);
      await until(async () => {
        const shown = await headings(page);
        const texts = await page.locator('.settings-section').filter({ visible: true }).allInnerTexts();
        return (
          shown.length > 0 &&
          shown.length < EVERY_HEADING.length &&
          texts.every((text) => text.toLowerCase().includes(word))
        );
      }, `a search for "${word}" leaves some sections, each mentioning it`);
    };
    await leavesOnly('telegram');
    await screenshot(page, 'search');
    await searchField(page).fill('   ');
    await showsHeadings(page, HEADINGS.general, 'a search of spaces shows the tab');
    await leavesOnly('backup');
    await searchField(page).fill('');
    await showsHeadings(page, HEADINGS.general, 'clearing the search shows the tab');
    assert.equal(await tab(page, 'general').getAttribute('aria-selected'), 'true');
    await page.close();
  });

  it('switches the whole main window to Indonesian at once, before the preference is stored, and back', async () => {
    const { page } = await openMain();
    await openSettings(page);
    const before = await stored(page, 'language');
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await page.route('**/ipc/set_preference', async (route) => {
      if (route.request().postDataJSON().key === 'language') await held;
      await route.continue();
    });

    await page.getByTestId('interface-language').selectOption('id');
    await page.locator('.settings-title', { hasText: '⚙️ Pengaturan' }).waitFor();
    await page.locator('.nav-item.active', { hasText: 'Pengaturan' }).waitFor();
    assert.equal(await tab(page, 'all').count(), 0);
    await page.getByRole('tab', { name: 'Semua', exact: true }).waitFor();
    await page.getByText('Bahasa tampilan antarmuka Tavrelo').waitFor();
    assert.equal(await stored(page, 'language'), before, 'the write is still held');
    release();
    await until(async () => (await stored(page, 'language')) === 'id', 'the language is stored');
    await screenshot(page, 'indonesian');

    await page.getByTestId('interface-language').selectOption('en');
    await page.locator('.nav-item.active', { hasText: 'Settings' }).waitFor();
    await page.getByText('Application display and interface language').waitFor();
    await until(async () => (await stored(page, 'language')) === 'en', 'English is stored again');
    await page.close();
  });

  it('turns launch at sign-in off and on with toasts, and keeps the former state when the program refuses', async () => {
    const { page } = await openMain();
    await openSettings(page);
    const button = page.getByTestId('launch-on-startup');
    const initially = await command(page, 'is_auto_startup_enabled');
    const [first, second] = initially ? [false, true] : [true, false];
    const toastFor = (on) => (on ? 'Auto-startup enabled' : 'Auto-startup disabled');
    const textFor = (on) => (on ? '✅ Enabled' : '⚪ Disabled');

    await button.click();
    await toastShown(page, toastFor(first));
    assert.equal(await button.innerText(), textFor(first));
    assert.equal(await command(page, 'is_auto_startup_enabled'), first);
    await button.click();
    await toastShown(page, toastFor(second));
    assert.equal(await command(page, 'is_auto_startup_enabled'), initially);

    await refuse(page, initially ? 'disable_auto_startup' : 'enable_auto_startup', 'Access is denied.');
    await button.click();
    await toastShown(page, 'Failed to toggle auto-startup: Access is denied.');
    assert.equal(await button.innerText(), textFor(initially));
    assert.equal(await command(page, 'is_auto_startup_enabled'), initially);
    await page.close();
  });

  it('stores hardware acceleration with its toasts, the switch following the stored value', async () => {
    const { page } = await openMain();
    await openSettings(page);
    const before = await stored(page, 'hardware_acceleration');
    const button = page.getByTestId('hardware-acceleration');
    const on = before !== 'false';
    const OFF = ['false', '🔧 Disabled', '🔧 Hardware acceleration disabled — restart required'];
    const ON = ['true', '⚡ Enabled', '⚡ Hardware acceleration enabled — restart required'];
    const flips = on ? [OFF, ON] : [ON, OFF];
    try {
      for (const [value, text, toast] of flips) {
        await button.click();
        await toastShown(page, toast);
        assert.equal(await button.innerText(), text);
        assert.equal(await stored(page, 'hardware_acceleration'), value);
      }
      await refuse(page, 'set_preference', 'read-only database', (args) => args.key === 'hardware_acceleration');
      await button.click();
      await toastShown(page, 'Failed to toggle hardware acceleration: read-only database');
      assert.equal(await button.innerText(), on ? '⚡ Enabled' : '🔧 Disabled');
    } finally {
      await page.unrouteAll();
      if (before !== null) await command(page, 'set_preference', { key: 'hardware_acceleration', value: before });
    }
    await page.close();
  });

  it('shows the memory line every 5 s while the General tab is shown, and the trim message for 3.5 s', async () => {
    const { page, sent } = await openMain({ clock: true });
    await openSettings(page);
    await tab(page, 'general').click();
    await until(async () => MEMORY_LINE.test(await rowHint(page, 'System Memory').innerText()), 'the memory line');
    await page.clock.pauseAt(Date.now() + 60000);
    const reads = () => sent.filter((call) => call.command === 'speech_get_system_ram_status').length;
    const first = reads();
    await page.clock.runFor(4900);
    assert.equal(reads(), first);
    await page.clock.runFor(100);
    await until(async () => reads() === first + 1, 'the next read after 5 s');
    await page.clock.runFor(10000);
    await until(async () => reads() === first + 3, 'two more reads after 10 s');

    await page.getByRole('button', { name: '🧹 Trim Memory Now' }).click();
    await until(
      async () => (await rowHint(page, 'Clean App Working Set Memory').innerText()) === 'Memory working set trimmed successfully.',
      'the trim message',
    );
    assert.match(await rowHint(page, 'System Memory').innerText(), MEMORY_LINE);
    await page.clock.runFor(3400);
    assert.equal(await rowHint(page, 'Clean App Working Set Memory').innerText(), 'Memory working set trimmed successfully.');
    await page.clock.runFor(100);
    await until(async () => (await rowHint(page, 'Clean App Working Set Memory').innerText()) === TRIM_DESCRIPTION, 'the description again');

    await tab(page, 'audio').click();
    const whenLeft = reads();
    await page.clock.runFor(15000);
    assert.equal(reads(), whenLeft, 'no reads while the section is not shown');
    // The clock belongs to the browser context: the pages of later tests need it running.
    await page.clock.resume();
    await page.close();
  });

  it('prints the status in its shortest numbers, and the fixed hint while it fails', async () => {
    const { page } = await openMain();
    let status = { percentage: 63.2, used_gb: 10.1, total_gb: 16, is_throttled: false };
    await page.route('**/ipc/speech_get_system_ram_status', (route) =>
      status
        ? route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(status) })
        : route.fulfill({ status: 500, contentType: 'application/json', body: '"no counters"' }),
    );
    await openSettings(page);
    await tab(page, 'general').click();
    await until(
      async () => (await rowHint(page, 'System Memory').innerText()) === 'System RAM: 63.2% (10.1 GB / 16 GB used)',
      'the memory line',
    );
    assert.equal(await rowHint(page, 'System Memory').locator('b').innerText(), '63.2%');
    status = null;
    await tab(page, 'audio').click();
    await tab(page, 'general').click();
    await until(async () => (await rowHint(page, 'System Memory').innerText()) === MEMORY_FALLBACK, 'the fixed hint');
    await page.close();
  });

  it('switches the program\'s feedback sounds with the sound switch, and stores the sound theme', async () => {
    const { page } = await openMain();
    await openSettings(page);
    await tab(page, 'audio').click();
    const audioBefore = await stored(page, 'audio_feedback');
    const themeBefore = await stored(page, 'sound_theme');
    const button = page.getByTestId('global-sound-effects');
    // The bypass shortcut plays the program's toggle sound; pressed twice it leaves bypass as it was.
    // The press decides at once whether a sound plays; the sound itself is played later, on the
    // program's sound thread. Resolves with the number of sounds played before the presses.
    const pressBypassTwice = async () => {
      const before = (await control('played-sounds')).length;
      await control('press-shortcut', { shortcut: 'Ctrl+Alt+S' });
      await control('press-shortcut', { shortcut: 'Ctrl+Alt+S' });
      return before;
    };
    const soundsSince = async (before) => (await control('played-sounds')).slice(before);
    try {
      if ((await button.innerText()) === '🔇 Disabled') {
        await button.click();
        await until(async () => (await stored(page, 'audio_feedback')) === 'true', 'sounds on');
      }
      const whileOn = await pressBypassTwice();
      await until(async () => (await soundsSince(whileOn)).length === 2, 'the program plays its two sounds');

      await button.click();
      assert.equal(await button.innerText(), '🔇 Disabled');
      await until(async () => (await stored(page, 'audio_feedback')) === 'false', 'sounds off is stored');
      const whileOff = await pressBypassTwice();

      await button.click();
      assert.equal(await button.innerText(), '🔊 Enabled');
      await until(async () => (await stored(page, 'audio_feedback')) === 'true', 'sounds on is stored');
      // A sound of the presses made while off would have gone to the sound thread before these two.
      const onAgain = await pressBypassTwice();
      await until(async () => (await soundsSince(onAgain)).length === 2, 'the program plays its sounds again');
      assert.equal((await soundsSince(whileOff)).length, 2, 'no sound while sounds are off');

      await screenshot(page, 'audio');
      const theme = page.getByTestId('sound-theme');
      await theme.selectOption('glass');
      await until(async () => (await stored(page, 'sound_theme')) === 'glass', 'the theme is stored');
      assert.equal(await theme.inputValue(), 'glass');
    } finally {
      await command(page, 'set_preference', { key: 'audio_feedback', value: audioBefore ?? 'true' });
      await command(page, 'set_preference', { key: 'sound_theme', value: themeBefore ?? 'default' });
    }
    await page.close();
  });

  it("shows the framework's version in About", async () => {
    const { page } = await openMain();
    await openSettings(page);
    await tab(page, 'system').click();
    const version = await command(page, 'plugin:app|version');
    const row = page.locator('[data-about="version"]');
    await until(async () => (await row.innerText()) === `v${version}`, 'the version');
    assert.equal(await page.locator('[data-about="license"]').innerText(), 'EULA in LICENSE');
    await row.scrollIntoViewIfNeeded();
    await screenshot(page, 'about');
    await page.close();
  });

  it('saves with the model server unreachable: every value read, in order, shortcuts registered last', async () => {
    const { page, sent } = await openMain();
    const warnings = [];
    page.on('console', (message) => {
      if (message.type() === 'warning') warnings.push(message.text());
    });
    await refuse(page, 'ollama_refresh_models', 'connection refused');
    await openSettings(page);
    const before = Object.fromEntries(await Promise.all(SAVED_KEYS.map(async (key) => [key, await stored(page, key)])));
    const from = sent.length;
    await page.getByTestId('settings-save').click();
    await toastShown(page, 'Settings saved');

    const saveCalls = sent
      .slice(from)
      .filter((call) => SAVE_COMMANDS.has(call.command))
      .map((call) => (call.command === 'set_preference' ? `set_preference ${call.args.key}` : call.command));
    assert.deepEqual(saveCalls, [
      ...SAVED_KEYS.map((key) => `set_preference ${key}`),
      'ollama_refresh_models',
      'refresh_global_shortcuts',
    ]);
    assert.ok(warnings.some((text) => text.startsWith('Ollama models refresh failed (server might be offline/unreachable):')), warnings.join('\n'));
    for (const key of SAVED_KEYS) {
      const now = await stored(page, key);
      if (before[key] !== null) assert.equal(now, before[key], `${key} keeps its stored value`);
    }
    await page.close();
  });

  it('leaves out of the Save a value whose read failed', async () => {
    const { page, sent } = await openMain();
    await refuse(page, 'get_preference', 'database locked', (args) => args.key === 'shortcut_mfa_menu');
    await openSettings(page);
    const from = sent.length;
    await page.getByTestId('settings-save').click();
    await toastShown(page, 'Settings saved');
    const keys = sent.slice(from).filter((call) => call.command === 'set_preference').map((call) => call.args.key);
    assert.deepEqual(keys, SAVED_KEYS.filter((key) => key !== 'shortcut_mfa_menu'));
    await page.close();
  });
});
