import { useSortable } from '@dnd-kit/sortable';
import type { Translator } from '../../i18n';
import { PopupMenu, type MenuEntry } from './PopupMenu';
import type { Group } from './types';

// Pinned groups wear a pin; groups named for the assistant's prompts a robot; the rest a folder.
export function groupIcon(group: Group): string {
  if (group.is_pinned) return '📌 ';
  const name = group.name.trim().toLowerCase();
  return name.includes('ai companion') || name.includes('ai prompt') ? '🤖 ' : '📁 ';
}

export interface GroupEntryHandlers {
  onSelect: (group: Group) => void;
  onEdit: (group: Group) => void;
  onTogglePin: (group: Group) => void;
  onDeleteSnippets: (group: Group) => void;
  onDelete: (group: Group) => void;
}

interface GroupEntryProps extends GroupEntryHandlers {
  group: Group;
  count: number;
  selected: boolean;
  t: Translator;
}

// One group of the panel; dragged by pointer or keyboard to a new position.
export function GroupEntry({ group, count, selected, t, ...handlers }: GroupEntryProps) {
  const { attributes, listeners, setNodeRef, setActivatorNodeRef, transform, transition, isDragging } = useSortable({
    id: group.uuid,
  });
  const menu: MenuEntry[] = [
    group.is_pinned
      ? { key: 'pin', icon: '❌', label: 'Unpin Group', onSelect: () => handlers.onTogglePin(group) }
      : { key: 'pin', icon: '📌', label: 'Pin Group', onSelect: () => handlers.onTogglePin(group) },
    { key: 'edit', icon: '✏️', label: 'Edit', onSelect: () => handlers.onEdit(group) },
    { key: 'before-delete', separator: true },
    { key: 'delete-snippets', icon: '🗑️', label: 'Delete All Snippets', danger: true, onSelect: () => handlers.onDeleteSnippets(group) },
    { key: 'delete', icon: '×', label: 'Delete Group', danger: true, onSelect: () => handlers.onDelete(group) },
  ];
  return (
    <li
      ref={setNodeRef}
      className={`group-entry${selected ? ' selected' : ''}${isDragging ? ' dragging' : ''}`}
      data-group-id={group.uuid}
      style={{ transform: transform ? `translate3d(${transform.x}px, ${transform.y}px, 0)` : undefined, transition }}
    >
      <div
        ref={setActivatorNodeRef}
        className="group-entry-main"
        {...attributes}
        {...listeners}
        aria-pressed={selected}
        onClick={() => handlers.onSelect(group)}
        onDoubleClick={() => handlers.onEdit(group)}
      >
        <span className="group-entry-name" title={group.description || group.name}>
          {groupIcon(group)}
          {group.name}
        </span>
        <span className="group-count">{count}</span>
      </div>
      <PopupMenu label="⋮" title={t('actions')} ariaLabel={t('actions')} buttonClassName="group-menu-button" entries={menu} />
    </li>
  );
}
