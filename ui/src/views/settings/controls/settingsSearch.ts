import { createContext, useContext, useLayoutEffect, type RefObject } from 'react';

// The settings search, trimmed and in lower case; empty shows everything.
export const SettingsSearchContext = createContext('');

// Hides the section while a search runs and its text (title, labels, hints, values) does not hold
// the searched words: a search for "telegram" or "backup" leaves the sections about them.
export function useSearchFilter(section: RefObject<HTMLElement | null>): void {
  const query = useContext(SettingsSearchContext);
  useLayoutEffect(() => {
    const element = section.current;
    if (!element) return;
    element.hidden = query !== '' && !(element.textContent ?? '').toLowerCase().includes(query);
  });
}

export function searchQuery(searchText: string): string {
  return searchText.trim().toLowerCase();
}
