// Texts the clipboard page shows.

export const SEARCH_PLACEHOLDER = 'Search clipboard history…';
export const EMPTY_HISTORY = 'Clipboard history is empty.';
export const NO_MATCHES = 'No entries match.';

export const TELEGRAM_SENDING = 'Sending to Telegram...';
export const TELEGRAM_SENT = 'Sent to Telegram successfully!';
export const TELEGRAM_FAILED = 'Telegram Sync Failed';
export const TELEGRAM_NO_IMAGE = 'Could not retrieve image data from database.';

export const CLEAR_QUESTION =
  'Delete the whole clipboard history? Favourites and pinned entries go too. This cannot be undone.';
export const CLEARED = 'Clipboard history cleared';
export const EXPORT_CANCELLED = 'Export cancelled by user';

export function exportedText(count: number): string {
  return `Exported ${count} entr${count === 1 ? 'y' : 'ies'}`;
}

export function queueLeftText(count: number): string {
  return `Paste queue: ${count} left`;
}

// A use count as shown beside the age.
export function usesText(count: number): string {
  return `${count} use${count === 1 ? '' : 's'}`;
}
