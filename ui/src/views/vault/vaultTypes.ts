// Records the vault commands answer with, as far as the pages read them.

export interface VaultAccountSummary {
  uuid: string;
  alias: string;
  issuer?: string | null;
  account_name: string;
  username?: string | null;
  url?: string | null;
  has_password?: boolean;
  has_mfa?: boolean;
  usage_count: number;
  is_healthy: boolean;
}

export interface VaultAccountsPage {
  items?: VaultAccountSummary[];
  total_count?: number;
  has_more?: boolean;
}

export interface VaultLockState {
  has_pin: boolean;
  is_unlocked: boolean;
}

export interface CsvImportResult {
  imported: number;
  skipped: number;
}
