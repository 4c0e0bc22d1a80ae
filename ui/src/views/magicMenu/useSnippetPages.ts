import { useCallback, useRef, useState, type Dispatch, type RefObject, type SetStateAction } from 'react';
import { invoke } from '../../bridge';
import type { ShowToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import { PAGE_SIZE, type SnippetRow } from './types';

export interface SnippetPages {
  rows: SnippetRow[];
  setRows: Dispatch<SetStateAction<SnippetRow[]>>;
  // Page 0 of `query` in place of the rows shown; the list scrolls back to the top.
  loadFirstPage: (query: string) => Promise<void>;
  // The next page of the query the rows were loaded with, when more may exist and none is loading.
  loadMore: () => void;
  // The query of the last first-page request, answered or not.
  requestedQuery: () => string;
}

// The menu's rows, a page of PAGE_SIZE at a time. A page that comes back full says more may exist.
export function useSnippetPages(showToast: ShowToast, listRef: RefObject<HTMLElement | null>): SnippetPages {
  const [rows, setRows] = useState<SnippetRow[]>([]);
  // Refs, not state: a scroll and a key press in one frame must not start two loads.
  const loading = useRef(false);
  const more = useRef(true);
  const loadedQuery = useRef('');
  const requested = useRef('');
  const shown = useRef(0);

  const load = useCallback(
    async (query: string, offset: number, append: boolean) => {
      loading.current = true;
      try {
        const args: Record<string, unknown> = { limit: PAGE_SIZE, offset };
        if (query !== '') args.search = query;
        const page = (await invoke<SnippetRow[] | null>('get_snippet_summaries_paginated', args)) ?? [];
        loadedQuery.current = query;
        if (append) {
          shown.current += page.length;
          setRows((current) => [...current, ...page]);
        } else {
          shown.current = page.length;
          setRows(page);
          listRef.current?.scrollTo?.({ top: 0 });
        }
        more.current = page.length === PAGE_SIZE;
      } catch (error) {
        reportError(error, showToast, 'Failed to load snippets');
      } finally {
        loading.current = false;
      }
    },
    [listRef, showToast],
  );

  const loadFirstPage = useCallback(
    (query: string) => {
      requested.current = query;
      more.current = true;
      return load(query, 0, false);
    },
    [load],
  );

  const loadMore = useCallback(() => {
    if (!more.current || loading.current) return;
    void load(loadedQuery.current, shown.current, true);
  }, [load]);

  const requestedQuery = useCallback(() => requested.current, []);
  return { rows, setRows, loadFirstPage, loadMore, requestedQuery };
}
