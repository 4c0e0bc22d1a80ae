import type { ContentType, SnippetDraft } from '../types';
import { contentTypeOf } from './contentTypes';

// The fields the editor collects, initialised from a draft or a stored snippet.

export interface EditorForm {
  keyword: string;
  name: string;
  description: string;
  text: string;
  groupId: string;
  matchingMode: string;
  caseSensitivity: string;
  contentType: ContentType;
  appWhitelist: string;
  appBlacklist: string;
  // Carried from the stored snippet only: the editor has no field for it.
  hotkey: string;
  isFavorite: boolean;
}

const textOf = (value: unknown) => (typeof value === 'string' ? value : '');
const choiceOf = (value: unknown, fallback: string) => (typeof value === 'string' && value !== '' ? value : fallback);

export function formFromSnippet(snippet: SnippetDraft | null | undefined): EditorForm {
  const source = snippet ?? {};
  return {
    keyword: textOf(source.keyword),
    name: textOf(source.name),
    description: textOf(source.description),
    text: textOf(source.snippet),
    groupId: textOf(source.group_id),
    matchingMode: choiceOf(source.matching_mode, 'Strict'),
    caseSensitivity: choiceOf(source.case_sensitivity, 'CaseSensitive'),
    contentType: contentTypeOf(source.content_type),
    appWhitelist: textOf(source.app_whitelist),
    appBlacklist: textOf(source.app_blacklist),
    hotkey: textOf(source.hotkey),
    isFavorite: source.is_favorite === true,
  };
}

export function sameForm(a: EditorForm, b: EditorForm): boolean {
  return (Object.keys(a) as (keyof EditorForm)[]).every((field) => a[field] === b[field]);
}

export type EditMode = 'new' | 'prepared' | 'edit';

export function editModeOf(snippet: SnippetDraft | null | undefined): EditMode {
  if (!snippet) return 'new';
  return typeof snippet.uuid === 'string' && snippet.uuid !== '' ? 'edit' : 'prepared';
}
