import { invoke } from '../../bridge';
import type { GroupOption } from './metadata';

const HIDDEN_GROUP_MARKERS = ['ai companion', 'ai prompt'];

// The groups a new snippet may go to: the companion's own groups are left out.
export async function fetchGroupOptions(): Promise<GroupOption[]> {
  const groups = await invoke<GroupOption[] | null>('get_groups');
  return (groups ?? []).filter((group) => {
    const name = String(group.name ?? '').toLowerCase();
    return !HIDDEN_GROUP_MARKERS.some((marker) => name.includes(marker));
  });
}
