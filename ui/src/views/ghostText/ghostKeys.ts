// What a key does on the ghost-text overlay while it shows a suggestion.
export type GhostKeyAction = 'accept' | 'copy' | 'dismiss' | null;

export function ghostKeyAction(key: string, visible: boolean, hasText: boolean): GhostKeyAction {
  if (!visible) return null;
  if (key === 'Escape') return 'dismiss';
  if (!hasText) return null;
  if (key === 'Tab') return 'accept';
  if (key === 'Enter') return 'copy';
  return null;
}
