import { useEffect, useRef } from 'react';

// Runs `tick` at once and then every `intervalMs` while the page can be seen. A hidden window's
// page keeps its timers, and each tick that asks the program something wakes three processes:
// while the page is hidden the ticks stop, and the page coming back ticks at once.
export const pageHidden = () => document.visibilityState === 'hidden';

export function startVisibleInterval(tick: () => void, intervalMs: number): () => void {
  let timer: ReturnType<typeof setInterval> | null = null;
  const start = () => {
    if (timer !== null || pageHidden()) return;
    tick();
    timer = setInterval(tick, intervalMs);
  };
  const pause = () => {
    if (timer !== null) clearInterval(timer);
    timer = null;
  };
  const follow = () => (pageHidden() ? pause() : start());
  document.addEventListener('visibilitychange', follow);
  start();
  return () => {
    document.removeEventListener('visibilitychange', follow);
    pause();
  };
}

export function useVisibleInterval(tick: () => void, intervalMs: number): void {
  const latest = useRef(tick);
  latest.current = tick;
  useEffect(() => startVisibleInterval(() => latest.current(), intervalMs), [intervalMs]);
}
