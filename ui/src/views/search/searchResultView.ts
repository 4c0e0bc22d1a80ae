import type { SearchResult } from '../../services/searchResults';

// How one hybrid search result reads on its card.

export const PREVIEW_CHARACTERS = 160;
const STRONG_RELEVANCE = 0.7;

export interface ResultView {
  uuid: string;
  keyword: string;
  name: string;
  aiGenerated: boolean;
  preview: string;
  // Present only when the result has a score.
  relevance: { percent: string; strong: boolean } | null;
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

export function previewOf(content: string): string {
  const characters = Array.from(content);
  if (characters.length <= PREVIEW_CHARACTERS) return content;
  return characters.slice(0, PREVIEW_CHARACTERS).join('') + '...';
}

export function resultView(result: SearchResult): ResultView {
  const score = typeof result.score === 'number' ? result.score : null;
  return {
    uuid: text(result.uuid),
    keyword: text(result.keyword),
    name: text(result.name) || 'Untitled',
    aiGenerated: result.ai_generated === true,
    preview: previewOf(text(result.snippet)),
    relevance: score === null ? null : { percent: `${Math.round(score * 100)}%`, strong: score > STRONG_RELEVANCE },
  };
}
