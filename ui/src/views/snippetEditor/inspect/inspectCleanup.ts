// The panel reads what the user typed or pasted the way the fetcher needs it: an https address
// and a bare CSS selector, even when a browser console call was pasted.

export function cleanInspectUrl(text: string): string {
  const url = text.trim();
  if (url === '') return '';
  const lower = url.toLowerCase();
  if (lower.startsWith('http://')) return `https://${url.slice('http://'.length)}`;
  if (lower.startsWith('https://')) return url;
  return `https://${url}`;
}

// document.querySelector('…') / document.querySelectorAll("…"), then $('…') / $$('…'); the
// quotes may be of either kind, and the shortest quoted text wins.
const SCRIPT_QUERY = /document\.querySelector(?:All)?\(\s*['"]([\s\S]*?)['"]\s*\)/;
const DOLLAR_QUERY = /\$\$?\(\s*['"]([\s\S]*?)['"]\s*\)/;

export function cleanInspectSelector(text: string): string {
  const selector = text.trim();
  const quoted = SCRIPT_QUERY.exec(selector) ?? DOLLAR_QUERY.exec(selector);
  return quoted ? quoted[1]!.trim() : selector;
}

// The fetcher's "no matching element" answer means the page may build the element with scripts.
export function suggestsScriptRenderedPage(error: string): boolean {
  return error.toLowerCase().includes('no matching element');
}
