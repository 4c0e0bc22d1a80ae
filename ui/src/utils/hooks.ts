import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { invoke } from '../bridge';

// A text area that grows with its content up to `maxHeight` pixels, then scrolls.
export function useAutosizeTextarea(value: string, maxHeight = 160) {
  const textareaRef = useRef<HTMLTextAreaElement>(null);
  const resize = useCallback(() => {
    const element = textareaRef.current;
    if (!element) return;
    element.style.height = 'auto';
    element.style.height = `${Math.min(element.scrollHeight, maxHeight)}px`;
    element.style.overflowY = element.scrollHeight > maxHeight ? 'auto' : 'hidden';
  }, [maxHeight]);
  useLayoutEffect(resize, [value, resize]);
  return { textareaRef, handleTextareaInput: resize };
}

// The image of a clipboard entry: the inline one when given, otherwise fetched on demand for
// "Image" entries. An answer for an id that is no longer current is dropped.
export function useClipboardImage(id: number | string, contentType: string, inlineImage?: string | null) {
  const [loaded, setLoaded] = useState<{ id: number | string; data: string | null } | null>(null);
  useEffect(() => {
    if (inlineImage || contentType !== 'Image') return;
    let current = true;
    invoke<string | null>('get_clipboard_image', { id })
      .then((data) => current && setLoaded({ id, data }))
      .catch(() => current && setLoaded({ id, data: null }));
    return () => {
      current = false;
    };
  }, [id, contentType, inlineImage]);
  if (inlineImage) return inlineImage;
  return loaded && loaded.id === id ? loaded.data : null;
}

interface ListNavigationOptions<T> {
  data: readonly T[];
  selectedIndex: number;
  onSelectIndex: (index: number) => void;
  onEnter?: () => void;
  onDelete?: () => void;
  onClear?: () => void;
  enabled?: boolean;
}

function isTyping(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target.isContentEditable;
}

// List navigation by keys on the window, ignored while the focus is in a text field.
export function useListKeyboardNavigation<T>(options: ListNavigationOptions<T>): void {
  const latest = useRef(options);
  latest.current = options;
  const enabled = options.enabled ?? true;
  useEffect(() => {
    if (!enabled) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (isTyping(event.target)) return;
      const { data, selectedIndex, onSelectIndex, onEnter, onDelete, onClear } = latest.current;
      const actions: Record<string, (() => void) | undefined> = {
        ArrowDown: () => onSelectIndex(Math.min(selectedIndex + 1, data.length - 1)),
        ArrowUp: () => onSelectIndex(Math.max(selectedIndex - 1, 0)),
        Enter: () => onEnter?.(),
        Delete: () => onDelete?.(),
        Escape: () => onClear?.(),
      };
      const action = actions[event.key];
      if (!action) return;
      event.preventDefault();
      action();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [enabled]);
}
