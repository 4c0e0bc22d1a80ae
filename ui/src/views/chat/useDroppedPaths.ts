import { useEffect, useRef } from 'react';
import { getCurrentWindow, type UnlistenFn } from '../../bridge';

// Files dragged from the desktop onto this window, which arrive as paths.

interface DroppedPathHandlers {
  enabled: boolean;
  onDragging: (dragging: boolean) => void;
  onDrop: (path: string) => void;
}

export function useDroppedPaths(handlers: DroppedPathHandlers): void {
  const latest = useRef(handlers);
  latest.current = handlers;

  useEffect(() => {
    let active = true;
    let stop: UnlistenFn | null = null;
    getCurrentWindow()
      .onDragDrop((drop) => {
        const { enabled, onDragging, onDrop } = latest.current;
        onDragging(enabled && (drop.type === 'enter' || drop.type === 'over'));
        const path = drop.paths[0];
        if (drop.type === 'drop' && enabled && path) onDrop(path);
      })
      .then((unlisten) => {
        if (active) stop = unlisten;
        else unlisten();
      })
      .catch((error: unknown) => console.error('Failed to listen for dropped files:', error));
    return () => {
      active = false;
      stop?.();
    };
  }, []);
}
