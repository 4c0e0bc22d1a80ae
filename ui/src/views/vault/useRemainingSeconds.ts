import { useEffect, useState } from 'react';
import { invoke } from '../../bridge';
import { CODE_PERIOD_SECONDS } from './accountPresentation';

const POLL_MS = 1000;

// Seconds left in the code period, read on mount and every second; a failed read shows a full period.
export function useRemainingSeconds(): number {
  const [seconds, setSeconds] = useState(CODE_PERIOD_SECONDS);
  useEffect(() => {
    let active = true;
    const read = () => {
      invoke<number>('mfa_get_remaining_seconds').then(
        (value) => active && setSeconds(typeof value === 'number' ? value : CODE_PERIOD_SECONDS),
        () => active && setSeconds(CODE_PERIOD_SECONDS),
      );
    };
    read();
    const timer = setInterval(read, POLL_MS);
    return () => {
      active = false;
      clearInterval(timer);
    };
  }, []);
  return seconds;
}
