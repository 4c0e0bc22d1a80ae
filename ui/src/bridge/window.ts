import { listen, type UnlistenFn } from './events';
import { windowLabel } from './identity';
import { invokePlugin } from './invoke';

// The window this page runs in. Operations are the framework's window commands, each given the
// window's label; the program allows each label only the commands of its permission table.

// Events the program sends to a window about itself.
export const WINDOW_FOCUS_EVENT = 'tavrelo://focus-changed';
export const WINDOW_DRAG_DROP_EVENT = 'tavrelo://drag-drop';

export interface FocusChange {
  label: string;
  focused: boolean;
}

export interface DragDrop {
  label: string;
  type: 'enter' | 'over' | 'drop' | 'leave';
  paths: string[];
  position?: { x: number; y: number };
}

export interface CurrentWindow {
  readonly label: string;
  show(): Promise<void>;
  hide(): Promise<void>;
  setFocus(): Promise<void>;
  close(): Promise<void>;
  unminimize(): Promise<void>;
  setAlwaysOnTop(on: boolean): Promise<void>;
  isVisible(): Promise<boolean>;
  onFocusChanged(handler: (focused: boolean) => void): Promise<UnlistenFn>;
  onDragDrop(handler: (drop: DragDrop) => void): Promise<UnlistenFn>;
}

function windowCommand<T = void>(label: string, command: string, extra: Record<string, unknown> = {}): Promise<T> {
  return invokePlugin<T>('window', command, { label, ...extra });
}

export function windowByLabel(label: string): CurrentWindow {
  return {
    label,
    show: () => windowCommand(label, 'show'),
    hide: () => windowCommand(label, 'hide'),
    setFocus: () => windowCommand(label, 'set_focus'),
    close: () => windowCommand(label, 'close'),
    unminimize: () => windowCommand(label, 'unminimize'),
    setAlwaysOnTop: (on) => windowCommand(label, 'set_always_on_top', { value: on }),
    isVisible: () => windowCommand<boolean>(label, 'is_visible'),
    onFocusChanged: (handler) =>
      listen<FocusChange>(WINDOW_FOCUS_EVENT, ({ payload }) => {
        if (payload.label === label) handler(payload.focused);
      }),
    onDragDrop: (handler) =>
      listen<DragDrop>(WINDOW_DRAG_DROP_EVENT, ({ payload }) => {
        if (payload.label === label) handler(payload);
      }),
  };
}

export function getCurrentWindow(): CurrentWindow {
  return windowByLabel(windowLabel());
}
