import { useMemo, type Dispatch, type SetStateAction } from 'react';
import { dialog, invoke } from '../../bridge';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import type { ShowToast } from '../../services/toast';
import { reportError } from '../../utils/apiError';
import { moveGroup, orderUpdates, withPinState } from './groupOrder';
import { deleteGroupQuestion, FINAL_DELETE_CONFIRMATION } from './questions';
import type { Group, GroupSelection } from './types';

interface GroupActionDeps {
  showToast: ShowToast;
  t: Translator;
  groups: readonly Group[];
  setGroups: Dispatch<SetStateAction<Group[]>>;
  reload: () => Promise<void>;
  reloadGroups: () => Promise<void>;
  setSelection: (selection: GroupSelection) => void;
  countOf: (group: Group) => number;
}

// The group panel's writes. Pin and reorder show at once and undo by reloading the groups
// when the program refuses them.
export function useGroupActions(deps: GroupActionDeps) {
  const { showToast, t, groups, setGroups, reload, reloadGroups, setSelection, countOf } = deps;
  return useMemo(() => {
    // Both questions of a destructive group action; the second is the page's own.
    const finallyConfirmed = () => window.confirm(FINAL_DELETE_CONFIRMATION);

    return {
      async togglePin(group: Group) {
        const isPinned = !group.is_pinned;
        setGroups((current) => withPinState(current, group.uuid, isPinned));
        try {
          await invoke('toggle_pin_group_cmd', { uuid: group.uuid, isPinned });
          await reload();
        } catch (error) {
          reportError(error, showToast, 'Failed to pin group');
          await reloadGroups();
        }
      },

      async move(activeUuid: string, overUuid: string | null) {
        const move = moveGroup(groups, activeUuid, overUuid);
        if (!move) return;
        setGroups(move.groups);
        try {
          if (move.pinChanged) {
            await invoke('toggle_pin_group_cmd', { uuid: move.moved.uuid, isPinned: move.moved.is_pinned });
          }
          await invoke('update_group_order_cmd', { updates: orderUpdates(move.groups) });
          await reload();
        } catch (error) {
          reportError(error, showToast, 'Failed to update group order');
          await reloadGroups();
        }
      },

      async deleteGroup(group: Group) {
        playSound('error_001.ogg');
        try {
          const deleteSnippets = await dialog.confirm(deleteGroupQuestion(group.name, countOf(group)));
          if (!finallyConfirmed()) return;
          await invoke('delete_group_cmd', { uuid: group.uuid, deleteSnippets });
          playSound('drop_001.ogg');
          setSelection(null);
          showToast(t(deleteSnippets ? 'groupAndSnippetsDeleted' : 'groupDeletedSnippetsKept'));
          await reload();
        } catch (error) {
          reportError(error, showToast, 'Failed to delete group');
        }
      },

      async deleteSnippetsOf(group: Group) {
        playSound('error_001.ogg');
        try {
          if (!(await dialog.confirm(t('confirmDeleteGroupSnippets')))) return;
          if (!finallyConfirmed()) return;
          const deleted = await invoke<number>('delete_snippets_in_group_cmd', { groupUuid: group.uuid });
          playSound('drop_001.ogg');
          showToast(t('deletedSnippetsCount', deleted));
          await reload();
        } catch (error) {
          reportError(error, showToast, 'Failed to delete snippets in group');
        }
      },
    };
  }, [showToast, t, groups, setGroups, reload, reloadGroups, setSelection, countOf]);
}

export type GroupActions = ReturnType<typeof useGroupActions>;
