import { act, render } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createTranslator } from '../../../../i18n';

vi.mock('../../../../bridge', () => import('../../../../test/bridgeDouble'));
const bridge = await import('../../../../test/bridgeDouble');
const { PendingSettings, PENDING_LINE } = await import('./PendingSettings');
type Owner = import('./pendingPreferences').PendingOwnerId;

const t = createTranslator('en');
const settle = () => act(async () => {});

async function show(owner: Owner, stored: Record<string, string | null>) {
  bridge.answer('get_preference', ({ key }) => {
    if (!(String(key) in stored)) throw 'no such row';
    return stored[String(key)];
  });
  const view = render(<PendingSettings owner={owner} t={t} />);
  await settle();
  const rows = [...view.container.querySelectorAll('.pending-settings-row')].map((row) => [
    row.querySelector('dt')?.textContent,
    row.querySelector('dd')?.textContent,
  ]);
  return { rows, text: view.container.textContent ?? '' };
}

beforeEach(() => bridge.resetBridgeDouble());

describe('PendingSettings', () => {
  it('shows each stored text, or the default when nothing or an empty text is stored', async () => {
    const { rows, text } = await show('telegramSyncTitle', { telegram_bot_token: null, telegram_expiry: '', telegram_chat_id: null });
    expect(rows).toEqual([
      ['Telegram Bot Token', '—'],
      ['Pairing Expiration', 'indefinitely'],
      ['Paired chat', '—'],
    ]);
    expect(text.endsWith(PENDING_LINE)).toBe(true);
    expect(bridge.callsOf('get_preference')).toEqual([
      { key: 'telegram_bot_token' },
      { key: 'telegram_expiry' },
      { key: 'telegram_chat_id' },
    ]);
  });

  it.each([
    ['telegramSyncTitle', 'telegram_bot_token', 'Telegram Bot Token', '123456:AAE-secret_token'],
    ['telegramSyncTitle', 'telegram_chat_id', 'Paired chat', '987654321'],
  ] as const)('never shows the secret %s.%s in the clear', async (owner, key, label, secret) => {
    const { rows, text } = await show(owner, { [key]: secret });
    expect(rows).toContainEqual([label, '••••••']);
    expect(text).not.toContain(secret);
  });

  it('shows an unset secret as nothing rather than a mask', async () => {
    const { rows } = await show('telegramSyncTitle', { telegram_bot_token: null, telegram_expiry: '7d' });
    expect(rows).toEqual([
      ['Telegram Bot Token', '—'],
      ['Pairing Expiration', '7d'],
      ['Paired chat', '—'],
    ]);
  });

  it.each<Owner>(['backupRestore'])(
    '%s, which stores no preference, shows only the line',
    async (owner) => {
      const { rows, text } = await show(owner, {});
      expect(rows).toEqual([]);
      expect(text).toBe(PENDING_LINE);
      expect(bridge.invoke).not.toHaveBeenCalled();
    },
  );
});
