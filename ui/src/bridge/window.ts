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

export interface Monitor {
  name: string;
  position: { x: number; y: number };
  size: { width: number; height: number };
  workArea: { position: { x: number; y: number }; size: { width: number; height: number } };
  scaleFactor: number;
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
  setLogicalPosition(x: number, y: number): Promise<void>;
  startDragging(): Promise<void>;
  currentMonitor(): Promise<Monitor | null>;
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
    setLogicalPosition: (x, y) => windowCommand(label, 'set_position', { value: { Logical: { x, y } } }),
    startDragging: () => windowCommand(label, 'start_dragging'),
    currentMonitor: () => windowCommand<Monitor | null>(label, 'current_monitor'),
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

export const primaryMonitor = () => invokePlugin<Monitor | null>('window', 'primary_monitor');

// The labels of the program's windows that exist now.
export const allWindowLabels = () => invokePlugin<string[]>('window', 'get_all_windows');

// Builds a window at one of the application's own addresses; the program decides which.
export const createWebviewWindow = (label: string, url: string) =>
  invokePlugin<void>('webview', 'create_webview_window', { options: { label, url } });
