import { act, render } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createTranslator } from '../../../../i18n';

vi.mock('../../../../bridge', () => import('../../../../test/bridgeDouble'));
const bridge = await import('../../../../test/bridgeDouble');
const { PendingSettings, PENDING_LINE, shownValue } = await import('./PendingSettings');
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
  const token = { key: 'telegram_bot_token', label: 'Telegram Bot Token', defaultValue: '', secret: true };
  const expiry = { key: 'telegram_expiry', label: 'Pairing Expiration', defaultValue: 'indefinitely' };

  it('shows each stored text, or the default when nothing or an empty text is stored', () => {
    expect(shownValue(expiry, null)).toBe('indefinitely');
    expect(shownValue(expiry, '')).toBe('indefinitely');
    expect(shownValue(expiry, '7d')).toBe('7d');
    expect(shownValue({ ...expiry, defaultValue: '' }, undefined)).toBe('—');
  });

  it('never shows a secret in the clear, and an unset one as nothing rather than a mask', () => {
    expect(shownValue(token, '123456:AAE-secret_token')).toBe('••••••');
    expect(shownValue(token, null)).toBe('—');
    expect(shownValue(token, '')).toBe('—');
  });

  it('warns that the clipboard exchange of the LAN section travels unencrypted', async () => {
    const { rows, text } = await show('lanSyncTitle', {});
    expect(rows).toEqual([]);
    expect(text).toBe(t('lanClipboardUnencrypted') + PENDING_LINE);
    expect(text).toContain('unencrypted on the local network');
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
