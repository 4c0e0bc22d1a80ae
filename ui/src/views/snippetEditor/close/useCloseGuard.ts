import { useCallback, useEffect, useRef, useState } from 'react';

// Closing the editor. Escape closes it as its close button does (unless something inside it
// took the key first, as the inspect panel does); every way of closing asks first when the
// editor holds changes that are not saved, and Escape on that question keeps editing.
export function useCloseGuard(hasUnsavedChanges: () => boolean, onClose: () => void) {
  const [asking, setAsking] = useState(false);
  const latest = useRef({ hasUnsavedChanges, onClose, asking });
  latest.current = { hasUnsavedChanges, onClose, asking };

  const requestClose = useCallback(() => {
    if (latest.current.hasUnsavedChanges()) setAsking(true);
    else latest.current.onClose();
  }, []);
  const keepEditing = useCallback(() => setAsking(false), []);
  const discard = useCallback(() => {
    setAsking(false);
    latest.current.onClose();
  }, []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      event.preventDefault();
      if (latest.current.asking) setAsking(false);
      else requestClose();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [requestClose]);

  return { asking, requestClose, keepEditing, discard };
}
