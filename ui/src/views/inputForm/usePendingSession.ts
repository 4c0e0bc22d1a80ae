import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke, listen, type UnlistenFn } from '../../bridge';

export interface InputFieldSpec {
  label: string;
  placeholder: string | null;
  default_value: string | null;
}

export interface PendingInputSession {
  session_id: string;
  labels: InputFieldSpec[];
}

export const SESSION_READY_EVENT = 'input-variable-session-ready';
export const SESSION_POLL_MS = 200;

// The session the form shows. While there is none the program is asked for one now and every
// poll interval after, since the window may open before its session is published; the ready
// event delivers one at any time, replacing what is shown.
export function usePendingSession(onShow: (session: PendingInputSession) => void) {
  const [session, setSession] = useState<PendingInputSession | null>(null);
  // Set once a failed poll is logged, so that a lasting failure is logged once, not five times a second.
  const failureLogged = useRef(false);

  const show = useCallback(
    (next: PendingInputSession) => {
      setSession(next);
      onShow(next);
    },
    [onShow],
  );

  useEffect(() => {
    let active = true;
    let unlisten: UnlistenFn | null = null;
    listen<PendingInputSession>(SESSION_READY_EVENT, ({ payload }) => show(payload)).then(
      (stop) => (active ? (unlisten = stop) : stop()),
      (error: unknown) => console.error('[INPUT MODAL] Failed to listen for input sessions:', error),
    );
    return () => {
      active = false;
      unlisten?.();
    };
  }, [show]);

  const waiting = session === null;
  useEffect(() => {
    if (!waiting) return;
    let active = true;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const poll = async () => {
      try {
        const pending = await invoke<PendingInputSession | null>('get_pending_input_session');
        failureLogged.current = false;
        if (!active) return;
        if (pending) {
          show(pending);
          return;
        }
      } catch (error) {
        if (!active) return;
        if (!failureLogged.current) console.error('[INPUT MODAL] Failed to read pending input session:', error);
        failureLogged.current = true;
      }
      timer = setTimeout(() => void poll(), SESSION_POLL_MS);
    };
    void poll();
    return () => {
      active = false;
      if (timer !== null) clearTimeout(timer);
    };
  }, [waiting, show]);

  const clear = useCallback(() => setSession(null), []);
  return { session, clear };
}
