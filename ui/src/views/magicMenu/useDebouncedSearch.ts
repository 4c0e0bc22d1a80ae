import { useEffect, useRef } from 'react';
import { SEARCH_DEBOUNCE_MS } from './types';

// Calls `search` with the query once it has stayed unchanged for the debounce time; every
// change restarts the wait. The first render is not a change.
export function useDebouncedSearch(query: string, search: (query: string) => void): void {
  const latest = useRef(search);
  latest.current = search;
  const previous = useRef(query);

  useEffect(() => {
    if (previous.current === query) return;
    previous.current = query;
    const timer = setTimeout(() => latest.current(query), SEARCH_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [query]);
}
