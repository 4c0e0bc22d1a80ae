import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';
import { DRAWER_RECURRENCES, PRIORITIES } from './taskPresentation';
import type { CompletionResult, TaskDetail, TaskListItem, TodoProject } from './taskTypes';

const DESCRIPTION_SAVE_DELAY_MS = 600;

interface TaskDrawerProps {
  task: TaskDetail | null;
  open: boolean;
  projects: readonly TodoProject[];
  onClose: () => void;
  // After a save: the list reloads and the drawer's task is read again.
  onSaved: () => void;
  onGone: () => void;
}

type TaskChange = Partial<Record<'title' | 'description' | 'priority' | 'dueDate' | 'projectId' | 'recurrence' | 'tags', unknown>>;

export function TaskDrawer({ task, open, projects, onClose, onSaved, onGone }: TaskDrawerProps) {
  const { showToast } = useToast();
  const [title, setTitle] = useState('');
  const [description, setDescription] = useState('');
  const [tagText, setTagText] = useState('');
  const [subtaskText, setSubtaskText] = useState('');
  const [subtasks, setSubtasks] = useState<TaskListItem[]>([]);
  const [saving, setSaving] = useState(false);
  const descriptionTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const titleField = useRef<HTMLTextAreaElement>(null);
  const taskId = task?.id;

  // The title grows with its text.
  useLayoutEffect(() => {
    const field = titleField.current;
    if (!field) return;
    field.style.height = 'auto';
    field.style.height = `${field.scrollHeight}px`;
  }, [title, open]);

  // Typed text is set only when another task opens: a reload after a save must not overwrite
  // what is being typed.
  useEffect(() => {
    setTitle(task?.title ?? '');
    setDescription(task?.description ?? '');
  }, [taskId]);

  const loadSubtasks = async (parentId: string) => {
    try {
      setSubtasks(await invoke<TaskListItem[]>('tasks_get_subtasks', { parentId }));
    } catch (error) {
      showToast(error, 'error');
    }
  };
  useEffect(() => {
    if (taskId) void loadSubtasks(taskId);
    else setSubtasks([]);
  }, [taskId]);
  useEffect(() => () => {
    if (descriptionTimer.current) clearTimeout(descriptionTimer.current);
  }, []);

  if (!task) return <div className={`tasks-drawer-backdrop${open ? ' open' : ''}`} />;

  const save = async (change: TaskChange) => {
    setSaving(true);
    try {
      await invoke('tasks_update', { id: task.id, input: change });
      onSaved();
    } catch (error) {
      showToast(error, 'error');
    } finally {
      setSaving(false);
    }
  };
  const onDescription = (text: string) => {
    setDescription(text);
    if (descriptionTimer.current) clearTimeout(descriptionTimer.current);
    descriptionTimer.current = setTimeout(() => void save({ description: text }), DESCRIPTION_SAVE_DELAY_MS);
  };
  const addTag = () => {
    const tag = tagText.trim().replaceAll(',', '');
    setTagText('');
    if (tag && !task.tags.includes(tag)) void save({ tags: [...task.tags, tag] });
  };
  const removeTag = (tag: string) => {
    playSound('error_001.ogg');
    void save({ tags: task.tags.filter((other) => other !== tag) });
  };
  const addSubtask = async () => {
    const text = subtaskText.trim();
    if (!text) return;
    try {
      await invoke('tasks_create', { input: { id: crypto.randomUUID(), title: text, parentId: task.id } });
      setSubtaskText('');
      await loadSubtasks(task.id);
    } catch (error) {
      showToast(error, 'error');
    }
  };
  const completeSubtask = async (subtask: TaskListItem) => {
    playSound('confirmation_001.ogg');
    try {
      await invoke('tasks_complete', { id: subtask.id });
      await loadSubtasks(task.id);
    } catch (error) {
      showToast(error, 'error');
    }
  };
  const complete = async () => {
    playSound('confirmation_001.ogg');
    try {
      const result = await invoke<CompletionResult>('tasks_complete', { id: task.id });
      showToast(result.xpEarned > 0 ? `Task completed! +${result.xpEarned} XP earned` : 'Task completed!', 'success');
      onGone();
    } catch (error) {
      showToast(error, 'error');
    }
  };
  const remove = async () => {
    playSound('error_001.ogg');
    try {
      await invoke('tasks_delete', { id: task.id });
      showToast('Task deleted', 'success');
      onGone();
    } catch (error) {
      showToast(error, 'error');
    }
  };
  const completed = task.status === 'completed';

  return (
    <>
      <div className={`tasks-drawer-backdrop${open ? ' open' : ''}`} onClick={onClose} />
      <aside className={`tasks-drawer${open ? ' open' : ''}`} aria-label="Task details" aria-hidden={!open}>
        <header className="tasks-drawer-header">
          {saving && <span className="tasks-drawer-saving">Saving...</span>}
          <button type="button" className="tasks-drawer-close" aria-label="Close" onClick={onClose}>
            ✕
          </button>
        </header>
        <textarea
          ref={titleField}
          className="tasks-drawer-title"
          aria-label="Title"
          rows={1}
          value={title}
          onChange={(event) => setTitle(event.target.value)}
          onBlur={() => {
            if (title.trim() && title !== task.title) void save({ title });
          }}
        />
        <div className="tasks-drawer-priorities" role="group" aria-label="Priority">
          {PRIORITIES.map((look) => (
            <button
              type="button"
              key={look.value}
              aria-pressed={task.priority === look.value}
              style={{ borderColor: look.color }}
              onClick={() => void save({ priority: look.value })}
            >
              {look.short}
            </button>
          ))}
        </div>
        <label className="tasks-drawer-field">
          <span>Due Date</span>
          <input
            type="date"
            value={task.dueDate?.slice(0, 10) ?? ''}
            onChange={(event) => void save({ dueDate: event.target.value || null })}
          />
        </label>
        <label className="tasks-drawer-field">
          <span>Project</span>
          <select value={task.projectId ?? ''} onChange={(event) => void save({ projectId: event.target.value || null })}>
            <option value="">Inbox</option>
            {projects.map((project) => (
              <option key={project.id} value={project.id}>
                {project.name}
              </option>
            ))}
          </select>
        </label>
        <label className="tasks-drawer-field">
          <span>Recurrence</span>
          <select
            value={task.recurrence ?? ''}
            onChange={(event) => void save({ recurrence: event.target.value || null })}
          >
            {DRAWER_RECURRENCES.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </label>
        <label className="tasks-drawer-field">
          <span>Description</span>
          <textarea rows={4} value={description} onChange={(event) => onDescription(event.target.value)} />
        </label>
        <div className="tasks-drawer-field">
          <span>Tags</span>
          <div className="tasks-drawer-tags">
            {task.tags.map((tag) => (
              <span key={tag} className="task-chip">
                #{tag}
                <button type="button" aria-label={`Remove ${tag}`} onClick={() => removeTag(tag)}>
                  ✕
                </button>
              </span>
            ))}
          </div>
          <input
            aria-label="Add tag"
            placeholder="Add tag, press Enter"
            value={tagText}
            onChange={(event) => setTagText(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === 'Enter' || event.key === ',') {
                event.preventDefault();
                addTag();
              }
            }}
          />
        </div>
        <div className="tasks-drawer-field">
          <span>Sub-tasks</span>
          <ul className="tasks-subtasks">
            {subtasks.map((subtask) => (
              <li key={subtask.id} className={subtask.status === 'completed' ? 'completed' : undefined}>
                <button
                  type="button"
                  className="task-check"
                  aria-label={`Complete ${subtask.title}`}
                  onClick={() => void completeSubtask(subtask)}
                >
                  {subtask.status === 'completed' ? '✓' : ''}
                </button>
                <span>{subtask.title}</span>
              </li>
            ))}
          </ul>
          <div className="tasks-subtask-add">
            <input
              aria-label="Add subtask"
              placeholder="Add subtask, press Enter"
              value={subtaskText}
              onChange={(event) => setSubtaskText(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === 'Enter') {
                  event.preventDefault();
                  void addSubtask();
                }
              }}
            />
            <button type="button" onClick={() => void addSubtask()}>
              Add
            </button>
          </div>
        </div>
        <footer className="tasks-drawer-footer">
          <button type="button" className="tasks-drawer-complete" disabled={completed} onClick={() => void complete()}>
            {completed ? 'Completed' : 'Mark Complete'}
          </button>
          <button type="button" className="tasks-drawer-delete" onClick={() => void remove()}>
            Delete
          </button>
        </footer>
      </aside>
    </>
  );
}
