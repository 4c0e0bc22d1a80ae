import { useCallback, useEffect, useRef, useState } from 'react';

// A message that disappears `ms` after it was shown, or when its row is hidden. Each message has
// its own timer, which removes it only while it is still the one shown.
export function useTimedMessage(ms: number): [string | null, (text: string) => void] {
  const [message, setMessage] = useState<{ text: string; id: number } | null>(null);
  const nextId = useRef(0);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());

  useEffect(() => {
    const pending = timers.current;
    return () => {
      pending.forEach(clearTimeout);
      pending.clear();
      setMessage(null);
    };
  }, []);

  const show = useCallback(
    (text: string) => {
      const id = ++nextId.current;
      setMessage({ text, id });
      const timer = setTimeout(() => {
        timers.current.delete(timer);
        setMessage((current) => (current?.id === id ? null : current));
      }, ms);
      timers.current.add(timer);
    },
    [ms],
  );
  return [message?.text ?? null, show];
}
