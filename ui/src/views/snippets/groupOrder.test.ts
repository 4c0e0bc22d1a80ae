// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { moveGroup, orderUpdates, withPinState } from './groupOrder';
import type { Group } from './types';

const group = (uuid: string, is_pinned: boolean, sort_order: number, name = uuid): Group => ({
  uuid,
  name,
  description: '',
  is_pinned,
  sort_order,
  sync_enabled: false,
});

// Pinned P1, P2, then unpinned A, B, C, with positions that are not yet 0, 1, 2...
const GROUPS = [group('P1', true, 3), group('P2', true, 5), group('A', false, 0), group('B', false, 0), group('C', false, 9)];
const shape = (groups: readonly Group[]) => groups.map((g) => `${g.uuid}${g.is_pinned ? '*' : ''}:${g.sort_order}`);

describe('moveGroup', () => {
  it.each([
    ['an unpinned group onto a pinned one takes its place and its pin', 'C', 'P2', ['P1*:0', 'C*:1', 'P2*:2', 'A:3', 'B:4'], true],
    ['a pinned group onto an unpinned one is unpinned', 'P1', 'B', ['P2*:0', 'A:1', 'B:2', 'P1:3', 'C:4'], true],
    ['a move within the unpinned keeps pins', 'A', 'C', ['P1*:0', 'P2*:1', 'B:2', 'C:3', 'A:4'], false],
    ['upwards to the very top', 'B', 'P1', ['B*:0', 'P1*:1', 'P2*:2', 'A:3', 'C:4'], true],
  ])('%s', (_, active, over, expected, pinChanged) => {
    const move = moveGroup(GROUPS, active, over);
    expect(move && shape(move.groups)).toEqual(expected);
    expect(move?.pinChanged).toBe(pinChanged);
    expect(move?.moved.uuid).toBe(active);
  });

  it('counts positions in the whole list, whatever the panel hides', () => {
    // The panel may show only A and C; dropping C on A still passes over B, which stays put.
    const move = moveGroup(GROUPS, 'C', 'A');
    expect(move && shape(move.groups)).toEqual(['P1*:0', 'P2*:1', 'C:2', 'A:3', 'B:4']);
  });

  it.each([
    ['on itself', 'A', 'A'],
    ['outside any group', 'A', null],
    ['on a group that is gone', 'A', 'Z'],
  ])('does nothing when dropped %s', (_, active, over) => {
    expect(moveGroup(GROUPS, active, over)).toBeNull();
  });

  it('leaves the given list as it was', () => {
    const before = shape(GROUPS);
    moveGroup(GROUPS, 'C', 'P1');
    expect(shape(GROUPS)).toEqual(before);
  });

  it('sends every group with its new position', () => {
    const move = moveGroup(GROUPS, 'C', 'P2');
    expect(move && orderUpdates(move.groups)).toEqual([['P1', 0], ['C', 1], ['P2', 2], ['A', 3], ['B', 4]]);
  });
});

describe('withPinState', () => {
  it('sorts pinned first, then by position, then by name', () => {
    const groups = [group('x', false, 1, 'beta'), group('y', false, 1, 'alpha'), group('z', false, 0, 'zulu')];
    expect(withPinState(groups, 'x', true).map((g) => g.name)).toEqual(['beta', 'zulu', 'alpha']);
    expect(withPinState(GROUPS, 'P1', false).map((g) => g.uuid)).toEqual(['P2', 'A', 'B', 'P1', 'C']);
  });
});
