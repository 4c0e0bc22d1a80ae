import { emit, listen, type UnlistenFn } from '../../bridge';
import { POMODORO_CHANNEL_NAME, POMODORO_SYNC_EVENT } from './pomodoroSyncNames';

// Keeps the timers of several windows in step. A message goes out three ways at once (the
// broadcast channel, the program's event to every window, this window's own event); each way that
// fails is skipped. Receivers only adopt what they get and store nothing.

export type PomodoroMessage = Record<string, unknown>;

let channel: BroadcastChannel | null = null;
function sharedChannel(): BroadcastChannel | null {
  if (channel === null && typeof BroadcastChannel === 'function') channel = new BroadcastChannel(POMODORO_CHANNEL_NAME);
  return channel;
}

export function sendPomodoroMessage(message: PomodoroMessage): void {
  try {
    sharedChannel()?.postMessage(message);
  } catch {
    // Skipped: the other two ways still carry it.
  }
  emit(POMODORO_SYNC_EVENT, message).catch(() => undefined);
  try {
    window.dispatchEvent(new CustomEvent(POMODORO_SYNC_EVENT, { detail: message }));
  } catch {
    // Skipped likewise.
  }
}

const isMessage = (value: unknown): value is PomodoroMessage =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

// Calls `handler` with every message from any of the three ways; returns the unsubscriber.
export function subscribePomodoroMessages(handler: (message: PomodoroMessage) => void): () => void {
  const deliver = (value: unknown) => {
    if (isMessage(value)) handler(value);
  };
  const ownChannel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(POMODORO_CHANNEL_NAME) : null;
  if (ownChannel) ownChannel.onmessage = (event: MessageEvent<unknown>) => deliver(event.data);
  const onWindowEvent = (event: Event) => deliver((event as CustomEvent<unknown>).detail);
  window.addEventListener(POMODORO_SYNC_EVENT, onWindowEvent);
  let active = true;
  let stop: UnlistenFn | null = null;
  listen(POMODORO_SYNC_EVENT, ({ payload }) => deliver(payload)).then(
    (unlisten) => (active ? (stop = unlisten) : unlisten()),
    () => undefined,
  );
  return () => {
    active = false;
    stop?.();
    ownChannel?.close();
    window.removeEventListener(POMODORO_SYNC_EVENT, onWindowEvent);
  };
}
