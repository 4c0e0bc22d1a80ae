// Inserting a variable into the plain text field: the text replaces the selection and the caret
// ends `caretBack` characters before the end of what was inserted.

export interface PlainInsertion {
  value: string;
  caret: number;
}

export function insertIntoPlainText(
  value: string,
  selectionStart: number,
  selectionEnd: number,
  text: string,
  caretBack = 0,
): PlainInsertion {
  const start = Math.max(0, Math.min(selectionStart, value.length));
  const end = Math.max(start, Math.min(selectionEnd, value.length));
  const caretAtEnd = start + text.length;
  return {
    value: value.slice(0, start) + text + value.slice(end),
    caret: Math.max(start, caretAtEnd - caretBack),
  };
}
