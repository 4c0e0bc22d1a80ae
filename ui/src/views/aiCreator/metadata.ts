// Reading the model's proposal for a new snippet out of its free-text answer, and the fallback
// name and keyword when it gave none.

export interface ProposedMetadata {
  name?: unknown;
  keyword?: unknown;
  description?: unknown;
  group?: unknown;
  snippet?: unknown;
  [key: string]: unknown;
}

export interface GroupOption {
  uuid: string;
  name: string;
}

const FENCED_BLOCK = /```(?:json)?([\s\S]*?)```/;

function closingBrace(text: string, open: number): number {
  let depth = 0;
  for (let index = open; index < text.length; index += 1) {
    if (text[index] === '{') depth += 1;
    else if (text[index] === '}') {
      depth -= 1;
      if (depth === 0) return index;
    }
  }
  return -1;
}

// The object around the first "keyword" or "snippet" member of the answer (inside its first
// fenced block, when it has one), or null when there is none that parses.
export function extractMetadata(answer: string): ProposedMetadata | null {
  const fenced = FENCED_BLOCK.exec(answer);
  const text = fenced ? fenced[1]!.trim() : answer;
  const anchors = [text.indexOf('"keyword"'), text.indexOf('"snippet"')].filter((index) => index >= 0);
  if (anchors.length === 0) return null;
  const open = text.lastIndexOf('{', Math.min(...anchors));
  if (open < 0) return null;
  const close = closingBrace(text, open);
  if (close < 0) return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(text.slice(open, close + 1));
  } catch {
    return null;
  }
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return null;
  const object = parsed as ProposedMetadata;
  return 'keyword' in object || 'snippet' in object ? object : null;
}

const NAME_LIMIT = 40;

// The first 40 characters (not UTF-16 units) of the text's first line: a name for a snippet the
// model gave none.
export function firstLineName(text: string): string {
  const firstLine = text.split('\n')[0] ?? '';
  return Array.from(firstLine).slice(0, NAME_LIMIT).join('');
}

// Name and keyword from the text's first line, for when the model proposes nothing usable.
export function deriveNameAndKeyword(baseText: string): { name: string; keyword: string } {
  const firstLine = baseText.split('\n')[0] ?? '';
  const name = firstLineName(baseText) || 'New Snippet';
  const keyword =
    firstLine
      .toLowerCase()
      .replace(/[^a-z0-9]+/g, '-')
      .replace(/^-+|-+$/g, '') || 'snippet';
  return { name, keyword };
}

// The listed group named like the proposal, ignoring case; else the first listed group.
export function matchGroup(groups: readonly GroupOption[], proposed: unknown): string {
  const wanted = typeof proposed === 'string' ? proposed.toLowerCase() : null;
  const match = wanted === null ? undefined : groups.find((group) => group.name.toLowerCase() === wanted);
  return (match ?? groups[0])?.uuid ?? '';
}

const textOf = (value: unknown) => (typeof value === 'string' ? value : value == null ? '' : String(value));

export interface ProposedForm {
  name: string;
  keyword: string;
  description?: string;
  groupId: string;
}

// Name, keyword and the first group, derived from the text alone.
export function derivedProposal(baseText: string, groups: readonly GroupOption[]): ProposedForm {
  return { ...deriveNameAndKeyword(baseText), groupId: groups[0]?.uuid ?? '' };
}

// The form's fields from an answer, or derived from the text when the answer holds no proposal
// (the description is then left as it is).
export function proposalFromAnswer(answer: string, baseText: string, groups: readonly GroupOption[]): ProposedForm {
  const metadata = extractMetadata(answer);
  if (!metadata) return derivedProposal(baseText, groups);
  return {
    name: textOf(metadata.name),
    keyword: textOf(metadata.keyword),
    description: textOf(metadata.description),
    groupId: matchGroup(groups, metadata.group),
  };
}
