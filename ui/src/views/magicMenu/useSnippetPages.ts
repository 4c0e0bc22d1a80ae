import { useCallback, type RefObject } from 'react';
import { invoke } from '../../bridge';
import type { ShowToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import { PAGE_SIZE, type SnippetRow } from './types';
import { usePagedRows, type PagedRows } from './usePagedRows';

// The menu's snippet rows, a page at a time.
export function useSnippetPages(showToast: ShowToast, listRef: RefObject<HTMLElement | null>): PagedRows<SnippetRow> {
  const fetchPage = useCallback(async (query: string, offset: number) => {
    const args: Record<string, unknown> = { limit: PAGE_SIZE, offset };
    if (query !== '') args.search = query;
    return (await invoke<SnippetRow[] | null>('get_snippet_summaries_paginated', args)) ?? [];
  }, []);
  const reportLoadError = useCallback(
    (error: unknown) => reportError(error, showToast, 'Failed to load snippets'),
    [showToast],
  );
  return usePagedRows(fetchPage, reportLoadError, listRef);
}
