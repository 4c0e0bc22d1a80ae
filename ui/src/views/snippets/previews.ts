import type { ContentType, SnippetSummary } from './types';

// What a list row or card shows of a snippet's content.

export const LIST_PREVIEW_LIMIT = 100;
export const CARD_PREVIEW_LIMIT = 60;

// One line of at most `limit` characters (code points), "…" marking a cut.
export function shorten(text: string, limit: number): string {
  const line = text.replace(/\r/g, '').replace(/\n/g, ' ');
  if (line.length <= limit) return line;
  const characters = Array.from(line);
  return characters.length <= limit ? line : `${characters.slice(0, limit).join('')}…`;
}

const attachmentCount = (snippet: SnippetSummary) => snippet.attachment_count ?? 0;
const bracketed = (text: string) => `[${text}]`;
const fileTypeOr = (snippet: SnippetSummary, fallback: string) => bracketed(snippet.file_type || fallback);
const customItems = (snippet: SnippetSummary) => `[custom · ${attachmentCount(snippet)} items]`;

export function listPreview(snippet: SnippetSummary): string {
  const count = attachmentCount(snippet);
  if (count > 1) return `[${snippet.content_type.toLowerCase()} · ${count} items]`;
  switch (snippet.content_type) {
    case 'Image':
      return '[image]';
    case 'Audio':
    case 'AudioWithText':
      return fileTypeOr(snippet, 'audio');
    case 'Video':
    case 'VideoWithText':
      return fileTypeOr(snippet, 'video');
    case 'File':
    case 'TextWithFile':
      return fileTypeOr(snippet, 'file');
    case 'Custom':
      return customItems(snippet);
    default:
      return shorten(snippet.snippet ?? '', LIST_PREVIEW_LIMIT);
  }
}

export function cardPreview(snippet: SnippetSummary): string {
  switch (snippet.content_type) {
    case 'Image':
      return '[image]';
    case 'File':
    case 'TextWithFile':
      return '[file]';
    case 'Custom':
      return customItems(snippet);
    default:
      return shorten(snippet.snippet ?? '', CARD_PREVIEW_LIMIT);
  }
}

export interface ContentBadge {
  icon: string;
  title: string;
}

const CONTENT_BADGES: Partial<Record<ContentType, ContentBadge>> = {
  Image: { icon: '🖼️', title: 'Image snippet' },
  Both: { icon: '📝🖼️', title: 'Text + Image' },
  File: { icon: '📎', title: 'File snippet' },
  TextWithFile: { icon: '📝📎', title: 'Text + File' },
  Audio: { icon: '🎵', title: 'Audio snippet' },
  Video: { icon: '🎬', title: 'Video snippet' },
  AudioWithText: { icon: '📝🎵', title: 'Text + Audio' },
  VideoWithText: { icon: '📝🎬', title: 'Text + Video' },
};

// The list row's content-type mark; plain and rich text carry none.
export function contentBadge(snippet: SnippetSummary): ContentBadge | null {
  if (snippet.content_type === 'Custom') {
    const count = attachmentCount(snippet);
    return { icon: count !== 0 ? `🎨 ${count}` : '🎨', title: `Custom · ${count} attachments` };
  }
  return CONTENT_BADGES[snippet.content_type] ?? null;
}
