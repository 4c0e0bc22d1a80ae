import { needsText } from '../form/contentTypes';
import type { EditorForm } from '../form/editorForm';

// Why the form cannot be saved as it is, as a translation key; null when it can.
export function saveRefusal(form: EditorForm): 'keywordRequired' | 'snippetTextRequired' | null {
  if (form.keyword.trim() === '') return 'keywordRequired';
  if (needsText(form.contentType) && form.text.trim() === '') return 'snippetTextRequired';
  return null;
}
