// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../bridge', () => ({ invoke: vi.fn(), listen: vi.fn(() => Promise.resolve(() => {})) }));
vi.mock('./preload', () => ({
  preloadRoute: vi.fn(() => Promise.resolve()),
  preloadOverlay: vi.fn(() => Promise.resolve()),
  resetPreloadCache: vi.fn(),
  scheduleIdleTask: vi.fn((task: () => void) => {
    task();
    return () => {};
  }),
}));
vi.mock('./sound', () => ({ preloadSounds: vi.fn() }));

const { invoke, listen } = await import('../bridge');
const preload = await import('./preload');
const { preloadSounds } = await import('./sound');
const companion = await import('./companionPreload');
const invokeMock = vi.mocked(invoke);

const GROUPS = [
  { uuid: 'g1', name: 'My AI Companion prompts' },
  { uuid: 'g2', name: 'Work' },
  { uuid: 'g3', name: 'Perintah AI' },
];
const SUMMARIES = [
  { id: 1, group_id: 'g1', snippet: 'plain' },
  { id: 2, group_id: 'g2', snippet: 'Answer: #{AI:PROMPT}' },
  { id: 3, group_id: 'g2', snippet: 'plain work' },
  { id: 4, group_id: 'g3', snippet: 'x', enabled: false },
  { id: 5, group_id: null, snippet: null },
  { id: 6, group_id: 'g3', snippet: 'y', enabled: true },
];

function answer(replies: Record<string, unknown>) {
  invokeMock.mockImplementation(async (command: string) => {
    const reply = replies[command];
    if (reply instanceof Error) throw reply;
    return reply;
  });
}

const callsOf = (command: string) => invokeMock.mock.calls.filter(([name]) => name === command).length;

describe('companion caches', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    invokeMock.mockReset();
    companion.resetCompanionCachesForTests();
  });
  afterEach(() => vi.useRealTimers());

  it('subscribes to "cache:invalidated" when loaded', () => {
    expect(listen).toHaveBeenCalledWith('cache:invalidated', expect.any(Function));
  });

  it('selects the enabled prompts of companion groups and those asking for the AI prompt', () => {
    expect(companion.selectCompanionPrompts(GROUPS, SUMMARIES).map((summary) => summary.id)).toEqual([1, 2, 6]);
  });

  it('serves fresh sessions from the cache, shares a request in flight and refetches when stale', async () => {
    answer({ get_companion_sessions_cmd: [{ id: 's1' }] });
    await Promise.all([companion.prefetchCompanionSessions(), companion.prefetchCompanionSessions()]);
    expect(callsOf('get_companion_sessions_cmd')).toBe(1);
    vi.advanceTimersByTime(60_000);
    expect(companion.getCachedCompanionSessions()).toEqual([{ id: 's1' }]);
    await companion.prefetchCompanionSessions();
    expect(callsOf('get_companion_sessions_cmd')).toBe(2);
    await companion.prefetchCompanionSessions(true);
    expect(callsOf('get_companion_sessions_cmd')).toBe(3);
    vi.advanceTimersByTime(60_001);
    expect(companion.getCachedCompanionSessions()).toBeUndefined();
  });

  it('falls back to the last value with a warning, or throws when asked to', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const failure = new Error('no db');
    answer({ get_companion_chat_history_cmd: { not: 'a list' } });
    expect(await companion.prefetchSessionHistory('s1')).toEqual([]);
    expect(invokeMock).toHaveBeenCalledWith('get_companion_chat_history_cmd', { sessionId: 's1', limit: 100 });
    answer({ get_companion_chat_history_cmd: ['m1'], get_companion_sessions_cmd: failure });
    expect(await companion.prefetchSessionHistory('s1', true)).toEqual(['m1']);
    answer({ get_companion_chat_history_cmd: failure, get_companion_sessions_cmd: failure });
    expect(await companion.prefetchSessionHistory('s1', true)).toEqual(['m1']);
    expect(warn).toHaveBeenCalledWith('[CompanionPreload] Failed to prefetch history for session s1:', failure);
    await expect(companion.prefetchSessionHistory('s1', true, true)).rejects.toBe(failure);
    expect(await companion.prefetchCompanionSessions()).toEqual([]);
    expect(warn).toHaveBeenCalledWith('[CompanionPreload] Failed to prefetch companion sessions:', failure);
    expect(await companion.prefetchSessionHistory('')).toEqual([]);
  });

  it('drops the prompt cache on a data surface, not on others', async () => {
    answer({ get_groups: GROUPS, get_snippet_summaries: SUMMARIES });
    await companion.prefetchCompanionPrompts();
    expect(companion.getCachedCompanionPrompts()).toHaveLength(3);
    companion.handleCacheInvalidated({ surface: 'speech' });
    expect(companion.getCachedCompanionPrompts()).toHaveLength(3);
    expect(preload.resetPreloadCache).not.toHaveBeenCalled();
    companion.handleCacheInvalidated({ surface: 'snippets' });
    expect(companion.getCachedCompanionPrompts()).toBeUndefined();
    expect(preload.resetPreloadCache).toHaveBeenCalledTimes(1);
  });

  it('invalidates one session, or everything', async () => {
    answer({ get_companion_sessions_cmd: ['s1', 's2'], get_companion_chat_history_cmd: ['m'], get_groups: [], get_snippet_summaries: [] });
    const fill = () =>
      Promise.all([
        companion.prefetchCompanionSessions(),
        companion.prefetchSessionHistory('s1'),
        companion.prefetchSessionHistory('s2'),
        companion.prefetchCompanionPrompts(),
      ]);
    const cached = () => [
      companion.getCachedCompanionSessions() !== undefined,
      companion.getCachedSessionHistory('s1') !== undefined,
      companion.getCachedSessionHistory('s2') !== undefined,
      companion.getCachedCompanionPrompts() !== undefined,
    ];
    await fill();
    companion.invalidateCompanionCache('s1');
    expect(cached()).toEqual([false, false, true, true]);
    companion.invalidateCompanionCache();
    expect(cached()).toEqual([false, false, false, false]);
  });

  it('never throws from the prompt prefetch', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    answer({ get_groups: new Error('locked'), get_snippet_summaries: [] });
    await expect(companion.prefetchCompanionPrompts()).resolves.toEqual([]);
  });

  it('warms up the page, the pop-ups, the sounds and the data', async () => {
    answer({ get_companion_sessions_cmd: [], get_groups: [], get_snippet_summaries: [] });
    companion.smartWarmupCompanion();
    expect(preload.scheduleIdleTask).toHaveBeenCalledWith(expect.any(Function), 1000);
    expect(preload.preloadRoute).toHaveBeenCalledWith('companion');
    expect(vi.mocked(preload.preloadOverlay).mock.calls.map(([key]) => key)).toEqual([
      'floating-icon',
      'floating-sidebar',
      'ai-chatbot',
    ]);
    expect(preloadSounds).toHaveBeenCalledWith(companion.COMPANION_AUDIO_CLIPS);
    expect(callsOf('get_companion_sessions_cmd')).toBe(1);
    expect(callsOf('get_snippet_summaries')).toBe(1);
  });
});
