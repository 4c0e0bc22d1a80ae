import { isSeparatorRow } from './blocks';
import { isCitationDefinition } from './citations';

// Plain text of a markdown answer, for inserting into another application.

function stripFences(text: string): string {
  return text
    .replace(/```[^\n]*\n([\s\S]*?)```/g, (_, content: string) => content.trimEnd())
    .replace(/```([\s\S]*?)```/g, (_, content: string) => content.trimEnd());
}

const isTableLine = (line: string) => line.length > 0 && line.startsWith('|') && line.endsWith('|');

function stripLine(line: string): string | null {
  if (isSeparatorRow(line) || isCitationDefinition(line)) return null;
  let result = isTableLine(line)
    ? line
        .split('|')
        .slice(1, -1)
        .map((cell) => cell.trim())
        .join('  |  ')
    : line;
  result = result.replace(/^#{1,6}\s+/, '').replace(/^>\s?/, '');
  if (/^[*\-_]{3,}$/.test(result.trim())) return null;
  return result;
}

const INLINE_REDUCTIONS: ReadonlyArray<[RegExp, string]> = [
  [/<br\s*\/?>/gi, '\n'],
  [/<[^>]*>/g, ''],
  [/<[\s\S]*$/, ''],
  [/!\[([^\]]*)\]\([^)]*\)/g, '$1'],
  [/\[([^\]]*)\]\([^)]*\)/g, '$1'],
  [/`([^`]+)`/g, '$1'],
  [/\$\$([\s\S]*?)\$\$/g, '$1'],
  [/(?<!\$)\$(?!\s)([^\n]+?)(?<!\s)\$(?!\$)/g, '$1'],
  [/\*\*\*([\s\S]+?)\*\*\*/g, '$1'],
  [/\*\*([\s\S]+?)\*\*/g, '$1'],
  [/__([\s\S]+?)__/g, '$1'],
  [/\*([^*\n]+)\*/g, '$1'],
  [/_([^_\n]+)_/g, '$1'],
  [/~~([^~]+)~~/g, '$1'],
];

export function stripMarkdown(text: string): string {
  if (!text) return '';
  const unfenced = stripFences(text.replace(/\r\n/g, '\n'));
  const lines = unfenced
    .split('\n')
    .map(stripLine)
    .filter((line): line is string => line !== null);
  const reduced = INLINE_REDUCTIONS.reduce((current, [pattern, replacement]) => current.replace(pattern, replacement), lines.join('\n'));
  return reduced
    .replace(/[^\S\n]+$/gm, '')
    .replace(/\n{3,}/g, '\n\n')
    .trim();
}
