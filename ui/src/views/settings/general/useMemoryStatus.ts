import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../../bridge';
import { startVisibleInterval } from '../../../services/useVisibleInterval';
import { errorText, logErrorToProgram } from './programLog';

export interface SystemRamStatus {
  percentage: number;
  total_gb: number;
  used_gb: number;
  is_throttled: boolean;
}

export const MEMORY_POLL_MS = 5000;
const NO_STATUS: SystemRamStatus = { percentage: 0, total_gb: 0, used_gb: 0, is_throttled: false };

// The memory status, read when the section appears and every 5 s while it stays and can be seen;
// a failed read counts as all zeros. Answers that come after the section has gone are dropped, and a section
// shown again starts without a status.
export function useMemoryStatus() {
  const [status, setStatus] = useState<SystemRamStatus | null>(null);
  const shown = useRef(false);

  const refresh = useCallback(() => {
    invoke<SystemRamStatus>('speech_get_system_ram_status').then(
      (next) => {
        if (shown.current) setStatus(next);
      },
      (error: unknown) => {
        logErrorToProgram('SPEECH', `Failed to get system RAM status: ${errorText(error)}`);
        if (shown.current) setStatus(NO_STATUS);
      },
    );
  }, []);

  useEffect(() => {
    shown.current = true;
    const stop = startVisibleInterval(refresh, MEMORY_POLL_MS);
    return () => {
      shown.current = false;
      stop();
      setStatus(null);
    };
  }, [refresh]);

  const replace = useCallback((next: SystemRamStatus) => {
    if (shown.current) setStatus(next);
  }, []);
  return { status, replace, refresh };
}
