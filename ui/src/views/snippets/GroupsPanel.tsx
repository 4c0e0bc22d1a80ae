import {
  closestCenter,
  DndContext,
  KeyboardSensor,
  PointerSensor,
  useSensor,
  useSensors,
  type DragEndEvent,
} from '@dnd-kit/core';
import { SortableContext, sortableKeyboardCoordinates, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { useMemo, useState } from 'react';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import { GroupEntry, type GroupEntryHandlers } from './GroupEntry';
import { SearchField } from './SearchField';
import { UNGROUPED, type Group, type GroupSelection } from './types';
import type { GroupCounts } from './visibleSnippets';

// A drag starts after the pointer has moved this far, so a click still selects.
const DRAG_START_DISTANCE_PX = 5;

interface GroupsPanelProps extends Omit<GroupEntryHandlers, 'onSelect'> {
  t: Translator;
  groups: readonly Group[];
  counts: GroupCounts;
  selection: GroupSelection;
  onSelect: (selection: GroupSelection) => void;
  onNewGroup: () => void;
  onMove: (activeUuid: string, overUuid: string | null) => void;
  onDragging: (dragging: boolean) => void;
}

function matchesSearch(group: Group, needle: string): boolean {
  if (needle === '') return true;
  return group.name.toLowerCase().includes(needle) || (group.description ?? '').toLowerCase().includes(needle);
}

export function GroupsPanel(props: GroupsPanelProps) {
  const { t, groups, counts, selection, onSelect, onNewGroup, onMove, onDragging, ...handlers } = props;
  const [search, setSearch] = useState('');
  const [syncOnly, setSyncOnly] = useState(false);
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: DRAG_START_DISTANCE_PX } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );

  const shown = useMemo(() => {
    const needle = search.toLowerCase();
    return groups.filter((group) => matchesSearch(group, needle) && (!syncOnly || group.sync_enabled));
  }, [groups, search, syncOnly]);
  const ids = useMemo(() => shown.map((group) => group.uuid), [shown]);

  const select = (next: GroupSelection) => {
    playSound('click_001.ogg');
    onSelect(next);
  };
  const isSelected = (group: Group) => selection !== null && selection !== UNGROUPED && selection.uuid === group.uuid;
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    onDragging(false);
    onMove(String(active.id), over ? String(over.id) : null);
  };

  return (
    <aside className="groups-panel">
      <div className="groups-toolbar">
        <SearchField
          id="groups-search-input"
          className="groups-search"
          value={search}
          placeholder="Search groups..."
          clearLabel={t('clearSearch')}
          onChange={setSearch}
        />
        <button
          type="button"
          className={`groups-tool${syncOnly ? ' active' : ''}`}
          title="Filter P2P Sync Enabled"
          aria-label="Filter P2P Sync Enabled"
          aria-pressed={syncOnly}
          onClick={() => {
            playSound('click_001.ogg');
            setSyncOnly(!syncOnly);
          }}
        >
          🌐
        </button>
        <button
          type="button"
          className="groups-tool"
          title={t('newGroup')}
          aria-label={t('newGroup')}
          onClick={() => {
            playSound('open_001.ogg');
            onNewGroup();
          }}
        >
          +
        </button>
      </div>
      <nav className="groups-list" aria-label="Groups">
        <button
          type="button"
          className={`group-entry-fixed${selection === null ? ' selected' : ''}`}
          aria-pressed={selection === null}
          onClick={() => select(null)}
        >
          <span className="group-entry-name">{t('allSnippetsIcon')}</span>
          <span className="group-count">{counts.all}</span>
        </button>
        <button
          type="button"
          className={`group-entry-fixed${selection === UNGROUPED ? ' selected' : ''}`}
          aria-pressed={selection === UNGROUPED}
          onClick={() => select(UNGROUPED)}
        >
          <span className="group-entry-name">{t('ungroupedIcon')}</span>
          <span className="group-count">{counts.ungrouped}</span>
        </button>
        <DndContext
          sensors={sensors}
          collisionDetection={closestCenter}
          onDragStart={() => onDragging(true)}
          onDragCancel={() => onDragging(false)}
          onDragEnd={onDragEnd}
        >
          <SortableContext items={ids} strategy={verticalListSortingStrategy}>
            <ul className="group-entries">
              {shown.map((group) => (
                <GroupEntry
                  key={group.uuid}
                  group={group}
                  count={counts.byGroup.get(group.uuid) ?? 0}
                  selected={isSelected(group)}
                  t={t}
                  onSelect={(chosen) => select({ uuid: chosen.uuid })}
                  {...handlers}
                />
              ))}
            </ul>
          </SortableContext>
        </DndContext>
      </nav>
    </aside>
  );
}
