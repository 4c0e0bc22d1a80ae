import { useEffect, useRef } from 'react';
import { getCurrentWindow, type UnlistenFn } from '../../bridge';
import { EDIT_INSPECT_VARIABLE_EVENT, type EditInspectVariableDetail } from './inspect/inspectVariableText';

// While the editor is open: files dropped on the window, and clicks on inspect chips.


interface Handlers {
  onFilesDropped: (paths: string[]) => void;
  onEditInspectVariable: (detail: EditInspectVariableDetail) => void;
}

const textOf = (value: unknown) => (typeof value === 'string' ? value : '');

export function useEditorWindowEvents(handlers: Handlers): void {
  const latest = useRef(handlers);
  latest.current = handlers;

  useEffect(() => {
    let active = true;
    let stopDrops: UnlistenFn | null = null;
    getCurrentWindow()
      .onDragDrop((drop) => {
        if (drop.type === 'drop' && drop.paths.length > 0) latest.current.onFilesDropped(drop.paths);
      })
      .then((stop) => {
        if (active) stopDrops = stop;
        else stop();
      })
      .catch((error: unknown) => console.error('Failed to listen for dropped files:', error));

    const onChip = (event: Event) => {
      const detail = (event as CustomEvent<Record<string, unknown> | null>).detail ?? {};
      latest.current.onEditInspectVariable({
        url: textOf(detail.url),
        selector: textOf(detail.selector),
        preview: textOf(detail.preview),
      });
    };
    window.addEventListener(EDIT_INSPECT_VARIABLE_EVENT, onChip);
    return () => {
      active = false;
      stopDrops?.();
      window.removeEventListener(EDIT_INSPECT_VARIABLE_EVENT, onChip);
    };
  }, []);
}
