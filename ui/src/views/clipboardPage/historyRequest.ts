// The filter the page's controls set, and the `get_clipboard_history` request made of it.

export const CONTENT_TYPES = ['Text', 'Link', 'Code', 'RichText', 'Image', 'Typed'] as const;
export const TIME_RANGES = ['24h', '7d', '30d', 'all'] as const;
export const SORT_ORDERS = ['date_desc', 'date_asc', 'usage_desc'] as const;

export type TimeRange = (typeof TIME_RANGES)[number];
export type SortOrder = (typeof SORT_ORDERS)[number];

export interface HistoryFilter {
  contentType: string;
  sourceApp: string;
  timeRange: TimeRange;
  tag: string;
  // Empty: any use count.
  minUseCount: string;
  sortBy: SortOrder;
}

export const NO_FILTER: HistoryFilter = {
  contentType: '',
  sourceApp: '',
  timeRange: 'all',
  tag: '',
  minUseCount: '',
  sortBy: 'date_desc',
};

export interface HistoryRequest {
  limit: number;
  offset: number;
  includeImages: false;
  search?: string;
  filter?: Record<string, string | number>;
}

// A whole non-negative number, or null for anything else ("", "1.5", "-2", "abc").
export function parseUseCount(text: string): number | null {
  const trimmed = text.trim();
  return /^\d+$/.test(trimmed) ? Number(trimmed) : null;
}

// Only what narrows or reorders the list goes into the filter, and a request that changes neither
// carries none: the program answers an unfiltered first page from memory.
export function filterArgument(filter: HistoryFilter): Record<string, string | number> | undefined {
  const argument: Record<string, string | number> = {};
  if (filter.contentType !== '') argument.contentType = filter.contentType;
  if (filter.sourceApp !== '') argument.sourceApp = filter.sourceApp;
  if (filter.timeRange !== 'all') argument.timeRange = filter.timeRange;
  if (filter.tag !== '') argument.tag = filter.tag;
  const minUseCount = parseUseCount(filter.minUseCount);
  if (minUseCount !== null && minUseCount > 0) argument.minUseCount = minUseCount;
  if (filter.sortBy !== 'date_desc') argument.sortBy = filter.sortBy;
  return Object.keys(argument).length > 0 ? argument : undefined;
}

// One page of the history: entries without their image data (pictures come on demand), the
// trimmed search text when there is one.
export function historyRequest(filter: HistoryFilter, query: string, offset: number, limit: number): HistoryRequest {
  const request: HistoryRequest = { limit, offset, includeImages: false };
  const search = query.trim();
  if (search !== '') request.search = search;
  const argument = filterArgument(filter);
  if (argument) request.filter = argument;
  return request;
}

export const isFiltered = (filter: HistoryFilter) => filterArgument(filter) !== undefined;
