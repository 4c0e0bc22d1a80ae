// The records the magic menu reads from the program; only the fields it uses.

export interface SnippetRow {
  uuid: string;
  keyword: string;
  name: string;
  snippet: string;
  is_favorite: boolean;
}

export interface Suggestion {
  cluster_hash: string;
  representative_text: string;
  occurrence_count: number;
}

export interface BlurredItem {
  item_type: string;
  item_id: string;
}

export const PAGE_SIZE = 20;
export const SEARCH_DEBOUNCE_MS = 150;
