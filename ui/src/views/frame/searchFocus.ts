import { SEARCH_FIELDS, type PageId } from './pageTable';

const TEXT_FIELDS = 'input:not([type]), input[type="text"], input[type="search"], textarea';

// Ctrl+F: focuses and selects the page's main input, or else the first text field of the
// content area; a page without one is left as it is.
export function focusPageSearch(page: PageId, content: ParentNode | null): boolean {
  const id = SEARCH_FIELDS[page];
  const field = id ? document.getElementById(id) : content?.querySelector(TEXT_FIELDS);
  if (!(field instanceof HTMLInputElement || field instanceof HTMLTextAreaElement)) return false;
  field.focus();
  field.select();
  return true;
}
