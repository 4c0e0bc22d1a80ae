// The search page's last query and results, kept across visits to the page (not across a reload)
// so that coming back shows them again and an edit made from a result can be merged back in.

export type SearchResult = Record<string, unknown> & { uuid?: unknown };

export interface SearchStore {
  query: string;
  results: SearchResult[];
}

const EMPTY_STORE: SearchStore = { query: '', results: [] };
let store: SearchStore = EMPTY_STORE;

export function readSearchStore(): SearchStore {
  return store;
}

export function mergeSearchStore(partial: Partial<SearchStore>): void {
  store = { ...store, ...partial };
}

export function resetSearchStore(): void {
  store = EMPTY_STORE;
}

// Merges the saved snippet's fields into the stored result with its uuid; others stay.
export function updateSearchResult(saved: SearchResult): void {
  const results = store.results.map((result) => (result.uuid === saved.uuid ? { ...result, ...saved } : result));
  store = { ...store, results };
}
