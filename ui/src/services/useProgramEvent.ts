import { useEffect, useRef } from 'react';
import { listen, type UnlistenFn } from '../bridge';

// Calls `handler` with the payload of each `event` from the program while the component is shown.
export function useProgramEvent(event: string, handler: (payload: unknown) => void): void {
  const latest = useRef(handler);
  latest.current = handler;
  useEffect(() => {
    let active = true;
    let stop: UnlistenFn | null = null;
    listen(event, ({ payload }) => latest.current(payload))
      .then((unlisten) => {
        if (active) stop = unlisten;
        else unlisten();
      })
      .catch((error: unknown) => console.error(`Failed to listen for ${event}:`, error));
    return () => {
      active = false;
      stop?.();
    };
  }, [event]);
}
