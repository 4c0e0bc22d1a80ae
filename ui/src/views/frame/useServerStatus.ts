import { useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { pageHidden } from '../../services/useVisibleInterval';

// The local model server's status, checked at start and then 15 s after each check finishes,
// so that two checks never overlap. The first run also starts the server's client. While the
// window is hidden nobody sees the status: the checks rest, and the window shown again checks at once.

export const STATUS_POLL_MS = 15_000;
export const MODELS_UPDATED_EVENT = 'ollama:models_updated';

export interface ServerStatusCallbacks {
  onNotInstalled: () => void;
}

async function checkOnce(first: boolean, callbacks: ServerStatusCallbacks): Promise<boolean> {
  if (first) {
    const answer = await invoke<string>('init_ollama');
    if (answer === 'NotInstalled') callbacks.onNotInstalled();
  }
  const online = (await invoke<boolean>('ollama_status')) === true;
  if (online) {
    const models = await invoke<unknown>('ollama_models');
    window.dispatchEvent(new CustomEvent(MODELS_UPDATED_EVENT, { detail: models }));
  }
  return online;
}

export function useServerStatus(callbacks: ServerStatusCallbacks): boolean {
  const [online, setOnline] = useState(false);
  const latest = useRef(callbacks);
  latest.current = callbacks;

  useEffect(() => {
    let stopped = false;
    let timer: ReturnType<typeof setTimeout> | null = null;
    let first = true;
    let checking = false;
    // No check is due until the window is shown.
    let resting = false;
    const next = () => {
      if (pageHidden()) resting = true;
      else timer = setTimeout(() => void poll(), STATUS_POLL_MS);
    };
    // A check under way decides for itself when it finishes.
    const followVisibility = () => {
      if (pageHidden()) {
        if (timer !== null) clearTimeout(timer);
        timer = null;
        resting = !checking;
      } else if (resting) {
        resting = false;
        void poll();
      }
    };
    const poll = async () => {
      timer = null;
      checking = true;
      const isFirst = first;
      first = false;
      let result = false;
      try {
        result = await checkOnce(isFirst, latest.current);
      } catch {
        result = false;
      }
      checking = false;
      if (stopped) return;
      setOnline(result);
      next();
    };
    document.addEventListener('visibilitychange', followVisibility);
    void poll();
    return () => {
      stopped = true;
      document.removeEventListener('visibilitychange', followVisibility);
      if (timer !== null) clearTimeout(timer);
    };
  }, []);

  return online;
}
