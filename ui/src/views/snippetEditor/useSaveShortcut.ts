import { useEffect, useRef } from 'react';

// Ctrl/Meta+S (either case) and Ctrl/Meta+Enter save from anywhere in the window. The listener
// sits in the capture phase, so it wins over the text fields' own handling of the keys.
export function isSaveShortcut(event: KeyboardEvent): boolean {
  if (!event.ctrlKey && !event.metaKey) return false;
  return event.key.toLowerCase() === 's' || event.key === 'Enter';
}

export function useSaveShortcut(onSave: () => void): void {
  const latest = useRef(onSave);
  latest.current = onSave;
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isSaveShortcut(event)) return;
      event.preventDefault();
      event.stopPropagation();
      latest.current();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, []);
}
