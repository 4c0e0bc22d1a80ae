import { useCallback, useRef, type RefObject } from 'react';
import { invoke } from '../../bridge';
import { usePagedRows } from '../magicMenu/usePagedRows';
import { historyRequest, type HistoryFilter } from './historyRequest';
import { HISTORY_PAGE_SIZE, type HistoryEntry } from './historyTypes';

// The history rows a page at a time, for the search text and the filter currently chosen.
export function useHistoryPages(
  filter: HistoryFilter,
  reportLoadError: (error: unknown) => void,
  listRef: RefObject<HTMLElement | null>,
) {
  // Read at each load, so the rows always answer the filter on screen.
  const latestFilter = useRef(filter);
  latestFilter.current = filter;
  const fetchPage = useCallback(async (query: string, offset: number) => {
    const request = historyRequest(latestFilter.current, query, offset, HISTORY_PAGE_SIZE);
    return (await invoke<HistoryEntry[] | null>('get_clipboard_history', { ...request })) ?? [];
  }, []);
  return usePagedRows(fetchPage, reportLoadError, listRef, HISTORY_PAGE_SIZE);
}
