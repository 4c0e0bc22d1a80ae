// End-to-end checks of the LAN sync section of the settings page (tab "Sync & Clipboard") against
// the real program: copying this device's key, pairing, renaming by pairing the same key again,
// refusing a blank alias, unpairing, and a device announced on the simulated network listed within
// the section's refresh period. Every preference and peer changed here is put back.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { control, invokeAsMain, mainUrl, origin } from './program.mjs';

const PEER_KEY = 'Qm9iJ3MgZGV2aWNlIHB1YmxpYyBrZXkgMzIgYnl0ZXM=';

let browser;
let page;
before(async () => {
  browser = await launchBrowser();
  page = await browser.context.newPage();
  await page.setViewportSize({ width: 1100, height: 900 });
  await page.goto(mainUrl);
  await page.locator('[data-view="App"] .nav-item').first().waitFor();
  await page.locator('.nav-item', { hasText: 'Settings' }).click();
  await page.locator('[data-page="settings"]').waitFor();
  await page.locator('.settings-tab[data-tab="sync"]').click();
});
after(async () => {
  await invokeAsMain('net_remove_trusted_peer', { publicKey: PEER_KEY }).catch(() => {});
  await invokeAsMain('set_preference', { key: 'sync_lan_enabled', value: 'false' }).catch(() => {});
  await control('mdns-remove', { instance: 'Office-PC' }).catch(() => {});
  await browser?.close();
});

const section = () => page.locator('.lan-sync');
const toast = () => page.locator('.toast').last();
const trustedRows = () => section().locator('[data-testid="lan-trusted"] .lan-row');

async function screenshot(name) {
  if (!process.env.TAVRELO_E2E_SCREENSHOTS) return;
  await section().screenshot({ path: join(process.env.TAVRELO_E2E_SCREENSHOTS, `lan-sync-${name}.png`) });
}

async function pair(alias, key) {
  await section().getByPlaceholder("Device Alias (e.g. Alice's Laptop)").fill(alias);
  await section().getByPlaceholder('Peer Public Key (Base64)').fill(key);
  await section().getByRole('button', { name: 'Pair New Device' }).click();
}

describe('LAN sync section', () => {
  it('shows and copies this device key', async () => {
    const keyField = section().locator('[data-testid="lan-public-key"] input');
    await keyField.waitFor();
    const key = await keyField.inputValue();
    assert.equal(key, await invokeAsMain('net_start_lan_discovery'));
    assert.match(key, /^[A-Za-z0-9+/]{43}=$/);
    await section().getByRole('button', { name: 'Copy' }).click();
    await toast().filter({ hasText: 'Copied public key to clipboard!' }).waitFor();
    assert.equal((await control('clipboard')).text, key);
  });

  it('pairs, renames by pairing the same key again, refuses a blank alias and unpairs', async () => {
    await section().getByText('No trusted devices paired yet.').waitFor();
    await pair('Work Laptop', PEER_KEY);
    await toast().filter({ hasText: 'Paired with Work Laptop' }).waitFor();
    await trustedRows().filter({ hasText: 'Work Laptop' }).waitFor();
    assert.equal(await trustedRows().locator('.lan-mono').first().textContent(), `${PEER_KEY.slice(0, 16)}...`);

    await pair('Desk PC', PEER_KEY);
    await toast().filter({ hasText: 'Paired with Desk PC' }).waitFor();
    await trustedRows().filter({ hasText: 'Desk PC' }).waitFor();
    assert.equal(await trustedRows().count(), 1);
    const stored = await invokeAsMain('net_get_trusted_peers');
    assert.deepEqual(stored.map((peer) => [peer.name, peer.public_key]), [['Desk PC', PEER_KEY]]);
    await screenshot('paired');

    await pair('   ', PEER_KEY);
    await toast().filter({ hasText: 'Please provide both an alias and a public key.' }).waitFor();
    assert.equal((await invokeAsMain('net_get_trusted_peers')).length, 1);

    await trustedRows().first().getByTitle('Unpair Device').click();
    await toast().filter({ hasText: 'Removed trusted peer' }).waitFor();
    await section().getByText('No trusted devices paired yet.').waitFor();
    assert.deepEqual(await invokeAsMain('net_get_trusted_peers'), []);
  });

  it('lists a device announced on the network within five seconds', async () => {
    await invokeAsMain('set_preference', { key: 'sync_lan_enabled', value: 'true' });
    // The next refresh starts discovery; the announcement then reaches the browser.
    await page.waitForTimeout(5500);
    await control('mdns-add', { instance: 'Office-PC', addresses: ['127.0.0.5'], port: 14200, properties: { pubkey: PEER_KEY } });
    const row = section().locator('[data-testid="lan-discovered"] .lan-row').filter({ hasText: 'Office-PC' });
    await row.waitFor({ timeout: 5000 });
    assert.match(await row.textContent(), /127\.0\.0\.5:14200.*Available/);
    await screenshot('discovered');
  });
});
