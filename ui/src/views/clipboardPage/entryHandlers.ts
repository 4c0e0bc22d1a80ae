import type { HistoryEntry } from './historyTypes';
import type { PinMove } from './pinOrder';

// What a card's controls do; one stable object for every card of the page.
export interface EntryHandlers {
  copy: (entry: HistoryEntry) => void;
  toggleFavorite: (entry: HistoryEntry) => void;
  send: (entry: HistoryEntry) => void;
  movePin: (entry: HistoryEntry, move: PinMove) => void;
  // Resolves true once stored.
  save: (entry: HistoryEntry, content: string) => Promise<boolean>;
  openInEditor: (entry: HistoryEntry) => void;
  draft: (entry: HistoryEntry) => void;
  addTag: (entry: HistoryEntry, tag: string) => void;
  removeTag: (entry: HistoryEntry, tag: string) => void;
  toggleBlur: (entry: HistoryEntry) => void;
  toggleReveal: (entry: HistoryEntry) => void;
  remove: (entry: HistoryEntry) => void;
  toggleQueued: (entry: HistoryEntry) => void;
}

// How one card stands among the others.
export interface EntryState {
  copied: boolean;
  sent: boolean;
  drafting: boolean;
  multiSelect: boolean;
  queued: boolean;
  telegram: boolean;
  // On the blur list, and whether it is drawn blurred now.
  blurListed: boolean;
  blurred: boolean;
  // Pin order moves, offered for favourites while the whole history is shown.
  canMoveUp: boolean;
  canMoveDown: boolean;
}
