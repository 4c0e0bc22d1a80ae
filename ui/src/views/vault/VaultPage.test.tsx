import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from '../../services/toast';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../test/bridgeDouble');
const { default: VaultPage } = await import('./VaultPage');

const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const account = { uuid: 'u1', alias: 'gh', account_name: 'me', usage_count: 0, is_healthy: true, has_mfa: true };

beforeEach(() => {
  vi.useFakeTimers();
  bridge.resetBridgeDouble();
  bridge.answer('mfa_get_remaining_seconds', () => 20);
  bridge.answer('vault_has_pin', () => true);
  bridge.answer('vault_get_accounts_paginated', () => ({ items: [account], total_count: 1, has_more: false }));
});
afterEach(() => vi.useRealTimers());

function renderPage() {
  render(
    <ToastProvider>
      <VaultPage language="en" />
    </ToastProvider>,
  );
}

describe('vault page lock', () => {
  it('keeps the gate when a lock event overtakes the entry read that saw the vault open', async () => {
    let answerRead: (open: boolean) => void = () => {};
    bridge.answer('vault_is_unlocked', () => new Promise<boolean>((resolve) => (answerRead = resolve)));
    renderPage();
    await advance(0);
    await act(async () => bridge.deliver('vault-lock-state-changed', { has_pin: true, is_unlocked: false }));
    await act(async () => answerRead(true));
    await advance(300);
    expect(screen.getByText('Vault is Locked')).toBeTruthy();
    expect(bridge.callsOf('vault_get_accounts_paginated')).toEqual([]);
  });

  it('empties the cards on a lock and reads them again on an unlock', async () => {
    bridge.answer('vault_is_unlocked', () => true);
    renderPage();
    await advance(300);
    expect(screen.getByText('mfa-gh')).toBeTruthy();
    await act(async () => bridge.deliver('vault-lock-state-changed', { has_pin: true, is_unlocked: false }));
    expect(screen.queryByText('mfa-gh')).toBeNull();
    expect(screen.getByText('Vault is Locked')).toBeTruthy();
    await act(async () => bridge.deliver('vault-lock-state-changed', { has_pin: true, is_unlocked: true }));
    await advance(300);
    expect(screen.getByText('mfa-gh')).toBeTruthy();
  });

  it('counts a failed lock read as a locked vault with a PIN', async () => {
    bridge.answer('vault_has_pin', () => Promise.reject('database is locked'));
    vi.spyOn(console, 'error').mockImplementation(() => {});
    renderPage();
    await advance(300);
    expect(screen.getByText('Vault is Locked')).toBeTruthy();
    expect(screen.getByText('20')).toBeTruthy();
  });
});

describe('vault page before a PIN exists', () => {
  it('asks for no PIN and leads to the settings tab to choose one', async () => {
    bridge.answer('vault_has_pin', () => false);
    bridge.answer('vault_is_unlocked', () => false);
    bridge.answer('vault_get_lock_state', () => ({ has_pin: false, is_unlocked: false }));
    renderPage();
    await advance(300);
    expect(screen.getByText('Set Up the Vault')).toBeTruthy();
    expect(screen.queryByPlaceholderText('Enter App PIN')).toBeNull();
    expect(document.body.textContent).not.toContain('Enter your master PIN');
  });
});

describe('vault card copy', () => {
  beforeEach(() => bridge.answer('vault_is_unlocked', () => true));

  it('copies the code through the program and marks the card only once it is on the clipboard', async () => {
    bridge.answer('mfa_copy_code', () => null);
    renderPage();
    await advance(300);
    fireEvent.click(screen.getByTitle('Copy OTP'));
    await advance(0);
    expect(bridge.callsOf('mfa_copy_code')).toEqual([{ uuid: 'u1' }]);
    expect(bridge.callsOf('mfa_generate_code')).toEqual([]);
    expect(screen.getByTitle('Copy OTP').textContent).toBe('✅');
    expect(screen.getByText('OTP copied to clipboard')).toBeTruthy();
  });

  it('shows a refused copy as an error and marks nothing', async () => {
    bridge.answer('mfa_copy_code', () => Promise.reject('Failed to set text to clipboard: no owner'));
    renderPage();
    await advance(300);
    fireEvent.click(screen.getByTitle('Copy OTP'));
    await advance(0);
    expect(screen.getByText('Failed to set text to clipboard: no owner')).toBeTruthy();
    expect(screen.queryByText('OTP copied to clipboard')).toBeNull();
    expect(screen.getByTitle('Copy OTP').textContent).toBe('📋');
  });
});
