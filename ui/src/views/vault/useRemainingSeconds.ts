import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { useVisibleInterval } from '../../services/useVisibleInterval';
import { CODE_PERIOD_SECONDS } from './accountPresentation';

const POLL_MS = 1000;

// Seconds left in the code period, read on mount and every second while the page can be seen; a
// failed read shows a full period.
export function useRemainingSeconds(): number {
  const [seconds, setSeconds] = useState(CODE_PERIOD_SECONDS);
  const active = useRef(true);
  useEffect(() => {
    active.current = true;
    return () => {
      active.current = false;
    };
  }, []);
  const read = useCallback(() => {
    invoke<number>('mfa_get_remaining_seconds').then(
      (value) => active.current && setSeconds(typeof value === 'number' ? value : CODE_PERIOD_SECONDS),
      () => active.current && setSeconds(CODE_PERIOD_SECONDS),
    );
  }, []);
  useVisibleInterval(read, POLL_MS);
  return seconds;
}
