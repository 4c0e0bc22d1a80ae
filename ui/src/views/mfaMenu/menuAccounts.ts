import type { VaultAccountSummary } from '../vault/vaultTypes';

// The menu's list: accounts matching the window the user came from first, each account once.
export function mergeMatching(all: VaultAccountSummary[], matching: VaultAccountSummary[]): VaultAccountSummary[] {
  if (matching.length === 0) return all;
  const first = new Set(matching.map((account) => account.uuid));
  return [...matching, ...all.filter((account) => !first.has(account.uuid))];
}

// A row is shown when the search occurs, ignoring case, in its alias, name, issuer, user or URL.
export function filterAccounts(accounts: VaultAccountSummary[], search: string): VaultAccountSummary[] {
  const needle = search.toLowerCase();
  if (needle === '') return accounts;
  return accounts.filter((account) =>
    [account.alias, account.account_name, account.issuer, account.username, account.url].some((field) =>
      (field ?? '').toLowerCase().includes(needle),
    ),
  );
}
