import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from '../../services/toast';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../test/bridgeDouble');
const { default: MfaMagicMenu } = await import('./MfaMagicMenu');

const row = (alias: string, extra = {}) => ({
  uuid: `uuid-${alias}`,
  alias,
  issuer: null,
  account_name: `${alias}@example.com`,
  usage_count: 0,
  is_healthy: true,
  has_password: false,
  has_mfa: true,
  ...extra,
});
const STATE = {
  is_enabled: true,
  require_pin: true,
  has_pin: true,
  is_unlocked: true,
  is_biometric_available: false,
  is_biometric_enabled: false,
};

const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const aliases = () => [...document.querySelectorAll('.mfa-menu-alias')].map((node) => node.textContent);
const root = () => document.querySelector('.magic-menu-root') as HTMLElement;
const key = (k: string, extra = {}) => fireEvent.keyDown(root(), { key: k, ...extra });

// `accounts` is the list's answer, or a function that gives it (a rejection fails the read).
async function openMenu(accounts: unknown[] | (() => unknown), matching: unknown = [], state: unknown = STATE) {
  bridge.answer('vault_magic_menu_get_state', () => state);
  bridge.answer('mfa_get_accounts', typeof accounts === 'function' ? accounts : () => accounts);
  bridge.answer('vault_get_matching_accounts', () => matching);
  render(
    <ToastProvider>
      <MfaMagicMenu />
    </ToastProvider>,
  );
  await advance(100);
}

beforeEach(() => {
  vi.useFakeTimers();
  bridge.resetBridgeDouble();
  bridge.answer('mfa_get_remaining_seconds', () => 12);
  bridge.answer('is_blur_enabled', () => false);
  bridge.answer('get_blurred_items', () => []);
  for (const command of ['hide_mfa_menu', 'insert_mfa_code', 'vault_autofill', 'mfa_import_otpauth']) {
    bridge.answer(command, () => null);
  }
});
afterEach(() => vi.useRealTimers());

describe('vault menu', () => {
  it('lists the window’s matches first, each account once, and colours the countdown', async () => {
    await openMenu([row('a'), row('b'), row('c')], [row('c'), row('x', { has_mfa: undefined, url: 'https://x.example' })]);
    expect(aliases()).toEqual(['mfa-c', 'x', 'mfa-a', 'mfa-b']);
    expect(screen.getByText('12s').style.color).toBe('rgb(249, 226, 175)');
  });

  it.each([
    ['a code row inserts its code', row('a'), {}, 'insert_mfa_code', { uuid: 'uuid-a' }],
    ['a login fills in without submitting', row('a', { has_password: true }), {}, 'vault_autofill', { uuid: 'uuid-a', autoSubmit: false }],
    ['Shift+Enter submits a login', row('a', { has_password: true }), { shiftKey: true }, 'vault_autofill', { uuid: 'uuid-a', autoSubmit: true }],
    ['Ctrl+Enter submits a login', row('a', { has_password: true }), { ctrlKey: true }, 'vault_autofill', { uuid: 'uuid-a', autoSubmit: true }],
    ['Shift+Enter on a code row still inserts', row('a'), { shiftKey: true }, 'insert_mfa_code', { uuid: 'uuid-a' }],
  ])('Enter: %s', async (_, account, modifiers, command, args) => {
    await openMenu([account]);
    key('Enter', modifiers);
    await advance(0);
    expect(bridge.callsOf(command)).toEqual([args]);
  });

  it('does nothing with a corrupted row, which shows its state instead of its uses', async () => {
    await openMenu([row('bad', { is_healthy: false })]);
    key('Enter');
    fireEvent.click(screen.getByTitle('Copy OTP'));
    await advance(0);
    expect(bridge.callsOf('insert_mfa_code')).toEqual([]);
    expect(bridge.callsOf('mfa_copy_code')).toEqual([]);
    expect(screen.getByText('⚠️ Corrupted')).toBeTruthy();
  });

  it('shows an insertion the program refuses under its context', async () => {
    await openMenu([row('a')]);
    bridge.answer('insert_mfa_code', () => Promise.reject('Command insert_mfa_code is not available in this build'));
    key('Enter');
    await advance(0);
    expect(screen.getByRole('status').textContent).toBe(
      'Failed to insert MFA code: Command insert_mfa_code is not available in this build',
    );
  });

  it.each([
    ['the menu is disabled', { ...STATE, is_enabled: false }, null, 'Vault Magic Menu Disabled', ['Esc Close']],
    ['the PIN is required', { ...STATE, is_unlocked: false }, null, 'Vault Locked', ['⏎ Submit PIN', 'Esc Close']],
    ['the list says the vault is locked', { ...STATE, is_unlocked: false, require_pin: false }, 'Vault is locked', 'Vault Locked', ['⏎ Submit PIN', 'Esc Close']],
  ])('shows no rows when %s', async (_, state, listFailure, title, footer) => {
    await openMenu(listFailure ? () => Promise.reject(listFailure) : [row('a')], [], state);
    expect(screen.getByText(title)).toBeTruthy();
    expect(aliases()).toEqual([]);
    expect([...document.querySelectorAll('.magic-menu-footer span')].map((node) => node.textContent)).toEqual(footer);
    key('Escape');
    await advance(0);
    expect(bridge.callsOf('hide_mfa_menu')).toHaveLength(1);
  });

  it('imports a typed base32 secret on Enter when nothing matches, but not a short text', async () => {
    await openMenu([row('a')]);
    const search = screen.getByPlaceholderText('Search Vault & MFA accounts…');
    fireEvent.change(search, { target: { value: 'ABCDEF' } });
    key('Enter');
    await advance(0);
    expect(bridge.callsOf('mfa_import_otpauth')).toEqual([]);
    fireEvent.change(search, { target: { value: 'jbsw y3dp ehpk 3pxp' } });
    key('Enter');
    await advance(0);
    expect(bridge.callsOf('mfa_import_otpauth')).toEqual([
      { uri: 'otpauth://totp/Imported:JBSW?secret=JBSWY3DPEHPK3PXP&issuer=Tavrelo' },
    ]);
    expect((search as HTMLInputElement).value).toBe('');
  });
});
