import { useEffect, useState } from 'react';
import type { ClipboardRow } from '../clipboardMenu/types';

// The source applications of every row the page has listed, in the order first seen: the choices
// of the source filter. A filter narrows the rows, so the choices are gathered, not recomputed.
export function useSourceApps(rows: readonly ClipboardRow[]): readonly string[] {
  const [apps, setApps] = useState<readonly string[]>([]);
  useEffect(() => {
    setApps((known) => {
      const fresh = rows.map((row) => row.source_app).filter((app): app is string => !!app && !known.includes(app));
      return fresh.length === 0 ? known : [...known, ...new Set(fresh)];
    });
  }, [rows]);
  return apps;
}
