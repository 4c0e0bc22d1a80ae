import type { Translator } from '../../i18n';
import type { SnippetActions } from './useSnippetActions';
import type { Group, SnippetSummary } from './types';

// What the list and card views need to draw and act on a snippet.
export interface SnippetViewProps {
  snippets: readonly SnippetSummary[];
  groupNames: ReadonlyMap<string, string>;
  keyboardIndex: number;
  t: Translator;
  actions: SnippetActions;
  isBlurred: (uuid: string) => boolean;
  isHidden: (uuid: string) => boolean;
  onToggleBlur: (uuid: string) => void;
  onOpen: (snippet: SnippetSummary) => void;
}

export const groupNameMap = (groups: readonly Group[]) => new Map(groups.map((group) => [group.uuid, group.name]));

export const modeLabel = (snippet: SnippetSummary) =>
  `${snippet.matching_mode === 'Loose' ? 'Loose' : 'Strict'}${snippet.case_sensitivity === 'CaseInsensitive' ? ' · CI' : ''}`;
