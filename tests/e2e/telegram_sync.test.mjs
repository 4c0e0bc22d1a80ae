// End-to-end checks of the Telegram bridge against the program and the fake relay: pairing from
// the settings section with the code it shows, a refused blank token, a pairing that times out on
// the program's clock, sending entries from the clipboard page, and Unpair.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { BOT_TOKEN, RELAY_KEY, botPath, fakeTelegramUrl, queueUpdates, relayedRequests } from './fake_telegram.mjs';
import { recordToasts } from './in-page.mjs';
import { pageCommand as command } from './library.mjs';
import { until } from './polling.mjs';
import { control, mainUrl, windowAddress } from './program.mjs';
import { putAway, windowState } from './windows.mjs';

const CHAT_ID = 5550001;
const LINK_KEYS = ['telegram_relay_url', 'telegram_relay_key', 'telegram_bot_token', 'telegram_chat_id', 'telegram_expiry'];

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  const page = await browser.context.newPage();
  await page.goto(mainUrl);
  for (const key of LINK_KEYS) await command(page, 'set_preference', { key, value: '' });
  await browser?.close();
});

async function screenshot(page, locator, name) {
  if (process.env.TAVRELO_E2E_SCREENSHOTS) await locator.screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, name) });
}

// The clipboard menu summoned over a notepad, and its page.
async function openClipboardMenu() {
  await putAway('clipboard-menu');
  await control('create-app', { exe: 'notepad.exe' });
  assert.deepEqual(await control('press-shortcut', { shortcut: 'Ctrl+]' }), { delivered: true });
  await until(async () => (await windowState('clipboard-menu'))?.focused, 'the clipboard menu has the focus');
  const menu = await browser.context.newPage();
  await menu.setViewportSize({ width: 640, height: 460 });
  await menu.goto(await windowAddress('clipboard-menu'));
  await menu.locator('.magic-menu-item').first().waitFor();
  return menu;
}

// The main window with its toasts recorded, showing `navigation` ("Settings" opens the sync tab).
async function openMain(navigation) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 900 });
  await page.addInitScript(recordToasts);
  await page.goto(mainUrl);
  await page.locator('[data-view="App"] .nav-item').first().waitFor();
  await page.locator('.nav-item', { hasText: navigation }).click();
  if (navigation === 'Settings') {
    await page.locator('[data-page="settings"]').waitFor();
    await page.locator('.settings-tab[data-tab="sync"]').click();
    await page.getByTestId('telegram-sync').waitFor();
  }
  return page;
}

const toasts = (page) => page.evaluate(() => window.__toasts);
const toastSeen = (page, wanted) =>
  until(async () => (await toasts(page)).some((text) => (typeof wanted === 'string' ? text === wanted : wanted.test(text))), `toast ${wanted}`);
const requestsTo = async (method) => (await relayedRequests()).filter((request) => request.path === botPath(method));

