// The vault's statistics as the program reports them, and the shares the tab derives.

export interface AccountTrigger {
  uuid: string;
  accountName: string;
  issuer: string;
  triggerCount: number;
}

export interface MfaStatistics {
  totalAccounts: number;
  favoriteAccounts: number;
  trashedAccounts: number;
  unprotectedAccounts: number;
  passwordAccounts: number;
  passwordOnlyAccounts: number;
  passwordAndMfaAccounts: number;
  passwordHistoryAccounts: number;
  mfaAccounts: number;
  mfaOnlyAccounts: number;
  notesAccounts: number;
  customFieldAccounts: number;
  totalMfaTriggers: number;
  accountTriggerRanking: AccountTrigger[];
  providerBreakdown: Record<string, number>;
  methodCounts: Record<string, number>;
}

export interface Share {
  name: string;
  count: number;
  percent: number;
}

// Entries with their rounded share of the sum, in the order given.
export function shares(counts: Readonly<Record<string, number>>): Share[] {
  const entries = Object.entries(counts ?? {});
  const sum = entries.reduce((total, [, count]) => total + count, 0);
  return entries.map(([name, count]) => ({ name, count, percent: sum > 0 ? Math.round((count / sum) * 100) : 0 }));
}

// The method most accounts use; the first of equals.
export function primaryMethod(methods: readonly Share[]): Share | null {
  return methods.reduce<Share | null>((best, method) => (best === null || method.count > best.count ? method : best), null);
}

export function activeAccounts(statistics: MfaStatistics): { active: number; percent: number } {
  const active = (statistics.accountTriggerRanking ?? []).filter((entry) => entry.triggerCount > 0).length;
  const total = statistics.mfaAccounts;
  return { active, percent: total > 0 ? Math.round((active / total) * 100) : 0 };
}

export const VAULT_LOCKED_ERROR = 'Vault is locked';
