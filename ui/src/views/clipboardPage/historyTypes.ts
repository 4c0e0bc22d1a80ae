import type { ClipboardRow } from '../clipboardMenu/types';

// The history records the clipboard page reads from the program; only the fields it uses.

export interface HistoryEntry extends ClipboardRow {
  html_content: string | null;
  tags: string[] | null;
  pinned_order: number;
  use_count: number;
}

export interface TagWithColor {
  tag: string;
  color: string;
  count: number;
}

export interface Recommendation {
  cluster_hash: string;
  representative_text: string;
  occurrence_count: number;
}

export const HISTORY_PAGE_SIZE = 50;
