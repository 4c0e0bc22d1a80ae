import { useCallback, useEffect, useState } from 'react';
import { invoke, listen } from '../../bridge';
import { mergeSearchStore, readSearchStore, resetSearchStore, type SearchResult } from '../../services/searchResults';

export const SEARCH_LIMIT = 20;
export const PULLING_MODEL_EVENT = 'search-pulling-model';

// The query, the results and the request in flight. Starts from the search store, so leaving
// the page and coming back shows the last search without asking again.
export function useSearch(onError: (error: unknown) => void) {
  const [query, setQueryState] = useState(() => readSearchStore().query);
  const [results, setResults] = useState<SearchResult[]>(() => readSearchStore().results);
  const [loading, setLoading] = useState(false);
  const [pulling, setPulling] = useState(false);

  useEffect(() => {
    let unlisten: (() => void) | null = null;
    let gone = false;
    void listen(PULLING_MODEL_EVENT, () => setPulling(true)).then((stop) => {
      if (gone) stop();
      else unlisten = stop;
    });
    return () => {
      gone = true;
      unlisten?.();
    };
  }, []);

  const setQuery = useCallback((text: string) => {
    setQueryState(text);
    mergeSearchStore({ query: text });
  }, []);

  const search = useCallback(async () => {
    if (query.trim() === '') return;
    setLoading(true);
    setPulling(false);
    try {
      const found = (await invoke<SearchResult[] | null>('hybrid_search', { query, limit: SEARCH_LIMIT })) ?? [];
      setResults(found);
      mergeSearchStore({ query, results: found });
    } catch (error) {
      onError(error);
    } finally {
      setLoading(false);
      setPulling(false);
    }
  }, [query, onError]);

  const clear = useCallback(() => {
    setQueryState('');
    setResults([]);
    resetSearchStore();
  }, []);

  return { query, setQuery, results, loading, pulling, search, clear };
}
