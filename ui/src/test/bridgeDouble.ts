import { vi } from 'vitest';

// A stand-in for the page bridge in component tests: commands answer through per-command
// handlers (an unanswered command fails as an unbuilt one does), events are delivered by
// `deliver`, and the window's focus changes by `changeFocus`.
// Use: vi.mock('../bridge', () => import('../test/bridgeDouble'));

type CommandHandler = (args: Record<string, unknown>) => unknown;
type Listener = (event: { event: string; payload: unknown }) => void;

const handlers = new Map<string, CommandHandler>();
const listeners = new Map<string, Set<Listener>>();
const FOCUS = 'window-focus';

export const invoke = vi.fn(async (command: string, args: Record<string, unknown> = {}) => {
  const handler = handlers.get(command);
  if (!handler) throw `Command ${command} is not available in this build`;
  return handler(args);
});

export const emit = vi.fn(async (event: string, payload?: unknown) => {
  void event;
  void payload;
});

export async function listen(event: string, handler: Listener) {
  let forEvent = listeners.get(event);
  if (!forEvent) listeners.set(event, (forEvent = new Set()));
  forEvent.add(handler);
  return () => forEvent.delete(handler);
}

// The window's hide operation, one spy for every getCurrentWindow().
export const hideWindow = vi.fn(async () => {});

export function getCurrentWindow() {
  return {
    label: 'test-window',
    hide: hideWindow,
    onFocusChanged: (handler: (focused: boolean) => void) =>
      listen(FOCUS, ({ payload }) => handler(payload as boolean)),
  };
}

// Answers `command` with the handler's result (a thrown value or rejection becomes its error).
export function answer(command: string, handler: CommandHandler): void {
  handlers.set(command, handler);
}

export function deliver(event: string, payload: unknown): void {
  for (const listener of [...(listeners.get(event) ?? [])]) listener({ event, payload });
}

export function changeFocus(focused: boolean): void {
  deliver(FOCUS, focused);
}

// The calls of one command, as their argument objects.
export function callsOf(command: string): Record<string, unknown>[] {
  return invoke.mock.calls.filter(([name]) => name === command).map(([, args]) => args ?? {});
}

export function resetBridgeDouble(): void {
  handlers.clear();
  listeners.clear();
  invoke.mockClear();
  emit.mockClear();
  hideWindow.mockReset();
}
