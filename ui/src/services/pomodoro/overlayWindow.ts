import {
  allWindowLabels,
  createWebviewWindow,
  emit,
  getCurrentWindow,
  listen,
  MAIN_WINDOW_LABEL,
  primaryMonitor,
  windowByLabel,
  windowToken,
} from '../../bridge';
import { OPEN_POMODORO_EVENT_NAME, POMODORO_CHANNEL_NAME } from './pomodoroSyncNames';

// The floating overlay's own window and the way back to the main window's pomodoro page.

export const OVERLAY_WINDOW_LABEL = 'pomodoro-overlay';
export const OVERLAY_WINDOW_ADDRESS = `/?window=${OVERLAY_WINDOW_LABEL}`;
export const OVERLAY_SHOWN_EVENT = 'tavrelo:pomodoro-overlay-shown';
// The overlay's page says it is drawn; the main window waits for it before showing the window.
export const OVERLAY_READY_EVENT = 'tavrelo:pomodoro-overlay-ready';

const OVERLAY_WIDTH = 280;
const RIGHT_MARGIN = 24;
const TOP_MARGIN = 32;
const READY_WAIT_MS = 600;

// Inside the desktop application the page holds its window's token; a plain browser has none.
export const inDesktopApp = () => windowToken() !== null;

function readySignal(timeoutMs: number): { arrived: Promise<void>; stop: () => void } {
  let stop = () => {};
  const arrived = new Promise<void>((resolve) => {
    const timer = setTimeout(resolve, timeoutMs);
    const unlisten = listen(OVERLAY_READY_EVENT, () => resolve());
    stop = () => {
      clearTimeout(timer);
      void unlisten.then((off) => off()).catch(() => undefined);
    };
  });
  return { arrived, stop };
}

// The logical x of a window OVERLAY_WIDTH wide, RIGHT_MARGIN in from the monitor's right edge.
export function overlayLeft(monitorWidth: number, scaleFactor: number): number {
  return monitorWidth / (scaleFactor || 1) - OVERLAY_WIDTH - RIGHT_MARGIN;
}

// Finds or builds the overlay window, places it at the top right of this window's monitor and
// shows it. False when a window operation failed.
export async function showOverlayWindow(): Promise<boolean> {
  try {
    const overlay = windowByLabel(OVERLAY_WINDOW_LABEL);
    if (!(await allWindowLabels()).includes(OVERLAY_WINDOW_LABEL)) {
      const ready = readySignal(READY_WAIT_MS);
      try {
        await createWebviewWindow(OVERLAY_WINDOW_LABEL, OVERLAY_WINDOW_ADDRESS);
        await ready.arrived;
      } finally {
        ready.stop();
      }
    }
    const monitor = (await getCurrentWindow().currentMonitor()) ?? (await primaryMonitor());
    if (monitor) {
      const left = monitor.position.x / (monitor.scaleFactor || 1);
      const top = monitor.position.y / (monitor.scaleFactor || 1);
      await overlay.setLogicalPosition(left + overlayLeft(monitor.size.width, monitor.scaleFactor), top + TOP_MARGIN);
    }
    await overlay.show();
    await emit(OVERLAY_SHOWN_EVENT);
    return true;
  } catch (error) {
    console.error('Failed to show global Pomodoro overlay window:', error);
    return false;
  }
}

export async function closeOverlayWindow(): Promise<void> {
  try {
    if ((await allWindowLabels()).includes(OVERLAY_WINDOW_LABEL)) await windowByLabel(OVERLAY_WINDOW_LABEL).close();
  } catch (error) {
    console.error('Failed to close global Pomodoro overlay window:', error);
  }
}

// Brings the main window to its pomodoro page, from any window.
export async function openPomodoroMainView(): Promise<void> {
  if (inDesktopApp()) {
    try {
      const main = windowByLabel(MAIN_WINDOW_LABEL);
      await main.unminimize();
      await main.show();
      await main.setFocus();
      await emit(OPEN_POMODORO_EVENT_NAME);
    } catch (error) {
      console.error('Failed to open Pomodoro main view:', error);
    }
  }
  try {
    const channel = new BroadcastChannel(POMODORO_CHANNEL_NAME);
    channel.postMessage({ action: 'open_pomodoro_view' });
    channel.close();
  } catch {
    // The window event below still reaches this page.
  }
  window.dispatchEvent(new CustomEvent(OPEN_POMODORO_EVENT_NAME));
}

export async function startOverlayDrag(): Promise<void> {
  try {
    await getCurrentWindow().startDragging();
  } catch (error) {
    console.error('Failed to start window dragging:', error);
  }
}
