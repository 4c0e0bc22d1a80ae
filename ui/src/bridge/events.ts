import { eventsThroughWindow, windowToken } from './identity';
import { invokePlugin } from './invoke';

// Events from the program and from other windows arrive, each as the JSON text
// {"event": name, "payload": value}, by one of two ways. In the program's own desktop windows
// the window hands them to the page's receiver function: a stream per window would hold one of
// the six connections a web engine opens to a server, and a seventh window could not load.
// Elsewhere (a browser) they come on one Server-Sent Events stream per window
// ("GET /ipc/events"; an EventSource cannot send headers, so the window token travels as the
// "wt" query parameter).

export const EVENT_STREAM_PATH = '/ipc/events';
export const WINDOW_EVENT_RECEIVER = '__tavreloEvent';

export interface BridgeEvent<T = unknown> {
  event: string;
  payload: T;
}
export type EventHandler<T = unknown> = (event: BridgeEvent<T>) => void;
export type UnlistenFn = () => void;

interface Stream {
  source: EventSource | null; // none where the window hands the events over
  opened: Promise<void>;
}

type WithEventReceiver = Window & { [WINDOW_EVENT_RECEIVER]?: (data: string) => void };

const handlers = new Map<string, Set<EventHandler>>();
let stream: Stream | null = null;

function streamUrl(): string {
  const token = windowToken();
  return token ? `${EVENT_STREAM_PATH}?wt=${encodeURIComponent(token)}` : EVENT_STREAM_PATH;
}

function dispatch(text: string): void {
  let data: BridgeEvent;
  try {
    data = JSON.parse(text) as BridgeEvent;
  } catch {
    return;
  }
  const forEvent = handlers.get(data.event);
  if (!forEvent) return;
  for (const handler of [...forEvent]) {
    try {
      handler({ event: data.event, payload: data.payload });
    } catch (error) {
      console.error(`Event handler for "${data.event}" failed:`, error);
    }
  }
}

function openStream(): Stream {
  if (eventsThroughWindow()) {
    (window as WithEventReceiver)[WINDOW_EVENT_RECEIVER] = dispatch;
    return { source: null, opened: Promise.resolve() };
  }
  const source = new EventSource(streamUrl());
  source.onmessage = (message: MessageEvent<string>) => dispatch(message.data);
  // Settles on the first open, or on the first failure so that no caller waits forever; the
  // EventSource itself keeps reconnecting.
  const opened = new Promise<void>((resolve) => {
    source.addEventListener('open', () => resolve(), { once: true });
    source.addEventListener('error', () => resolve(), { once: true });
  });
  return { source, opened };
}

function closeStream(): void {
  stream?.source?.close();
  delete (window as WithEventReceiver)[WINDOW_EVENT_RECEIVER];
  stream = null;
}

function closeStreamWhenUnused(): void {
  if (handlers.size > 0) return;
  closeStream();
}

// Subscribes to an event by name. Resolves once the stream is connected, so that an event sent
// after the promise settles reaches the handler; the returned function ends the subscription.
export async function listen<T = unknown>(event: string, handler: EventHandler<T>): Promise<UnlistenFn> {
  let forEvent = handlers.get(event);
  if (!forEvent) {
    forEvent = new Set();
    handlers.set(event, forEvent);
  }
  const registered = handler as EventHandler;
  forEvent.add(registered);
  stream ??= openStream();
  const opened = stream.opened;
  let active = true;
  const stop = () => {
    if (!active) return;
    active = false;
    unlisten(event, registered);
  };
  await opened;
  return stop;
}

// Removes one handler; the stream closes when no handler is left.
export function unlisten(event: string, handler: EventHandler): void {
  const forEvent = handlers.get(event);
  if (!forEvent) return;
  forEvent.delete(handler);
  if (forEvent.size === 0) handlers.delete(event);
  closeStreamWhenUnused();
}

// Sends an event to every window, through the framework's event command.
export function emit(event: string, payload?: unknown): Promise<void> {
  return invokePlugin<void>('event', 'emit', { event, payload: payload ?? null });
}

// Sends an event to the window with the label `target` only.
export function emitTo(target: string, event: string, payload?: unknown): Promise<void> {
  return invokePlugin<void>('event', 'emit_to', { target, event, payload: payload ?? null });
}

// For tests: forget every subscription and close the stream.
export function resetEventsForTests(): void {
  handlers.clear();
  closeStream();
}