describe('Telegram sync', () => {
  it('pairs with the shown code, sends clipboard entries and unpairs', async () => {
    const setup = await openMain('Settings');
    await command(setup, 'set_preference', { key: 'telegram_relay_url', value: fakeTelegramUrl });
    await command(setup, 'set_preference', { key: 'telegram_relay_key', value: RELAY_KEY });
    await setup.close();

    const page = await openMain('Settings');
    const section = page.getByTestId('telegram-sync');
    await page.locator('#telegram-bot-token').fill('   ');
    await section.getByRole('button', { name: 'Pair via Telegram' }).click();
    await toastSeen(page, 'Please enter a valid Bot Token');

    await page.locator('#telegram-bot-token').fill(BOT_TOKEN);
    await page.getByTestId('telegram-expiry').selectOption('7d');
    await section.getByRole('button', { name: 'Pair via Telegram' }).click();
    await toastSeen(page, /^Please open Telegram and send \/start [A-Za-z0-9]{12} to your bot\.\.\.$/);
    const prompt = (await toasts(page)).find((text) => text.startsWith('Please open Telegram'));
    const code = prompt.split(' ')[6];
    await section.getByText('Waiting for /start message in Telegram...').waitFor();
    await screenshot(page, section, 'telegram-sync-waiting.png');
    await queueUpdates([
      { update_id: 40, message: { chat: { id: 777 }, text: '/start' } },
      { update_id: 41, message: { chat: { id: CHAT_ID }, text: `/start ${code}` } },
    ]);
    await toastSeen(page, 'Successfully paired with Telegram!');
    await page.getByTestId('telegram-paired').waitFor();
    assert.equal(await command(page, 'get_preference', { key: 'telegram_chat_id' }), String(CHAT_ID));
    assert.equal(await command(page, 'get_preference', { key: 'telegram_expiry' }), '7d');
    await until(async () => (await requestsTo('sendMessage')).length >= 1, 'the welcome');
    const welcome = (await requestsTo('sendMessage'))[0];
    assert.equal(welcome.json.chat_id, CHAT_ID);
    assert.equal(welcome.json.parse_mode, 'Markdown');
    assert.ok(welcome.headers['X-Tavrelo-Tele-Proxy-Sign']);
    await screenshot(page, section, 'telegram-sync-paired.png');

    // An entry of the clipboard page reaches the chat.
    await control('set-clipboard', { text: 'https://example.org/a?b=1&c=2' });
    const clipboard = await openMain('Clipboard');
    const entry = clipboard.locator('.clipboard-entry', { hasText: 'https://example.org/a?b=1&c=2' }).first();
    await entry.waitFor();
    await entry.locator('[id^="telegram-entry-"]').click();
    await toastSeen(clipboard, 'Sent to Telegram successfully!');
    const sent = (await requestsTo('sendMessage')).find((request) => request.json?.parse_mode === 'HTML');
    assert.equal(sent.json.text, '<a href="https://example.org/a?b=1&amp;c=2">https://example.org/a?b=1&amp;c=2</a>');

    // So does an image entry, as a photo form.
    await control('set-clipboard-image', { width: 40, height: 24, rgba: [30, 160, 90, 255] });
    let picture;
    await until(async () => {
      const images = await command(clipboard, 'get_clipboard_history', {
        limit: 5,
        offset: 0,
        includeImages: false,
        filter: { contentType: 'Image' },
      });
      picture = images[0];
      return picture !== undefined;
    }, 'the picture is in the history');
    await clipboard.locator(`#telegram-entry-${picture.id}`).click();
    await until(async () => (await requestsTo('sendPhoto')).length === 1, 'the photo');
    const photo = (await requestsTo('sendPhoto'))[0];
    assert.deepEqual(
      photo.parts.map((part) => [part.name, part.filename]),
      [['chat_id', ''], ['photo', 'image.png']],
    );
    assert.ok(photo.parts[1].size > 0);

    // The clipboard menu's button sends a text entry without a toast.
    await control('set-clipboard', { text: 'sent from the menu' });
    let menu = await openClipboardMenu();
    const menuTexts = async () => (await requestsTo('sendMessage')).filter((request) => request.json?.text?.includes('sent from the menu'));
    await menu.locator('.magic-menu-item', { hasText: 'sent from the menu' }).first().locator('.magic-telegram-btn').click();
    await until(async () => (await menuTexts()).length === 1, 'the menu\'s text');
    assert.equal((await menuTexts())[0].json.text, '<pre><code class="language-plaintext">sent from the menu</code></pre>');
    await menu.close();

    await section.getByRole('button', { name: 'Unpair' }).click();
    await toastSeen(page, 'Unpaired successfully');
    await section.getByRole('button', { name: 'Pair via Telegram' }).waitFor();
    assert.equal(await command(page, 'get_preference', { key: 'telegram_chat_id' }), '');

    // After Unpair the page's button stays and its send fails with the link's text.
    await clipboard.reload();
    await clipboard.locator('.nav-item', { hasText: 'Clipboard' }).click();
    await clipboard.locator('[id^="telegram-entry-"]').first().click();
    await toastSeen(clipboard, 'Telegram Sync Failed: Telegram Chat ID not configured (or expired)');

    // The menu's button stays too, and its send fails without a word.
    menu = await openClipboardMenu();
    const button = menu.locator('.magic-menu-item', { hasText: 'sent from the menu' }).first().locator('.magic-telegram-btn');
    await button.click();
    await until(async () => (await button.getAttribute('title')) === 'Send to Telegram', 'the sent mark is cleared');
    assert.equal((await menuTexts()).length, 1);
    assert.equal(await menu.locator('.toast').count(), 0);
    await menu.close();
    await putAway('clipboard-menu');
    await clipboard.close();
    await page.close();
  });

  it('reports a pairing that sees no /start before the window ends', async () => {
    const page = await openMain('Settings');
    const section = page.getByTestId('telegram-sync');
    const polls = (await requestsTo('getUpdates')).length;
    await section.getByRole('button', { name: 'Pair via Telegram' }).click();
    await until(async () => (await requestsTo('getUpdates')).length > polls, 'the pairing polls');
    await control('advance-clock', { ms: 31_000 });
    await toastSeen(page, 'Telegram pairing failed: Pairing timed out. Please make sure you sent /start to the bot.');
    await section.getByRole('button', { name: 'Pair via Telegram' }).waitFor();
    await screenshot(page, section, 'telegram-sync-unpaired.png');
    await page.close();
  });
});
