// The search page's last results, kept across visits to the page so that an edit made from a
// result can be merged back into it.

type SearchResult = Record<string, unknown> & { uuid?: unknown };

let cachedResults: SearchResult[] = [];

export function setCachedSearchResults(results: SearchResult[]): void {
  cachedResults = results;
}

export function getCachedSearchResults(): readonly SearchResult[] {
  return cachedResults;
}

// Merges the saved snippet's fields into the cached result with its uuid; others stay.
export function updateSearchResult(saved: SearchResult): void {
  cachedResults = cachedResults.map((result) => (result.uuid === saved.uuid ? { ...result, ...saved } : result));
}
