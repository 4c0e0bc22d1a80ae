// The block structure of a markdown text: code blocks, display formulas, lists, tables,
// headings, blank lines and text lines, in text order. Inline content stays raw text here.

export type Block =
  | { kind: 'code'; text: string }
  | { kind: 'displayMath'; source: string }
  | { kind: 'bulletList'; items: string[] }
  | { kind: 'numberedList'; items: string[] }
  | { kind: 'table'; header: string[]; rows: string[][] }
  | { kind: 'heading'; level: number; text: string }
  | { kind: 'blank' }
  | { kind: 'line'; text: string };

const FENCED_CODE = /```([\s\S]*?)```/g;
const DISPLAY_MATH = /(\$\$[\s\S]*?\$\$)/;
const BULLET_ITEM = /^[-*]\s/;
const NUMBERED_ITEM = /^\d+\.\s/;
const HEADING = /^(#{1,6})\s+([\s\S]*)$/;

// A code block's content without its language-tag line.
function codeContent(inner: string): string {
  const lineBreak = inner.indexOf('\n');
  return lineBreak === -1 ? inner : inner.slice(lineBreak + 1);
}

const isTableLine = (line: string) => line.length > 0 && line.startsWith('|') && line.endsWith('|');

function splitCells(line: string): string[] {
  return line.split('|').slice(1, -1).map((cell) => cell.trim());
}

export function isSeparatorRow(line: string): boolean {
  const trimmed = line.trim();
  if (!isTableLine(trimmed)) return false;
  const cells = trimmed.split('|').slice(1, -1);
  return cells.length > 0 && cells.every((cell) => /^[-:\s]*$/.test(cell) && cell.includes('-'));
}

// Consecutive lines matching `marker` from `start`, each without its marker.
function collectItems(lines: string[], start: number, marker: RegExp): { items: string[]; next: number } {
  const items: string[] = [];
  let index = start;
  while (index < lines.length && marker.test(lines[index]!)) {
    items.push(lines[index]!.replace(marker, ''));
    index += 1;
  }
  return { items, next: index };
}

function collectTable(lines: string[], start: number): { block: Block; next: number } {
  const rows: string[][] = [];
  let index = start;
  while (index < lines.length && isTableLine(lines[index]!)) {
    if (!isSeparatorRow(lines[index]!)) rows.push(splitCells(lines[index]!));
    index += 1;
  }
  const [header = [], ...body] = rows;
  return { block: { kind: 'table', header, rows: body }, next: index };
}

function lineBlocks(segment: string, blocks: Block[]): void {
  const lines = segment.split('\n');
  let index = 0;
  while (index < lines.length) {
    const line = lines[index]!;
    if (BULLET_ITEM.test(line)) {
      const { items, next } = collectItems(lines, index, BULLET_ITEM);
      blocks.push({ kind: 'bulletList', items });
      index = next;
    } else if (NUMBERED_ITEM.test(line)) {
      const { items, next } = collectItems(lines, index, NUMBERED_ITEM);
      blocks.push({ kind: 'numberedList', items });
      index = next;
    } else if (isTableLine(line) && !isSeparatorRow(line)) {
      const { block, next } = collectTable(lines, index);
      blocks.push(block);
      index = next;
    } else {
      const heading = line.match(HEADING);
      if (heading) blocks.push({ kind: 'heading', level: heading[1]!.length, text: heading[2]! });
      else if (line.trim() === '') blocks.push({ kind: 'blank' });
      else blocks.push({ kind: 'line', text: line });
      index += 1;
    }
  }
}

function mathAndLineBlocks(segment: string, blocks: Block[]): void {
  for (const part of segment.split(DISPLAY_MATH)) {
    if (part === '') continue;
    if (part.startsWith('$$') && part.endsWith('$$') && part.length > 4) {
      blocks.push({ kind: 'displayMath', source: part.slice(2, -2).trim() });
    } else {
      lineBlocks(part, blocks);
    }
  }
}

export function parseBlocks(text: string): Block[] {
  const blocks: Block[] = [];
  let last = 0;
  for (const match of text.matchAll(FENCED_CODE)) {
    if (match.index! > last) mathAndLineBlocks(text.slice(last, match.index), blocks);
    blocks.push({ kind: 'code', text: codeContent(match[1]!) });
    last = match.index! + match[0].length;
  }
  if (last < text.length) mathAndLineBlocks(text.slice(last), blocks);
  return blocks;
}
