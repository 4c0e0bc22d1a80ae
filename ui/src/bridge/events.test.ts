import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { WINDOW_EVENT_RECEIVER, emit, emitTo, listen, resetEventsForTests } from './events';

class FakeEventSource extends EventTarget {
  static opened: FakeEventSource[] = [];
  onmessage: ((event: MessageEvent<string>) => void) | null = null;
  closed = false;
  constructor(public url: string) {
    super();
    FakeEventSource.opened.push(this);
  }
  close() {
    this.closed = true;
  }
  connect() {
    this.dispatchEvent(new Event('open'));
  }
  send(data: unknown) {
    this.onmessage?.(new MessageEvent('message', { data: JSON.stringify(data) }));
  }
}

const stream = () => FakeEventSource.opened[FakeEventSource.opened.length - 1]!;

async function listening<T>(event: string, handler: (e: { payload: T }) => void) {
  const pending = listen<T>(event, handler);
  stream().connect();
  return pending;
}

describe('events', () => {
  beforeEach(() => {
    FakeEventSource.opened = [];
    vi.stubGlobal('EventSource', FakeEventSource);
    const meta = document.createElement('meta');
    meta.name = 'tavrelo-window-token';
    meta.content = 'tok en';
    document.head.appendChild(meta);
  });
  afterEach(() => {
    resetEventsForTests();
    vi.unstubAllGlobals();
  });

  it('opens one stream per window with the token in the query', async () => {
    await listening('a', () => {});
    await listen('b', () => {});
    expect(FakeEventSource.opened.map((source) => source.url)).toEqual(['/ipc/events?wt=tok%20en']);
  });

  it('hands each payload to the handlers of its event only', async () => {
    const clipboard = vi.fn();
    const other = vi.fn();
    await listening('clipboard-updated', clipboard);
    await listen('downloads-updated', other);
    stream().send({ event: 'clipboard-updated', payload: { n: 1 } });
    stream().onmessage?.(new MessageEvent('message', { data: 'not json' }));
    expect(clipboard).toHaveBeenCalledWith({ event: 'clipboard-updated', payload: { n: 1 } });
    expect(other).not.toHaveBeenCalled();
  });

  it('keeps delivering to other handlers when one throws', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const second = vi.fn();
    await listening('x', () => {
      throw new Error('handler bug');
    });
    await listen('x', second);
    stream().send({ event: 'x', payload: 1 });
    expect(second).toHaveBeenCalled();
  });

  it('ends a subscription, and closes the stream when none is left', async () => {
    const handler = vi.fn();
    const stop = await listening('x', handler);
    stop();
    stop();
    stream().send({ event: 'x', payload: 1 });
    expect(handler).not.toHaveBeenCalled();
    expect(stream().closed).toBe(true);
  });

  it('settles the subscription when the stream fails before opening', async () => {
    const pending = listen('x', () => {});
    stream().dispatchEvent(new Event('error'));
    await expect(pending).resolves.toBeTypeOf('function');
  });

  it("takes the events its window hands over, without a stream, in the program's windows", async () => {
    const meta = document.createElement('meta');
    meta.name = 'tavrelo-events';
    meta.content = 'window';
    document.head.appendChild(meta);
    type Receivers = Record<string, ((data: string) => void) | undefined>;
    const receive = () => (window as unknown as Receivers)[WINDOW_EVENT_RECEIVER];
    try {
      const tasks = vi.fn();
      const stop = await listen('tasks:updated', tasks);
      await listen('other', () => {});
      expect(FakeEventSource.opened).toEqual([]);
      receive()?.(JSON.stringify({ event: 'tasks:updated', payload: { id: 3 } }));
      receive()?.('not json');
      expect(tasks).toHaveBeenCalledExactlyOnceWith({ event: 'tasks:updated', payload: { id: 3 } });
      stop();
      receive()?.(JSON.stringify({ event: 'tasks:updated', payload: { id: 4 } }));
      expect(tasks).toHaveBeenCalledTimes(1);
    } finally {
      meta.remove();
    }
  });

  it('emits to every window or to one through the framework event commands', async () => {
    const fetch = vi.fn(async () => new Response('null', { status: 200 }));
    vi.stubGlobal('fetch', fetch);
    await emit('tavrelo:open-pomodoro-page');
    await emitTo('main', 'file-open-request', ['a.txt']);
    const calls = fetch.mock.calls as unknown as [string, RequestInit][];
    expect(calls.map(([url, init]) => [url, init.body])).toEqual([
      ['/ipc/plugin%3Aevent%7Cemit', '{"event":"tavrelo:open-pomodoro-page","payload":null}'],
      ['/ipc/plugin%3Aevent%7Cemit_to', '{"target":"main","event":"file-open-request","payload":["a.txt"]}'],
    ]);
  });
});
