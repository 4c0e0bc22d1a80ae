import type { TranslationKey } from '../../../../i18n';

// Sections whose owners are not built yet, named by their heading key.
export type PendingOwnerId =
  | 'telegramSyncTitle'
  | 'backupRestore';

// A stored preference an unbuilt section will edit, with the value that section assumes when
// none is stored. Secrets are never shown in the clear.
export interface PendingPreference {
  key: string;
  // What the user reads for it.
  label: string;
  defaultValue: string;
  secret?: boolean;
}

export const PENDING_PREFERENCES: Readonly<Record<PendingOwnerId, readonly PendingPreference[]>> = {
  telegramSyncTitle: [
    { key: 'telegram_bot_token', label: 'Telegram Bot Token', defaultValue: '', secret: true },
    { key: 'telegram_expiry', label: 'Pairing Expiration', defaultValue: 'indefinitely' },
    { key: 'telegram_chat_id', label: 'Paired chat', defaultValue: '', secret: true },
  ],
  backupRestore: [],
};

// What a user must know about a section before it is built: what already works under it.
export const PENDING_NOTES: Readonly<Partial<Record<PendingOwnerId, TranslationKey>>> = {};
