import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../bridge', () => import('./test/pageBridge'));
const bridge = await import('./test/pageBridge');
const { useSnippetLibrary } = await import('./useSnippetLibrary');

// Answers that wait until the test lets them through, in an order of its choosing.
function heldAnswers() {
  const pending: { release: () => void }[] = [];
  const hold = <T,>(value: T) => () =>
    new Promise<T>((resolve) => {
      pending.push({ release: () => resolve(value) });
    });
  return { pending, hold };
}

const summary = (uuid: string) => ({ uuid, keyword: uuid, name: '', snippet: '', description: '' });

beforeEach(() => {
  bridge.resetBridgeDouble();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  bridge.answer('get_groups', () => []);
  bridge.answer('get_recommendations_cmd', () => []);
});

describe('useSnippetLibrary', () => {
  it('keeps the newer load when an older one answers after it', async () => {
    const { pending, hold } = heldAnswers();
    let call = 0;
    const answers = [hold([summary('old')]), hold([summary('new')])];
    bridge.answer('get_snippet_summaries', () => answers[call++]?.());
    const showToast = vi.fn();
    const { result } = renderHook(() => useSnippetLibrary(showToast));

    let first!: Promise<void>;
    let second!: Promise<void>;
    act(() => {
      first = result.current.reload();
      second = result.current.reload();
    });
    await act(async () => {
      pending[1]?.release();
      await second;
      pending[0]?.release();
      await first;
    });
    expect(result.current.snippets.map((snippet) => snippet.uuid)).toEqual(['new']);
    expect(result.current.loaded).toBe(true);
  });

  it('counts answers that are not lists as empty, and reports a failed load and failed suggestions apart', async () => {
    bridge.answer('get_snippet_summaries', () => ({ not: 'a list' }));
    bridge.answer('get_groups', () => null);
    const showToast = vi.fn();
    const { result } = renderHook(() => useSnippetLibrary(showToast));
    await act(() => result.current.reload());
    expect(result.current.snippets).toEqual([]);
    expect(result.current.groups).toEqual([]);
    expect(result.current.recommendations).toEqual([]);

    bridge.answer('get_snippet_summaries', () => {
      throw 'Database not initialized';
    });
    bridge.answer('get_recommendations_cmd', () => {
      throw 'busy';
    });
    await act(() => result.current.reload());
    expect(showToast.mock.calls).toEqual([
      ['Failed to load snippets or groups: Database not initialized', 'error'],
      ['Failed to load snippet recommendations: busy', 'error'],
    ]);
  });

  it('reloads when the library changes elsewhere, and stops listening once gone', async () => {
    bridge.answer('get_snippet_summaries', () => [summary('a')]);
    const { result, unmount } = renderHook(() => useSnippetLibrary(vi.fn()));
    await act(async () => {
      bridge.deliver('tavrelo:groups-updated', null);
    });
    expect(bridge.callsOf('get_snippet_summaries')).toHaveLength(1);
    expect(result.current.snippets).toHaveLength(1);
    unmount();
    bridge.deliver('tavrelo:snippets-updated', null);
    expect(bridge.callsOf('get_snippet_summaries')).toHaveLength(1);
  });
});
