import { useCallback, useRef, useState, type ClipboardEvent, type DragEvent } from 'react';
import { readFile } from '../../bridge';
import type { ShowToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import { attachmentFromFile, attachmentFromPath, type Attachment } from './attachments';

// Files offered by dropping or pasting them into the page, or by dropping them from the desktop;
// all of them only while the creator waits for its text.
export function useAttachmentIntake(
  accepting: boolean,
  addAttachments: (offered: Attachment[]) => void,
  showToast: ShowToast,
) {
  const [dragOver, setDragOver] = useState(false);
  const latestAccepting = useRef(accepting);
  latestAccepting.current = accepting;

  const offerFiles = useCallback(
    async (files: File[]) => {
      if (!latestAccepting.current || files.length === 0) return;
      addAttachments(await Promise.all(files.map(attachmentFromFile)));
    },
    [addAttachments],
  );

  // A file that cannot be read is left out rather than saved empty.
  const offerPaths = useCallback(
    async (paths: string[]) => {
      if (!latestAccepting.current || paths.length === 0) return;
      const results = await Promise.allSettled(paths.map((path) => attachmentFromPath(path, readFile)));
      const read = results.flatMap((result) => (result.status === 'fulfilled' ? [result.value] : []));
      addAttachments(read);
      for (const result of results) {
        if (result.status === 'rejected') reportError(result.reason, showToast, 'Failed to read file');
      }
    },
    [addAttachments, showToast],
  );

  const onDragOver = useCallback((event: DragEvent) => {
    event.preventDefault();
    if (latestAccepting.current) setDragOver(true);
  }, []);

  const onDragLeave = useCallback((event: DragEvent) => {
    const next = event.relatedTarget;
    if (next instanceof Node && event.currentTarget.contains(next)) return;
    setDragOver(false);
  }, []);

  const onDrop = useCallback(
    (event: DragEvent) => {
      event.preventDefault();
      setDragOver(false);
      void offerFiles(Array.from(event.dataTransfer?.files ?? []));
    },
    [offerFiles],
  );

  const onPaste = useCallback(
    (event: ClipboardEvent) => {
      const files = Array.from(event.clipboardData?.items ?? [])
        .filter((item) => item.kind === 'file')
        .map((item) => item.getAsFile())
        .filter((file): file is File => file !== null);
      if (files.length === 0 || !latestAccepting.current) return;
      event.preventDefault();
      void offerFiles(files);
    },
    [offerFiles],
  );

  // The framework's drag events for files dragged from the desktop.
  const onDesktopDrag = useCallback(
    (type: 'enter' | 'over' | 'drop' | 'leave', paths: string[]) => {
      if (type === 'drop') {
        setDragOver(false);
        void offerPaths(paths);
      } else if (type === 'leave') setDragOver(false);
      else if (latestAccepting.current) setDragOver(true);
    },
    [offerPaths],
  );

  return { dragOver, dropHandlers: { onDragOver, onDragLeave, onDrop, onPaste }, onDesktopDrag };
}
