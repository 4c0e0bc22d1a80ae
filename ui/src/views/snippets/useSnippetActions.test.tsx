import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createTranslator } from '../../i18n';
import type { SnippetSummary } from './types';

vi.mock('../../bridge', () => import('./test/pageBridge'));
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('./test/pageBridge');
const { playSound } = await import('../../services/sound');
const { useSnippetActions } = await import('./useSnippetActions');

const snippet = (fields: Partial<SnippetSummary> = {}) => ({ uuid: 'u1', keyword: ';sig', name: 'Signature', enabled: true, ...fields }) as SnippetSummary;

function snippetActions() {
  const showToast = vi.fn();
  const events: string[] = [];
  const reload = vi.fn(async () => {
    events.push('reload');
  });
  showToast.mockImplementation((message: unknown) => events.push(`toast ${String(message)}`));
  const { result } = renderHook(() => useSnippetActions({ showToast, t: createTranslator('en'), reload }));
  return { actions: result.current, showToast, events };
}

beforeEach(() => {
  bridge.resetBridgeDouble();
  vi.mocked(playSound).mockClear();
});

describe('deleting one snippet', () => {
  it.each([
    ['its name', snippet(), 'Delete snippet "Signature"?'],
    ['its keyword when it has no name', snippet({ name: '' }), 'Delete snippet ";sig"?'],
  ])('asks with %s, deletes on OK, then reloads and tells', async (_, target, question) => {
    bridge.answer('plugin:dialog|message', () => true);
    bridge.answer('delete_snippet_cmd', () => null);
    const { actions, events } = snippetActions();
    await act(() => actions.confirmAndDelete(target));
    expect(bridge.callsOf('plugin:dialog|message')).toEqual([{ message: question }]);
    expect(bridge.callsOf('delete_snippet_cmd')).toEqual([{ uuid: 'u1' }]);
    expect(events).toEqual(['reload', 'toast Snippet deleted']);
    expect(vi.mocked(playSound).mock.calls.map(([file]) => file)).toEqual(['error_001.ogg', 'drop_001.ogg']);
  });

  it('keeps the snippet on Cancel, and toasts the bare error when the delete fails', async () => {
    bridge.answer('plugin:dialog|message', () => false);
    const { actions, events, showToast } = snippetActions();
    await act(() => actions.confirmAndDelete(snippet()));
    expect(bridge.callsOf('delete_snippet_cmd')).toEqual([]);
    expect(events).toEqual([]);

    bridge.answer('plugin:dialog|message', () => true);
    bridge.answer('delete_snippet_cmd', () => {
      throw 'Invalid UUID';
    });
    await act(() => actions.confirmAndDelete(snippet()));
    expect(showToast.mock.calls).toEqual([['Invalid UUID', 'error']]);
  });

  it("asks the page's own question for the Delete key", async () => {
    bridge.answer('delete_snippet_cmd', () => null);
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(true);
    const { actions } = snippetActions();
    await act(() => actions.confirmInPageAndDelete(snippet()));
    expect(confirm).toHaveBeenCalledWith('Delete snippet "Signature"?');
    expect(bridge.callsOf('plugin:dialog|message')).toEqual([]);
    expect(bridge.callsOf('delete_snippet_cmd')).toEqual([{ uuid: 'u1' }]);
  });
});

describe('the other row buttons', () => {
  it('sends the opposite of the current state and reloads', async () => {
    bridge.answer('toggle_snippet_enabled', () => null);
    const { actions, events } = snippetActions();
    await act(() => actions.toggleEnabled(snippet({ enabled: false })));
    expect(bridge.callsOf('toggle_snippet_enabled')).toEqual([{ uuid: 'u1', enabled: true }]);
    expect(events).toEqual(['reload']);
  });

  it('reports a failed switch under its context and a failed duplicate bare', async () => {
    bridge.answer('toggle_snippet_enabled', () => {
      throw 'locked';
    });
    bridge.answer('duplicate_snippet_cmd', () => {
      throw 'locked';
    });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { actions, showToast } = snippetActions();
    await act(() => actions.toggleEnabled(snippet()));
    await act(() => actions.duplicate(snippet()));
    expect(showToast.mock.calls).toEqual([['Failed to toggle snippet state: locked', 'error'], ['locked', 'error']]);
  });
});
