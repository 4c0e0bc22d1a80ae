import type { SelectorOption } from '../../controls/Selector';

// The section's own texts, shown as written in every language.
export const TELEGRAM_TEXTS = {
  description: 'Synchronize your clipboard to your mobile device via a personal Telegram bot.',
  tokenPlaceholder: '123456789:ABCdefGhIJKlmNoPQRsTUVwxyZ-_12345',
  showToken: 'Show token',
  hideToken: 'Hide token',
  copyToken: 'Copy Token',
  expiryLabel: 'Pairing Expiration',
  pairButton: ' Pair via Telegram',
  waiting: ' Waiting for /start message in Telegram...',
  pairedWith: 'Paired with Telegram',
  unpair: 'Unpair',
  loadFailed: 'Failed to load Telegram sync settings',
  tokenCopied: 'Token copied to clipboard',
  copyFailed: 'Failed to copy token',
  enterValidToken: 'Please enter a valid Bot Token',
  sendStart: (code: string) => `Please open Telegram and send /start ${code} to your bot...`,
  timedOut: 'Pairing timed out. Please make sure you sent /start to the bot.',
  paired: 'Successfully paired with Telegram!',
  pairingFailed: 'Telegram pairing failed',
  unpaired: 'Unpaired successfully',
  unpairFailed: 'Failed to unpair Telegram',
} as const;

export const LIFETIME_OPTIONS: readonly SelectorOption[] = [
  { value: 'indefinitely', label: 'Indefinitely' },
  { value: '24h', label: '24 Hours' },
  { value: '7d', label: '7 Days' },
  { value: '30d', label: '30 Days' },
  { value: 'session', label: 'Until App Closes' },
];
