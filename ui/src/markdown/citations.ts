// Numbered source citations: definition lines in the text ("[1]: https://…") and the answer's
// web sources, merged into one map from citation number to address.

export interface Source {
  url: string;
  title?: string;
  domain?: string;
}

export interface CitationTarget {
  url: string;
  title?: string;
}

export type CitationMap = Map<number, CitationTarget>;

// The four definition forms, each matched at the start of a trimmed line, letter case ignored.
export const CITATION_DEFINITIONS: readonly RegExp[] = [
  /^\[(\d{1,2})\]:\s*(https?:\/\/\S+)(?:\s+"([^"]*)")?/i,
  /^\[(\d{1,2})\]\s*\[([^\]]+)\]\((https?:\/\/[^)\s]+)\)/i,
  /^\[(\d{1,2})\]\((https?:\/\/[^)\s]+)\)/i,
  /^\[(\d{1,2})\]\s+(https?:\/\/\S+)/i,
];

function definitionOf(line: string): [number, CitationTarget] | null {
  const trimmed = line.trim();
  const [full, titled, bare, spaced] = CITATION_DEFINITIONS.map((form) => trimmed.match(form));
  if (full) return [Number(full[1]), { url: full[2]!, ...(full[3] !== undefined && { title: full[3] }) }];
  if (titled) return [Number(titled[1]), { url: titled[3]!, title: titled[2]! }];
  if (bare) return [Number(bare[1]), { url: bare[2]! }];
  if (spaced) return [Number(spaced[1]), { url: spaced[2]! }];
  return null;
}

export function isCitationDefinition(line: string): boolean {
  const trimmed = line.trim();
  return CITATION_DEFINITIONS.some((form) => form.test(trimmed));
}

// A later definition of a number replaces an earlier one; a source fills only numbers that
// have no definition.
export function buildCitationMap(text: string, sources: readonly Source[] = []): CitationMap {
  const map: CitationMap = new Map();
  for (const line of text.split('\n')) {
    const definition = definitionOf(line);
    if (definition) map.set(definition[0], definition[1]);
  }
  sources.forEach((source, index) => {
    const number = index + 1;
    if (!source?.url || map.has(number)) return;
    const title = source.title || source.domain;
    map.set(number, { url: source.url, ...(title && { title }) });
  });
  return map;
}

// The citation's target: its map entry, else the source at that position.
export function resolveCitation(number: number, map: CitationMap, sources: readonly Source[]): CitationTarget | null {
  const entry = map.get(number);
  if (entry) return entry;
  const source = sources[number - 1];
  if (!source) return null;
  const title = source.title || source.domain;
  return { url: source.url ?? '', ...(title && { title }) };
}
