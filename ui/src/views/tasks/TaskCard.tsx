import { useSortable } from '@dnd-kit/sortable';
import { memo, type KeyboardEvent } from 'react';
import { isOverdue, relativeDueLabel } from './taskDates';
import { priorityLook } from './taskPresentation';
import type { TaskViewItem } from './taskTypes';

interface TaskCardProps {
  task: TaskViewItem;
  now: Date;
  focusSessions: number;
  onOpen: (task: TaskViewItem) => void;
  onComplete: (task: TaskViewItem) => void;
  onDelete: (task: TaskViewItem) => void;
  onTag: (tag: string) => void;
}

const sessionTitle = (count: number) => `${count} Pomodoro session${count === 1 ? '' : 's'} used`;

// Memoised: a search keystroke re-renders the list but leaves its cards as they are.
export const TaskCard = memo(function TaskCard({
  task,
  now,
  focusSessions,
  onOpen,
  onComplete,
  onDelete,
  onTag,
}: TaskCardProps) {
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({ id: task.id });
  const completed = task.status === 'completed';
  const look = priorityLook(task.priority);
  const overdue = isOverdue(task.dueDate, now);
  const onCheckKey = (event: KeyboardEvent) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    event.stopPropagation();
    onComplete(task);
  };

  return (
    <div
      ref={setNodeRef}
      className={`task-card${completed ? ' completed' : ''}${isDragging ? ' dragging' : ''}`}
      style={{ transform: transform ? `translate3d(${transform.x}px, ${transform.y}px, 0)` : undefined, transition }}
      data-task-id={task.id}
      onClick={() => onOpen(task)}
    >
      <button
        type="button"
        className="task-drag-handle"
        aria-label={`Reorder ${task.title}`}
        onClick={(event) => event.stopPropagation()}
        {...attributes}
        {...listeners}
      >
        ⋮⋮
      </button>
      <span
        role="checkbox"
        tabIndex={0}
        aria-checked={completed}
        className="task-check"
        style={{ borderColor: look.color, background: completed ? look.color : undefined }}
        title={completed ? 'Mark as active' : 'Mark as complete'}
        onClick={(event) => {
          event.stopPropagation();
          onComplete(task);
        }}
        onKeyDown={onCheckKey}
      >
        {completed ? '✓' : ''}
      </span>
      <div className="task-card-body">
        <div className="task-card-title">
          <span className="task-title-text">{task.title}</span>
          {task.hasTodoistSync && (
            <span className="task-sync-mark" title="Synced with Todoist">
              🔄
            </span>
          )}
        </div>
        {task.description && !completed && <p className="task-card-description">{task.description}</p>}
        <div className="task-chips">
          {task.projectName && <span className="task-chip">📂 {task.projectName}</span>}
          {task.dueDate && (
            <span className={`task-chip task-due${overdue ? ' overdue' : ''}`}>
              {overdue ? '⚠️' : '📅'} {relativeDueLabel(task.dueDate, now)}
            </span>
          )}
          {focusSessions > 0 && (
            <span className="task-chip task-pomodoro" title={sessionTitle(focusSessions)}>
              🍅×{focusSessions}
            </span>
          )}
          {task.tags.map((tag) => (
            <button
              type="button"
              key={tag}
              className="task-chip task-tag"
              onClick={(event) => {
                event.stopPropagation();
                onTag(tag);
              }}
            >
              #{tag}
            </button>
          ))}
        </div>
      </div>
      <div className="task-card-actions">
        <button
          type="button"
          className="task-card-action"
          title="Edit task"
          onClick={(event) => {
            event.stopPropagation();
            onOpen(task);
          }}
        >
          ✏️
        </button>
        <button
          type="button"
          className="task-card-action"
          title="Delete task"
          onClick={(event) => {
            event.stopPropagation();
            onDelete(task);
          }}
        >
          🗑️
        </button>
      </div>
    </div>
  );
});
