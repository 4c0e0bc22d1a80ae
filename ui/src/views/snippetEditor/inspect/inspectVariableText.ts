// The text form of an inspect variable, as the editor writes it and reads it back.

export interface InspectReference {
  url: string;
  selector: string;
}

// Sent on the page's window by a chip of the rich editor when clicked; the editor reopens the
// inspect panel with it.
export const EDIT_INSPECT_VARIABLE_EVENT = 'tavrelo:edit-inspect-variable';

export interface EditInspectVariableDetail extends InspectReference {
  preview: string;
}

const escapeSelector = (selector: string) => selector.replaceAll('|', '\\|');
const unescapeSelector = (selector: string) => selector.replaceAll('\\|', '|');

// "#{inspect:URL|SELECTOR}", every "|" of the selector written "\|"; no "|" part for an empty
// selector.
export function inspectVariableText(url: string, selector: string): string {
  return `#{inspect:${url}${selector === '' ? '' : `|${escapeSelector(selector)}`}}`;
}

const WHOLE_VARIABLE = /^#\{inspect:([^|}]+)(?:\|([^}]+))?\}$/;

// The reference of a text that is exactly one inspect variable, else null.
export function parseInspectVariableText(text: string): InspectReference | null {
  const match = WHOLE_VARIABLE.exec(text);
  if (!match) return null;
  return { url: match[1]!, selector: unescapeSelector(match[2] ?? '') };
}

// One variable found inside a longer text, for the rich editor's typing and pasting rule: the
// address runs to the first "|" or "}" (a "|" there is never an escape), the selector to the next
// "}".
export function readInspectOccurrence(inner: string): InspectReference {
  const end = inner.search(/[|}]/);
  if (end < 0 || inner[end] === '}') return { url: inner.slice(0, end < 0 ? undefined : end).trim(), selector: '' };
  const rest = inner.slice(end + 1);
  const close = rest.indexOf('}');
  const selector = close < 0 ? rest : rest.slice(0, close);
  return { url: inner.slice(0, end).trim(), selector: unescapeSelector(selector).trim() };
}
