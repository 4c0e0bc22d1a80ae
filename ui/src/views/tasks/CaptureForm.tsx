import { useEffect, useRef, useState, type ReactNode } from 'react';
import { playSound } from '../../services/sound';
import { addDays, localDate, relativeDueLabel } from './taskDates';
import { CAPTURE_RECURRENCES, DEFAULT_PRIORITY, PRIORITIES, priorityLook } from './taskPresentation';
import type { TodoProject } from './taskTypes';
import type { NewTaskFields } from './useTaskList';

type ChipName = 'due' | 'priority' | 'project' | 'recurrence' | 'tag';

interface CaptureFormProps {
  projects: readonly TodoProject[];
  onCreate: (fields: NewTaskFields) => Promise<boolean>;
}

const EMPTY_FORM = { title: '', description: '', dueDate: '', priority: DEFAULT_PRIORITY, projectId: '', recurrence: '', tags: [] as string[] };

// The due chip says "Yesterday" too; the list cards never do.
function dueChipLabel(dueDate: string, now: Date): string {
  if (dueDate === localDate(addDays(now, -1))) return 'Yesterday';
  const label = relativeDueLabel(dueDate, now);
  if (label === 'Today' || label === 'Tomorrow') return label;
  return new Date(`${dueDate}T12:00:00`).toLocaleDateString('en-US', { month: 'short', day: 'numeric' });
}

export function CaptureForm({ projects, onCreate }: CaptureFormProps) {
  const [form, setForm] = useState(EMPTY_FORM);
  const [openChip, setOpenChip] = useState<ChipName | null>(null);
  const [tagText, setTagText] = useState('');
  const [creating, setCreating] = useState(false);
  const titleInput = useRef<HTMLTextAreaElement>(null);
  const chipsRow = useRef<HTMLDivElement>(null);
  const set = (fields: Partial<typeof EMPTY_FORM>) => setForm((current) => ({ ...current, ...fields }));

  useEffect(() => {
    if (!openChip) return;
    const onPointerDown = (event: PointerEvent) => {
      if (!chipsRow.current?.contains(event.target as Node)) setOpenChip(null);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setOpenChip(null);
    };
    document.addEventListener('pointerdown', onPointerDown);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('pointerdown', onPointerDown);
      document.removeEventListener('keydown', onKey);
    };
  }, [openChip]);

  const submit = async () => {
    const title = form.title.trim();
    if (!title || creating) return;
    playSound('confirmation_001.ogg');
    setCreating(true);
    const { description, dueDate, projectId, recurrence, tags, priority } = form;
    setForm(EMPTY_FORM);
    setOpenChip(null);
    await onCreate({ title, description: description.trim(), priority, dueDate, projectId, recurrence, tags });
    setCreating(false);
    titleInput.current?.focus();
  };

  const addTag = () => {
    const tag = tagText.trim().replaceAll(',', '');
    if (tag && !form.tags.includes(tag)) set({ tags: [...form.tags, tag] });
    setTagText('');
  };

  const now = new Date();
  const chip = (name: ChipName, label: string, hasValue: boolean, reset: () => void, popup: ReactNode) => (
    <div className={`tasks-chip-anchor${hasValue ? ' has-value' : ''}`}>
      <button
        type="button"
        className="tasks-capture-chip"
        data-chip={name}
        onClick={() => setOpenChip((open) => (open === name ? null : name))}
      >
        {label}
      </button>
      {hasValue && (
        <button type="button" className="tasks-chip-reset" aria-label={`Reset ${label}`} onClick={reset}>
          ✕
        </button>
      )}
      {openChip === name && <div className="tasks-chip-popup">{popup}</div>}
    </div>
  );
  const choice = (label: string, onPick: () => void, key = label) => (
    <button
      type="button"
      key={key}
      className="tasks-popup-choice"
      onClick={() => {
        onPick();
        setOpenChip(null);
      }}
    >
      {label}
    </button>
  );

  return (
    <form
      className="tasks-capture-form"
      onSubmit={(event) => {
        event.preventDefault();
        void submit();
      }}
    >
      <textarea
        ref={titleInput}
        className="tasks-capture-title"
        aria-label="Task name"
        placeholder="Task name"
        rows={1}
        value={form.title}
        onChange={(event) => set({ title: event.target.value })}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && !event.shiftKey) {
            event.preventDefault();
            void submit();
          } else if (event.key === 'Escape') {
            setForm(EMPTY_FORM);
          }
        }}
      />
      <input
        className="tasks-capture-description"
        aria-label="Description"
        placeholder="Add description..."
        value={form.description}
        onChange={(event) => set({ description: event.target.value })}
      />
      <div className="tasks-capture-chips" ref={chipsRow}>
        {chip(
          'due',
          form.dueDate ? dueChipLabel(form.dueDate, now) : 'Due Date',
          form.dueDate !== '',
          () => set({ dueDate: '' }),
          <>
            {choice('📅 Today', () => set({ dueDate: localDate(now) }))}
            {choice('☀️ Tomorrow', () => set({ dueDate: localDate(addDays(now, 1)) }))}
            {choice('🗓️ Next Week', () => set({ dueDate: localDate(addDays(now, 7)) }))}
            <input
              type="date"
              aria-label="Due date"
              value={form.dueDate}
              onChange={(event) => set({ dueDate: event.target.value })}
            />
          </>,
        )}
        {chip(
          'priority',
          form.priority === DEFAULT_PRIORITY ? 'Priority' : priorityLook(form.priority).long,
          form.priority !== DEFAULT_PRIORITY,
          () => set({ priority: DEFAULT_PRIORITY }),
          PRIORITIES.map((look) => choice(`${look.icon} ${look.long}`, () => set({ priority: look.value }))),
        )}
        {projects.length > 0 &&
          chip(
            'project',
            projects.find((project) => project.id === form.projectId)?.name ?? 'Inbox',
            form.projectId !== '',
            () => set({ projectId: '' }),
            [
              choice('Inbox', () => set({ projectId: '' })),
              ...projects.map((project) => choice(project.name, () => set({ projectId: project.id }), project.id)),
            ],
          )}
        {chip(
          'recurrence',
          CAPTURE_RECURRENCES.find((option) => option.value === form.recurrence)!.label,
          form.recurrence !== '',
          () => set({ recurrence: '' }),
          CAPTURE_RECURRENCES.map((option) => choice(option.label, () => set({ recurrence: option.value }))),
        )}
        {chip(
          'tag',
          form.tags.length === 0 ? 'Tag' : `${form.tags.length} tags`,
          form.tags.length > 0,
          () => set({ tags: [] }),
          <input
            aria-label="New tag"
            placeholder="Add tag, press Enter"
            value={tagText}
            onChange={(event) => setTagText(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === 'Enter') {
                event.preventDefault();
                addTag();
              }
            }}
          />,
        )}
      </div>
      {form.tags.length > 0 && (
        <div className="tasks-capture-tags">
          {form.tags.map((tag) => (
            <span key={tag} className="task-chip">
              #{tag}
              <button
                type="button"
                aria-label={`Remove ${tag}`}
                onClick={() => set({ tags: form.tags.filter((other) => other !== tag) })}
              >
                ✕
              </button>
            </span>
          ))}
        </div>
      )}
      <button type="submit" className="tasks-capture-submit" disabled={!form.title.trim() || creating}>
        {creating ? 'Creating…' : 'Add Task'}
      </button>
    </form>
  );
}
