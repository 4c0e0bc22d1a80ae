// An action the assistant proposes inside its answer: the first fenced block (three backquotes,
// optionally "json") that holds a JSON object. The text around the block stays Markdown.

export type ProposalKind = 'action' | 'task' | 'snippet';
export type Payload = Record<string, unknown>;

export interface Proposal {
  kind: ProposalKind;
  data: Payload;
}

export interface SplitAnswer {
  before: string;
  proposal: Proposal | null;
  after: string;
}

const FENCED_BLOCK = /```[ \t]*(?:json)?[ \t]*\r?\n?([\s\S]*?)```/gi;

export const isObject = (value: unknown): value is Payload =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const present = (data: Payload, key: string) => data[key] !== undefined && data[key] !== null && data[key] !== '';

export function proposalKind(data: Payload): ProposalKind | null {
  if (data.type === 'hub_action' || present(data, 'domain')) return 'action';
  if (data.type === 'task' || (present(data, 'title') && (present(data, 'priority') || present(data, 'due_date'))))
    return 'task';
  if (data.type === 'snippet' || present(data, 'snippet') || present(data, 'keyword')) return 'snippet';
  return null;
}

function parseObject(text: string): Payload | null {
  try {
    const value: unknown = JSON.parse(text.trim());
    return isObject(value) ? value : null;
  } catch {
    return null;
  }
}

// The answer split at the first block whose object parses; without one (or when that object is
// no card) the whole answer is text.
export function splitActionProposal(answer: string): SplitAnswer {
  for (const match of answer.matchAll(FENCED_BLOCK)) {
    const data = parseObject(match[1] ?? '');
    if (!data) continue;
    const kind = proposalKind(data);
    if (!kind) break;
    const start = match.index ?? 0;
    return {
      before: answer.slice(0, start),
      proposal: { kind, data },
      after: answer.slice(start + match[0].length),
    };
  }
  return { before: answer, proposal: null, after: '' };
}

// A payload text: JSON strings only.
export function text(data: Payload, ...keys: string[]): string | undefined {
  for (const key of keys) {
    const value = data[key];
    if (typeof value === 'string') return value;
  }
  return undefined;
}
