import { UNGROUPED, type GroupSelection, type SnippetSummary } from './types';

// The searchable text of each snippet, lower-cased once per load so that a keystroke only
// scans. The fields are kept apart by a character no one types, so no match spans two.
const FIELD_BREAK = '\u0000';

export type SearchIndex = ReadonlyMap<SnippetSummary, string>;

export function buildSearchIndex(snippets: readonly SnippetSummary[]): SearchIndex {
  const text = (value: unknown) => (typeof value === 'string' ? value.toLowerCase() : '');
  return new Map(
    snippets.map((snippet) => [
      snippet,
      [snippet.keyword, snippet.name, snippet.snippet, snippet.description].map(text).join(FIELD_BREAK),
    ]),
  );
}

const groupOf = (snippet: SnippetSummary) => snippet.group_id ?? null;

function inSelection(snippet: SnippetSummary, selection: GroupSelection): boolean {
  if (selection === null) return true;
  if (selection === UNGROUPED) return groupOf(snippet) === null;
  return groupOf(snippet) === selection.uuid;
}

// The snippets the list shows, in the loaded order.
export function visibleSnippets(
  snippets: readonly SnippetSummary[],
  selection: GroupSelection,
  searchText: string,
  index: SearchIndex = buildSearchIndex(snippets),
): SnippetSummary[] {
  const needle = searchText.toLowerCase();
  return snippets.filter(
    (snippet) => inSelection(snippet, selection) && (needle === '' || (index.get(snippet) ?? '').includes(needle)),
  );
}

export interface GroupCounts {
  all: number;
  ungrouped: number;
  byGroup: ReadonlyMap<string, number>;
}

export function groupCounts(snippets: readonly SnippetSummary[]): GroupCounts {
  const byGroup = new Map<string, number>();
  let ungrouped = 0;
  for (const snippet of snippets) {
    const group = groupOf(snippet);
    if (group === null) ungrouped += 1;
    else byGroup.set(group, (byGroup.get(group) ?? 0) + 1);
  }
  return { all: snippets.length, ungrouped, byGroup };
}
