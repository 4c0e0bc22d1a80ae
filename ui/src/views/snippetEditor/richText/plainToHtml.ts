// The text the rich editor opens with: stored rich text as it is; plain text as paragraphs, so
// that its characters stay text and its line breaks stay lines.

const escapeHtml = (text: string) =>
  text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;').replaceAll('"', '&quot;');

const looksLikeHtml = (text: string) => /^\s*<[a-zA-Z][^>]*>/.test(text);

export function richEditorContent(text: string): string {
  if (text === '' || looksLikeHtml(text)) return text;
  return text
    .split('\n')
    .map((line) => `<p>${escapeHtml(line)}</p>`)
    .join('');
}
