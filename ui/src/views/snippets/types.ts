import type { ContentType, Group } from '../snippetEditor/types';

export type { ContentType, Group };

// A snippet's list row as `get_snippet_summaries` sends it (no payloads).
export interface SnippetSummary {
  uuid: string;
  name: string;
  keyword: string;
  snippet: string;
  description: string;
  matching_mode: 'Strict' | 'Loose';
  case_sensitivity: 'CaseSensitive' | 'CaseInsensitive';
  group_id?: string | null;
  enabled: boolean;
  is_favorite: boolean;
  created_at?: string;
  modified_at?: string;
  ai_generated: boolean;
  content_type: ContentType;
  file_type?: string | null;
  attachment_count?: number;
  [key: string]: unknown;
}

// A text the user typed often, offered as a new snippet.
export interface Recommendation {
  cluster_hash: string;
  representative_text: string;
  occurrence_count: number;
}

// Which snippets the list shows: every one, those without a group, or one group's.
export const UNGROUPED = 'ungrouped';
export type GroupSelection = null | typeof UNGROUPED | { uuid: string };

export type ViewMode = 'list' | 'card';
