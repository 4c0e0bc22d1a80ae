import { useCallback, useRef, useState, type Dispatch, type RefObject, type SetStateAction } from 'react';
import { invoke } from '../../bridge';
import { PAGE_SIZE } from '../magicMenu/types';
import type { ClipboardRow } from './types';

export interface ClipboardPages {
  rows: ClipboardRow[];
  setRows: Dispatch<SetStateAction<ClipboardRow[]>>;
  // Page 0 of `query` in place of the rows shown; the list scrolls back to the top.
  loadFirstPage: (query: string) => Promise<void>;
  // The next page of the rows' query, when more may exist and none is loading.
  loadMore: () => void;
  // The query of the last first-page request, answered or not.
  requestedQuery: () => string;
}

// The history rows, a page at a time, without image data. Loads may overlap: only the latest
// one's answer is used, so a fast typist's rows arrive in order.
export function useClipboardPages(
  reportLoadError: (error: unknown) => void,
  listRef: RefObject<HTMLElement | null>,
): ClipboardPages {
  const [rows, setRows] = useState<ClipboardRow[]>([]);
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
      const args: Record<string, unknown> = { limit: PAGE_SIZE, offset, includeImages: false };
      const search = query.trim();
      if (search !== '') args.search = search;
      try {
        const page = (await invoke<ClipboardRow[] | null>('get_clipboard_history', args)) ?? [];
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
        more.current = page.length === PAGE_SIZE;
      } catch (error) {
        if (mine === sequence.current) reportLoadError(error);
      } finally {
        if (mine === sequence.current) loading.current = false;
      }
    },
    [listRef, reportLoadError],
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
