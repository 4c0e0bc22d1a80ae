import { useRef, type MouseEvent } from 'react';

// Handlers for a dialog's backdrop that close it on a click that both began and ended on the
// backdrop itself: a text selection dragged out of a field ends with a click there too.
export function useBackdropDismiss(close: () => void) {
  const pressedOnBackdrop = useRef(false);
  return {
    onMouseDown: (event: MouseEvent) => {
      pressedOnBackdrop.current = event.target === event.currentTarget;
    },
    onClick: (event: MouseEvent) => {
      const dismiss = pressedOnBackdrop.current && event.target === event.currentTarget;
      pressedOnBackdrop.current = false;
      if (dismiss) close();
    },
  };
}
