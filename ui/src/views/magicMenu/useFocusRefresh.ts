import { useEffect, useRef } from 'react';
import { getCurrentWindow, type UnlistenFn } from '../../bridge';

export const FOCUS_REFRESH_DELAY_MS = 10;

// Runs `refresh` shortly after mount and after each time the window gains focus (the DOM event
// or the framework's focus change). A newer focus within the delay replaces the pending run, so
// the two focus signals of one activation refresh once; nothing runs after unmount.
export function useFocusRefresh(refresh: () => void): void {
  const latest = useRef(refresh);
  latest.current = refresh;

  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | null = null;
    let active = true;
    const schedule = () => {
      if (timer !== null) clearTimeout(timer);
      timer = setTimeout(() => {
        timer = null;
        if (active) latest.current();
      }, FOCUS_REFRESH_DELAY_MS);
    };

    schedule();
    window.addEventListener('focus', schedule);
    let unlisten: UnlistenFn | null = null;
    getCurrentWindow()
      .onFocusChanged((focused) => {
        if (focused) schedule();
      })
      .then(
        (stop) => {
          if (active) unlisten = stop;
          else stop();
        },
        (error: unknown) => console.error('Failed to listen for window focus:', error),
      );

    return () => {
      active = false;
      if (timer !== null) clearTimeout(timer);
      window.removeEventListener('focus', schedule);
      unlisten?.();
    };
  }, []);
}
