import { useCallback, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import type { VaultAccountsPage, VaultAccountSummary } from './vaultTypes';

export const PAGE_SIZE = 24;

// The loaded accounts of the Vault page. A new first page and emptying the list because of the lock
// raise the generation, so that a read still under way (an older search, a further page of it)
// cannot fill the list again.
export function useVaultAccounts() {
  const [accounts, setAccounts] = useState<VaultAccountSummary[]>([]);
  const [total, setTotal] = useState(0);
  const [hasMore, setHasMore] = useState(false);
  const [loading, setLoading] = useState(true);
  const [loadingMore, setLoadingMore] = useState(false);
  const generation = useRef(0);
  const loaded = useRef(0);
  loaded.current = accounts.length;
  const busyMore = useRef(false);

  const read = useCallback(async (search: string, offset: number) => {
    const further = offset > 0;
    if (further) {
      busyMore.current = true;
      setLoadingMore(true);
    } else {
      generation.current += 1;
      busyMore.current = false;
      setLoadingMore(false);
      setLoading(true);
    }
    const started = generation.current;
    const trimmed = search.trim();
    const args: Record<string, unknown> = { limit: PAGE_SIZE, offset };
    if (trimmed !== '') args.search = trimmed;
    try {
      const page = await invoke<VaultAccountsPage>('vault_get_accounts_paginated', args);
      if (generation.current !== started) return;
      const items = page?.items ?? [];
      setAccounts((current) => (further ? [...current, ...items] : items));
      setTotal(page?.total_count ?? 0);
      setHasMore(page?.has_more ?? false);
    } catch (error) {
      console.error('Failed to load Vault accounts:', error);
    } finally {
      if (generation.current === started) {
        if (further) {
          busyMore.current = false;
          setLoadingMore(false);
        } else {
          setLoading(false);
        }
      }
    }
  }, []);

  const readFirst = useCallback((search: string) => read(search, 0), [read]);
  const readMore = useCallback(
    (search: string) => {
      if (busyMore.current) return;
      void read(search, loaded.current);
    },
    [read],
  );

  const emptyForLock = useCallback(() => {
    generation.current += 1;
    busyMore.current = false;
    setAccounts([]);
    setTotal(0);
    setHasMore(false);
    setLoading(false);
    setLoadingMore(false);
  }, []);

  const removeAccount = useCallback((uuid: string) => {
    setAccounts((current) => current.filter((account) => account.uuid !== uuid));
    setTotal((current) => Math.max(0, current - 1));
  }, []);

  const renameAccount = useCallback((uuid: string, alias: string) => {
    setAccounts((current) => current.map((account) => (account.uuid === uuid ? { ...account, alias } : account)));
  }, []);

  return {
    accounts,
    total,
    hasMore,
    loading,
    loadingMore,
    readFirst,
    readMore,
    emptyForLock,
    stopLoading: () => setLoading(false),
    removeAccount,
    renameAccount,
  };
}

export type VaultAccounts = ReturnType<typeof useVaultAccounts>;
