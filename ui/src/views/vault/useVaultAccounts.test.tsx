import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { answer, callsOf, resetBridgeDouble } from '../../test/bridgeDouble';
import { useVaultAccounts } from './useVaultAccounts';
import type { VaultAccountsPage } from './vaultTypes';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
afterEach(resetBridgeDouble);

const account = (n: number) => ({ uuid: `u${n}`, alias: `a${n}`, account_name: `n${n}`, usage_count: 0, is_healthy: true });
const page = (from: number, count: number, total: number): VaultAccountsPage => ({
  items: Array.from({ length: count }, (_, i) => account(from + i)),
  total_count: total,
  has_more: from + count < total,
});

// Answers page reads one by one, when the test releases them.
function heldReads() {
  const waiting: ((answer: VaultAccountsPage) => void)[] = [];
  answer('vault_get_accounts_paginated', () => new Promise<VaultAccountsPage>((resolve) => waiting.push(resolve)));
  return waiting;
}

describe('vault account pages', () => {
  it('reads 24 at a time, appends further pages at the loaded count and sends the trimmed search', async () => {
    const waiting = heldReads();
    const { result } = renderHook(() => useVaultAccounts());
    await act(async () => {
      const read = result.current.readFirst('  gh ');
      waiting.shift()!(page(0, 24, 30));
      await read;
    });
    expect(result.current.accounts).toHaveLength(24);
    expect(result.current.hasMore).toBe(true);
    await act(async () => {
      result.current.readMore('  gh ');
      result.current.readMore('  gh ');
    });
    expect(result.current.loadingMore).toBe(true);
    await act(async () => waiting.shift()!(page(24, 6, 30)));
    expect(callsOf('vault_get_accounts_paginated')).toEqual([
      { limit: 24, offset: 0, search: 'gh' },
      { limit: 24, offset: 24, search: 'gh' },
    ]);
    expect(result.current.accounts.map((a) => a.uuid).slice(22)).toEqual(['u22', 'u23', 'u24', 'u25', 'u26', 'u27', 'u28', 'u29']);
    expect(result.current.hasMore).toBe(false);
    expect(result.current.loadingMore).toBe(false);
  });

  it('drops a read that was under way when the lock emptied the list', async () => {
    const waiting = heldReads();
    const { result } = renderHook(() => useVaultAccounts());
    await act(async () => {
      void result.current.readFirst('');
    });
    act(() => result.current.emptyForLock());
    await act(async () => waiting.shift()!(page(0, 3, 3)));
    expect(result.current.accounts).toEqual([]);
    expect(result.current.total).toBe(0);
    expect(result.current.loading).toBe(false);
    expect(callsOf('vault_get_accounts_paginated')[0]).toEqual({ limit: 24, offset: 0 });
  });

  it('keeps only the newest first page when an older read answers after it', async () => {
    const waiting = heldReads();
    const { result } = renderHook(() => useVaultAccounts());
    await act(async () => {
      void result.current.readFirst('old');
      void result.current.readFirst('new');
    });
    await act(async () => waiting[1]!(page(10, 2, 2)));
    await act(async () => waiting[0]!(page(0, 5, 5)));
    expect(result.current.accounts.map((a) => a.uuid)).toEqual(['u10', 'u11']);
    expect(result.current.total).toBe(2);
    expect(result.current.loading).toBe(false);
  });

  it('keeps the list when a read fails, and counts a trashed account out', async () => {
    const waiting = heldReads();
    const { result } = renderHook(() => useVaultAccounts());
    await act(async () => {
      const read = result.current.readFirst('');
      waiting.shift()!(page(0, 2, 2));
      await read;
    });
    answer('vault_get_accounts_paginated', () => Promise.reject('database is locked'));
    await act(() => result.current.readFirst(''));
    expect(result.current.accounts).toHaveLength(2);
    expect(result.current.loading).toBe(false);
    act(() => result.current.removeAccount('u0'));
    act(() => result.current.removeAccount('u1'));
    act(() => result.current.removeAccount('gone'));
    expect(result.current.accounts).toEqual([]);
    expect(result.current.total).toBe(0);
  });
});
