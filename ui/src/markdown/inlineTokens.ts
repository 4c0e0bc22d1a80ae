// Inline markdown as tokens: the line is scanned left to right for the next match of any form;
// at one position the earlier form in this list wins.

export type InlineToken =
  | { kind: 'text'; text: string }
  | { kind: 'code'; text: string }
  | { kind: 'citation'; number: number }
  | { kind: 'link'; text: string; url: string }
  | { kind: 'math'; source: string }
  | { kind: 'boldItalic'; children: InlineToken[] }
  | { kind: 'bold'; children: InlineToken[] }
  | { kind: 'italic'; children: InlineToken[] };

interface InlineForm {
  pattern: RegExp;
  token(match: RegExpExecArray): InlineToken;
}

const INLINE_FORMS: readonly InlineForm[] = [
  { pattern: /`([^`]+)`/g, token: (m) => ({ kind: 'code', text: m[1]! }) },
  { pattern: /\[(\d{1,2})\]/g, token: (m) => ({ kind: 'citation', number: Number(m[1]) }) },
  { pattern: /\[([^\]]+)\]\((https?:\/\/[^\s)]+)\)/g, token: (m) => ({ kind: 'link', text: m[1]!, url: m[2]! }) },
  {
    // Neither delimiter may touch another "$", and the formula may not begin or end with white
    // space: "$5 and $10" is two amounts of money, not a formula.
    pattern: /(?<!\$)\$([^\s$](?:[^$\n]*[^\s$])?)\$(?!\$)/g,
    token: (m) => ({ kind: 'math', source: m[1]!.trim() }),
  },
  { pattern: /\*\*\*([\s\S]+?)\*\*\*/g, token: (m) => ({ kind: 'boldItalic', children: tokenizeInline(m[1]!) }) },
  {
    pattern: /\*\*([\s\S]+?)\*\*|__([\s\S]+?)__/g,
    token: (m) => ({ kind: 'bold', children: tokenizeInline(m[1] ?? m[2]!) }),
  },
  {
    pattern: /\*([^*\n]+?)\*|_([^_\n]+?)_/g,
    token: (m) => ({ kind: 'italic', children: tokenizeInline(m[1] ?? m[2]!) }),
  },
];

function earliestMatch(text: string, from: number): { form: InlineForm; match: RegExpExecArray } | null {
  let best: { form: InlineForm; match: RegExpExecArray } | null = null;
  for (const form of INLINE_FORMS) {
    form.pattern.lastIndex = from;
    const match = form.pattern.exec(text);
    if (match && (!best || match.index < best.match.index)) best = { form, match };
  }
  return best;
}

export function tokenizeInline(text: string): InlineToken[] {
  const tokens: InlineToken[] = [];
  let position = 0;
  while (position < text.length) {
    const found = earliestMatch(text, position);
    if (!found) break;
    if (found.match.index > position) tokens.push({ kind: 'text', text: text.slice(position, found.match.index) });
    tokens.push(found.form.token(found.match));
    position = found.match.index + found.match[0].length;
  }
  if (position < text.length) tokens.push({ kind: 'text', text: text.slice(position) });
  return tokens;
}
