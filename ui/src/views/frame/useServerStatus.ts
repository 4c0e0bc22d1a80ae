import { useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';

// The local model server's status, checked at start and then 15 s after each check finishes,
// so that two checks never overlap. The first run also starts the server's client.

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
    const poll = async () => {
      const isFirst = first;
      first = false;
      let result = false;
      try {
        result = await checkOnce(isFirst, latest.current);
      } catch {
        result = false;
      }
      if (stopped) return;
      setOnline(result);
      timer = setTimeout(() => void poll(), STATUS_POLL_MS);
    };
    void poll();
    return () => {
      stopped = true;
      if (timer !== null) clearTimeout(timer);
    };
  }, []);

  return online;
}
