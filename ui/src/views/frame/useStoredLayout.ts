import { useCallback, useEffect, useMemo, useRef } from 'react';
import type { Layout } from 'react-resizable-panels';

// The split's sizes in local storage under the split's own id, as {panel id: percent}: written
// 100 ms after the last change and at once when a drag ends, read back at start.

export const LAYOUT_SAVE_DELAY_MS = 100;

export function readStoredLayout(id: string): Layout | undefined {
  try {
    const stored = window.localStorage.getItem(id);
    if (!stored) return undefined;
    const parsed: unknown = JSON.parse(stored);
    if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return undefined;
    const sizes = Object.values(parsed);
    const isSize = (size: unknown) => typeof size === 'number' && Number.isFinite(size);
    if (sizes.length === 0 || !sizes.every(isSize)) return undefined;
    return parsed as Layout;
  } catch {
    return undefined;
  }
}

function writeLayout(id: string, layout: Layout): void {
  try {
    window.localStorage.setItem(id, JSON.stringify(layout));
  } catch {
    // Storage refused: the split keeps working, its sizes are not remembered.
  }
}

export function useStoredLayout(id: string) {
  const defaultLayout = useMemo(() => readStoredLayout(id), [id]);
  const pending = useRef<ReturnType<typeof setTimeout> | null>(null);

  const cancelPending = useCallback(() => {
    if (pending.current !== null) clearTimeout(pending.current);
    pending.current = null;
  }, []);
  useEffect(() => cancelPending, [cancelPending]);

  const onLayoutChange = useCallback(
    (layout: Layout) => {
      cancelPending();
      pending.current = setTimeout(() => {
        pending.current = null;
        writeLayout(id, layout);
      }, LAYOUT_SAVE_DELAY_MS);
    },
    [id, cancelPending],
  );

  const onLayoutChanged = useCallback(
    (layout: Layout) => {
      cancelPending();
      writeLayout(id, layout);
    },
    [id, cancelPending],
  );

  return { defaultLayout, onLayoutChange, onLayoutChanged };
}
