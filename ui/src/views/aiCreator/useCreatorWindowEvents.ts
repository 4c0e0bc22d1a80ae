import { useEffect, useRef, type RefObject } from 'react';
import { getCurrentWindow, type DragDrop, type UnlistenFn } from '../../bridge';

const FOCUS_INPUT_DELAY_MS = 60;

interface WindowEventHandlers {
  onFocused: () => void;
  onDesktopDrag: (type: DragDrop['type'], paths: string[]) => void;
  onEscape: () => void;
}

// The window's own events: gaining the focus, files dragged from the desktop, and Escape.
export function useCreatorWindowEvents(inputRef: RefObject<HTMLTextAreaElement | null>, handlers: WindowEventHandlers) {
  const latest = useRef(handlers);
  latest.current = handlers;

  useEffect(() => {
    const current = getCurrentWindow();
    const subscriptions: Promise<UnlistenFn>[] = [];
    const timers = new Set<ReturnType<typeof setTimeout>>();
    subscriptions.push(
      current.onFocusChanged((focused) => {
        if (!focused) return;
        latest.current.onFocused();
        const timer = setTimeout(() => {
          timers.delete(timer);
          inputRef.current?.focus();
        }, FOCUS_INPUT_DELAY_MS);
        timers.add(timer);
      }),
      current.onDragDrop((drop) => latest.current.onDesktopDrag(drop.type, drop.paths ?? [])),
    );
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') latest.current.onEscape();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => {
      window.removeEventListener('keydown', onKeyDown);
      for (const timer of timers) clearTimeout(timer);
      for (const subscription of subscriptions) void subscription.then((stop) => stop()).catch(() => undefined);
    };
  }, [inputRef]);
}
