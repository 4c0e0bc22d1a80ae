import { useEffect, useState } from 'react';

// The rich text editor's module, fetched on demand. Opening a stored Rich Text snippet starts the
// fetch at once, so that it runs while the snippet itself loads.

type RichTextEditorModule = typeof import('./RichTextEditor');

let loading: Promise<RichTextEditorModule> | null = null;

export function loadRichTextEditor(): Promise<RichTextEditorModule> {
  loading ??= import('./RichTextEditor').catch((error: unknown) => {
    loading = null;
    throw error;
  });
  return loading;
}

// The module once loaded. Held in state rather than behind a suspense boundary, whose reveal the
// renderer may hold back for a moment after the editor's own loading placeholder.
export function useRichTextEditorModule(needed: boolean): RichTextEditorModule | null {
  const [loaded, setLoaded] = useState<RichTextEditorModule | null>(null);
  useEffect(() => {
    if (!needed || loaded) return;
    let current = true;
    loadRichTextEditor()
      .then((module) => current && setLoaded(module))
      .catch((error: unknown) => console.error('The rich text editor failed to load:', error));
    return () => {
      current = false;
    };
  }, [needed, loaded]);
  return loaded;
}
