import type { Group } from './types';

// The group list's order: pinned groups first, then by position, then by name.
export function compareGroups(a: Group, b: Group): number {
  if (a.is_pinned !== b.is_pinned) return a.is_pinned ? -1 : 1;
  if (a.sort_order !== b.sort_order) return a.sort_order - b.sort_order;
  return a.name.localeCompare(b.name);
}

// The list as it shows right after a pin or unpin, before the program confirms it.
export function withPinState(groups: readonly Group[], uuid: string, isPinned: boolean): Group[] {
  return groups.map((group) => (group.uuid === uuid ? { ...group, is_pinned: isPinned } : group)).sort(compareGroups);
}

export interface GroupMove {
  groups: Group[];
  // The dragged group as it ends up (its pin state may be the target's now).
  moved: Group;
  pinChanged: boolean;
}

// Dropping the group `activeUuid` on `overUuid`: positions are taken in the full list, whatever
// the panel's filters hide; the dragged group adopts the target's pin state, and every group's
// position becomes its new index. Null when nothing moves.
export function moveGroup(groups: readonly Group[], activeUuid: string, overUuid: string | null): GroupMove | null {
  if (overUuid === null || activeUuid === overUuid) return null;
  const from = groups.findIndex((group) => group.uuid === activeUuid);
  const to = groups.findIndex((group) => group.uuid === overUuid);
  const dragged = groups[from];
  const target = groups[to];
  if (!dragged || !target) return null;
  const pinChanged = dragged.is_pinned !== target.is_pinned;
  const reordered = groups.filter((_, index) => index !== from);
  reordered.splice(to, 0, pinChanged ? { ...dragged, is_pinned: target.is_pinned } : dragged);
  const renumbered = reordered.map((group, index) => (group.sort_order === index ? group : { ...group, sort_order: index }));
  return { groups: renumbered, moved: renumbered[to] as Group, pinChanged };
}

// The pairs `update_group_order_cmd` takes: every group with its position.
export function orderUpdates(groups: readonly Group[]): [string, number][] {
  return groups.map((group) => [group.uuid, group.sort_order]);
}
