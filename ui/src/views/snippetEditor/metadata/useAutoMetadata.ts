import { useEffect, useRef } from 'react';
import type { ShowToast } from '../../../services/toast';
import type { EditorForm } from '../form/editorForm';
import { fallbackTitle, requestMetadata } from './snippetMetadata';

export const METADATA_GENERATED = 'Metadata generated with AI';
export const METADATA_FALLBACK = 'Ollama offline or model missing; fallback title used.';
export const METADATA_FAILED = 'Failed to generate metadata via AI.';

// Once per opening of a prepared snippet marked for it: name, description and keyword from the
// local model, else a name from the text's first line.
export function useAutoMetadata(
  enabled: boolean,
  text: string,
  updateForm: (change: Partial<EditorForm>) => void,
  showToast: ShowToast,
): void {
  const started = useRef(false);
  const latest = useRef({ text, updateForm, showToast });
  latest.current = { text, updateForm, showToast };

  useEffect(() => {
    if (!enabled || started.current || latest.current.text.trim() === '') return;
    started.current = true;
    const { text: baseText, updateForm: update, showToast: toast } = latest.current;
    const applyFallback = (message: string) => {
      const title = fallbackTitle(baseText);
      if (title !== null) update({ name: title });
      toast(message, 'error');
    };
    requestMetadata(baseText)
      .then((metadata) => {
        if (!metadata) {
          applyFallback(METADATA_FALLBACK);
          return;
        }
        const change: Partial<EditorForm> = {};
        if (metadata.title !== undefined) change.name = metadata.title;
        if (metadata.description !== undefined) change.description = metadata.description;
        if (metadata.keyword !== undefined) change.keyword = metadata.keyword;
        update(change);
        toast(METADATA_GENERATED, 'success');
      })
      .catch(() => applyFallback(METADATA_FAILED));
  }, [enabled]);
}
