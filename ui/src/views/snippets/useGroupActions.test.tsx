import { act, renderHook } from '@testing-library/react';
import { useState } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createTranslator } from '../../i18n';
import type { Group } from './types';

vi.mock('../../bridge', () => import('./test/pageBridge'));
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('./test/pageBridge');
const { useGroupActions } = await import('./useGroupActions');

const group = (uuid: string, is_pinned: boolean, sort_order: number): Group => ({
  uuid,
  name: uuid,
  description: '',
  is_pinned,
  sort_order,
  sync_enabled: false,
});
const STORED = [group('P', true, 0), group('A', false, 1), group('B', false, 2)];

function groupActions() {
  const showToast = vi.fn();
  const reload = vi.fn(async () => undefined);
  const setSelection = vi.fn();
  const hook = renderHook(() => {
    const [groups, setGroups] = useState<Group[]>(STORED);
    const reloadGroups = async () => setGroups(STORED);
    const actions = useGroupActions({ showToast, t: createTranslator('en'), groups, setGroups, reload, reloadGroups, setSelection, countOf: () => 3 });
    return { groups, actions };
  });
  return { hook, showToast, reload, setSelection };
}
const order = (groups: readonly Group[]) => groups.map((g) => `${g.uuid}${g.is_pinned ? '*' : ''}`);

beforeEach(() => {
  bridge.resetBridgeDouble();
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

describe('moving a group', () => {
  it('pins a group dragged among the pinned before it sends the new order', async () => {
    bridge.answer('toggle_pin_group_cmd', () => null);
    bridge.answer('update_group_order_cmd', () => null);
    const { hook, reload } = groupActions();
    await act(() => hook.result.current.actions.move('B', 'P'));
    expect(order(hook.result.current.groups)).toEqual(['B*', 'P*', 'A']);
    expect(bridge.invoke.mock.calls.map(([name, args]) => [name, args])).toEqual([
      ['toggle_pin_group_cmd', { uuid: 'B', isPinned: true }],
      ['update_group_order_cmd', { updates: [['B', 0], ['P', 1], ['A', 2]] }],
    ]);
    expect(reload).toHaveBeenCalledOnce();
  });

  it('shows the move at once and takes it back when the program refuses it', async () => {
    let refuse!: (reason: string) => void;
    bridge.answer('update_group_order_cmd', () => new Promise((_, reject) => (refuse = reject)));
    const { hook, showToast } = groupActions();
    let moving!: Promise<void>;
    act(() => {
      moving = hook.result.current.actions.move('B', 'A');
    });
    expect(order(hook.result.current.groups)).toEqual(['P*', 'B', 'A']);
    await act(async () => {
      refuse('database is locked');
      await moving;
    });
    expect(showToast).toHaveBeenCalledWith('Failed to update group order: database is locked', 'error');
    expect(order(hook.result.current.groups)).toEqual(['P*', 'A', 'B']);
  });
});

describe('deleting a group', () => {
  it.each([
    [true, true, { uuid: 'A', deleteSnippets: true }, 'Group and snippets deleted'],
    [false, true, { uuid: 'A', deleteSnippets: false }, 'Group deleted, snippets kept'],
    [true, false, null, null],
  ])('native %s, page %s', async (native, inPage, sent, toast) => {
    bridge.answer('plugin:dialog|message', () => native);
    bridge.answer('delete_group_cmd', () => null);
    vi.spyOn(window, 'confirm').mockReturnValue(inPage);
    const { hook, showToast, setSelection } = groupActions();
    await act(() => hook.result.current.actions.deleteGroup(STORED[1] as Group));
    expect(bridge.callsOf('plugin:dialog|message')[0]?.message).toMatch(/^Delete group "A"\?\n\n.*\(3 snippets will be deleted\)/);
    expect(window.confirm).toHaveBeenCalledWith('Are you sure? Confirm deletion to proceed. This cannot be undone.');
    expect(bridge.callsOf('delete_group_cmd')).toEqual(sent ? [sent] : []);
    expect(showToast.mock.calls).toEqual(toast ? [[toast]] : []);
    expect(setSelection.mock.calls).toEqual(sent ? [[null]] : []);
  });
});
