import { useCallback, useRef, useState } from 'react';
import { dialog, readFile } from '../../../bridge';
import type { ShowToast } from '../../../services/toast';
import type { AttachmentItem, ContentType } from '../types';
import { moveAttachment, removeAttachment } from './attachmentOrder';
import { admitFile, MAX_ATTACHMENTS, MAX_ATTACHMENTS_MESSAGE } from './fileAttachment';
import { fileDialogFilters } from './fileDialogFilters';

// The editor's attachment list and the bytes of the files added since it opened; nothing is
// written before the save.

export interface AttachmentState {
  items: readonly AttachmentItem[];
  // Stored name → bytes, in the order the files were added.
  pending: ReadonlyMap<string, Uint8Array>;
}

const EMPTY: AttachmentState = { items: [], pending: new Map() };

function withoutPendingOf(pending: ReadonlyMap<string, Uint8Array>, item: AttachmentItem | undefined) {
  if (!item) return pending;
  const kept = new Map(pending);
  kept.delete(`${item.id}_${item.file_name}`);
  return kept;
}

export function useAttachments(contentType: ContentType, showToast: ShowToast) {
  const [state, setState] = useState<AttachmentState>(EMPTY);
  // Reads finish one by one; each change starts from the latest list, not the rendered one.
  const latest = useRef(state);
  const latestContentType = useRef(contentType);
  latestContentType.current = contentType;

  const commit = useCallback((change: (current: AttachmentState) => AttachmentState) => {
    latest.current = change(latest.current);
    setState(latest.current);
  }, []);

  const isFull = useCallback(() => {
    if (latest.current.items.length < MAX_ATTACHMENTS) return false;
    showToast(MAX_ATTACHMENTS_MESSAGE, 'error');
    return true;
  }, [showToast]);

  const addPath = useCallback(
    async (path: string) => {
      if (isFull()) return;
      let bytes: Uint8Array;
      try {
        bytes = await readFile(path);
      } catch (error) {
        console.error('Failed to read an attachment:', error);
        return;
      }
      // Another file may have filled the list while this one was read.
      if (isFull()) return;
      const admission = admitFile(path, bytes, latestContentType.current, latest.current.items.length);
      if (!admission.ok) {
        showToast(admission.message, 'error');
        return;
      }
      const { item, pendingKey } = admission.added;
      commit(({ items, pending }) => ({
        items: [...items, { ...item, order: items.length }],
        pending: new Map(pending).set(pendingKey, bytes),
      }));
    },
    [commit, isFull, showToast],
  );

  const addPaths = useCallback(
    (paths: readonly string[]) => Promise.all(paths.map(addPath)).then(() => undefined),
    [addPath],
  );

  const chooseFiles = useCallback(async () => {
    const remaining = MAX_ATTACHMENTS - latest.current.items.length;
    if (remaining <= 0) return;
    try {
      const chosen = await dialog.open({ multiple: true, filters: fileDialogFilters(latestContentType.current) });
      if (chosen === null) return;
      await addPaths((Array.isArray(chosen) ? chosen : [chosen]).slice(0, remaining));
    } catch (error) {
      console.error('The file dialog failed:', error);
    }
  }, [addPaths]);

  // Whatever the number of files dropped, only the first is taken.
  const addDropped = useCallback(
    (paths: readonly string[]) => (paths.length > 0 ? addPath(paths[0]!) : Promise.resolve()),
    [addPath],
  );

  const move = useCallback(
    (index: number, delta: -1 | 1) =>
      commit((current) => ({ ...current, items: moveAttachment(current.items, index, delta) })),
    [commit],
  );

  const remove = useCallback(
    (index: number) =>
      commit(({ items, pending }) => ({
        items: removeAttachment(items, index),
        pending: withoutPendingOf(pending, items[index]),
      })),
    [commit],
  );

  const replaceItems = useCallback(
    (items: readonly AttachmentItem[]) => commit(() => ({ items, pending: new Map() })),
    [commit],
  );

  return { ...state, addPaths, addDropped, chooseFiles, move, remove, replaceItems };
}

export type Attachments = ReturnType<typeof useAttachments>;
