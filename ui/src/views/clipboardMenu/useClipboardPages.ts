import { useCallback, type RefObject } from 'react';
import { invoke } from '../../bridge';
import { PAGE_SIZE } from '../magicMenu/types';
import { usePagedRows, type PagedRows } from '../magicMenu/usePagedRows';
import type { ClipboardRow } from './types';

// The history rows, a page at a time, without image data.
export function useClipboardPages(
  reportLoadError: (error: unknown) => void,
  listRef: RefObject<HTMLElement | null>,
): PagedRows<ClipboardRow> {
  const fetchPage = useCallback(async (query: string, offset: number) => {
    const args: Record<string, unknown> = { limit: PAGE_SIZE, offset, includeImages: false };
    const search = query.trim();
    if (search !== '') args.search = search;
    return (await invoke<ClipboardRow[] | null>('get_clipboard_history', args)) ?? [];
  }, []);
  return usePagedRows(fetchPage, reportLoadError, listRef);
}
