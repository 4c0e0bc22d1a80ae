import { useCallback, useRef, useState, type Dispatch, type RefObject, type SetStateAction } from 'react';
import { PAGE_SIZE } from './types';

// One page of `query` from `offset`, a page size of rows at most.
export type FetchPage<Row> = (query: string, offset: number) => Promise<Row[]>;

export interface PagedRows<Row> {
  rows: Row[];
  setRows: Dispatch<SetStateAction<Row[]>>;
  // Page 0 of `query` in place of the rows shown; the list scrolls back to the top.
  loadFirstPage: (query: string) => Promise<void>;
  // The next page of the query the rows were loaded with, when more may exist and none is loading.
  loadMore: () => void;
  // The query of the last first-page request, answered or not.
  requestedQuery: () => string;
}

// A list's rows, a page at a time; a page that comes back full says more may exist. Loads may
// overlap: only the latest one's answer is used, so a fast typist's rows arrive in order.
export function usePagedRows<Row>(
  fetchPage: FetchPage<Row>,
  reportLoadError: (error: unknown) => void,
  listRef: RefObject<HTMLElement | null>,
  pageSize: number = PAGE_SIZE,
): PagedRows<Row> {
  const [rows, setRows] = useState<Row[]>([]);
  // Refs, not state: a scroll and a key press in one frame must not start two loads.
  const sequence = useRef(0);
  const loading = useRef(false);
  const more = useRef(true);
  const loadedQuery = useRef('');
  const requested = useRef('');
  const shown = useRef(0);

  const load = useCallback(
    async (query: string, offset: number, append: boolean) => {
      const mine = ++sequence.current;
      loading.current = true;
      try {
        const page = await fetchPage(query, offset);
        if (mine !== sequence.current) return;
        loadedQuery.current = query;
        if (append) {
          shown.current += page.length;
          setRows((current) => [...current, ...page]);
        } else {
          shown.current = page.length;
          setRows(page);
          listRef.current?.scrollTo?.({ top: 0 });
        }
        more.current = page.length === pageSize;
      } catch (error) {
        if (mine === sequence.current) reportLoadError(error);
      } finally {
        if (mine === sequence.current) loading.current = false;
      }
    },
    [fetchPage, listRef, reportLoadError, pageSize],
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
