import type { VaultAccountSummary } from './vaultTypes';

// How an account and the code countdown are shown, shared by the Vault page and its pop-up menu.

export const CODE_PERIOD_SECONDS = 30;

// A record without `has_mfa` counts as a code account when it has neither a password nor a URL.
export function hasCode(account: Pick<VaultAccountSummary, 'has_mfa' | 'has_password' | 'url'>): boolean {
  if (typeof account.has_mfa === 'boolean') return account.has_mfa;
  return !account.has_password && !account.url;
}

// The alias as the user types it to have the code inserted.
export function shownAlias(account: VaultAccountSummary): string {
  return hasCode(account) ? `mfa-${account.alias}` : account.alias;
}

export function urlWithoutScheme(url: string): string {
  return url.replace(/^https?:\/\//, '');
}

export type CountdownLevel = 'success' | 'warning' | 'error';

export function countdownLevel(secondsLeft: number): CountdownLevel {
  if (secondsLeft > 15) return 'success';
  if (secondsLeft > 5) return 'warning';
  return 'error';
}

// The share of the circle still filled, clamped to the period.
export function countdownFraction(secondsLeft: number): number {
  return Math.min(Math.max(secondsLeft, 0), CODE_PERIOD_SECONDS) / CODE_PERIOD_SECONDS;
}
