import { useCallback, useEffect, useRef, useState } from 'react';
import { MARK_MS } from './types';

// One entry id marked for a moment (a check mark after a copy or a send); a newer mark replaces it.
export function useTimedMark() {
  const [marked, setMarked] = useState<number | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const stop = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };
  useEffect(() => stop, []);

  const mark = useCallback((id: number) => {
    stop();
    setMarked(id);
    timer.current = setTimeout(() => {
      timer.current = null;
      setMarked(null);
    }, MARK_MS);
  }, []);
  const clear = useCallback(() => {
    stop();
    setMarked(null);
  }, []);
  return { marked, mark, clear };
}
