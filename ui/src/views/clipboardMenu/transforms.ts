// The text transforms of a history row; the result goes to the system clipboard only.

export interface TextTransform {
  key: string;
  label: string;
  apply: (text: string) => string;
}

function withJson(text: string, write: (value: unknown) => string): string {
  try {
    return write(JSON.parse(text));
  } catch {
    return text;
  }
}

// Markdown enclosures keep their inner text, the shortest enclosure first.
const ENCLOSURES: readonly RegExp[] = [/\*\*(.+?)\*\*|__(.+?)__/g, /\*(.+?)\*|_(.+?)_/g, /~~(.+?)~~/g, /`(.+?)`/g];

function plainText(text: string): string {
  let plain = text.replace(/<[^>]*>/g, '');
  for (const enclosure of ENCLOSURES)
    plain = plain.replace(enclosure, (...groups: unknown[]) => String(groups[1] ?? groups[2] ?? ''));
  return plain.replace(/[ \t]{2,}/g, ' ').trim();
}

function camelCase(text: string): string {
  const words = text
    .trim()
    .split(/[\s_-]+/)
    .filter((word) => word !== '');
  return words
    .map((word, index) =>
      index === 0 ? word.toLowerCase() : word.charAt(0).toUpperCase() + word.slice(1).toLowerCase(),
    )
    .join('');
}

function urlDecode(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

export const TRANSFORMS: readonly TextTransform[] = [
  { key: 'trim', label: 'Trim Whitespace', apply: (text) => text.trim() },
  { key: 'plain_text', label: 'Plain Text', apply: plainText },
  { key: 'json_pretty', label: 'JSON Pretty', apply: (text) => withJson(text, (v) => JSON.stringify(v, null, 2)) },
  { key: 'json_minify', label: 'JSON Minify', apply: (text) => withJson(text, (v) => JSON.stringify(v)) },
  { key: 'to_upper', label: 'UPPERCASE', apply: (text) => text.toUpperCase() },
  { key: 'to_lower', label: 'lowercase', apply: (text) => text.toLowerCase() },
  { key: 'to_title', label: 'Title Case', apply: (text) => text.replace(/\b\w/g, (c) => c.toUpperCase()) },
  { key: 'to_camel', label: 'camelCase', apply: camelCase },
  { key: 'url_encode', label: 'URL Encode', apply: encodeURIComponent },
  { key: 'url_decode', label: 'URL Decode', apply: urlDecode },
];
