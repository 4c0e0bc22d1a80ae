import { useEffect, useRef } from 'react';
import type { SnippetDraft } from '../types';

// The files a prepared snippet brings (opened with the program, or attached elsewhere): added
// once for each distinct value, as if the user had picked them.

function preparedPaths(draft: SnippetDraft): { key: string; paths: string[] } | null {
  if (typeof draft.file_path === 'string' && draft.file_path !== '') {
    return { key: draft.file_path, paths: [draft.file_path] };
  }
  if (typeof draft.attachments !== 'string' || draft.attachments === '') return null;
  try {
    const entries: unknown = JSON.parse(draft.attachments);
    const paths = Array.isArray(entries)
      ? entries.flatMap((entry) => {
          const path = (entry as { file_path?: unknown } | null)?.file_path;
          return typeof path === 'string' && path !== '' ? [path] : [];
        })
      : [];
    return { key: draft.attachments, paths };
  } catch (error) {
    console.error('The prepared attachments could not be read:', error);
    return null;
  }
}

export function usePreparedFiles(
  draft: SnippetDraft | null,
  addPaths: (paths: readonly string[]) => Promise<void>,
): void {
  const added = useRef<string | null>(null);
  const prepared = draft ? preparedPaths(draft) : null;
  const key = prepared?.key ?? null;
  const latest = useRef(prepared);
  latest.current = prepared;

  useEffect(() => {
    if (key === null || added.current === key) return;
    added.current = key;
    void addPaths(latest.current?.paths ?? []);
  }, [key, addPaths]);
}
