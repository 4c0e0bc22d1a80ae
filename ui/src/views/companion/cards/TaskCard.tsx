import { invoke } from '../../../bridge';
import { useToast } from '../../../services/toast';
import { text, type Payload } from './actionProposal';
import { runButtonText, useCardRun } from './useCardRun';

const HEADINGS: Record<string, string> = { complete: '✅ Complete Task', delete: '🗑️ Delete Task' };
const DONE: Record<string, string> = {
  complete: '✅ Task marked as completed & synced with Todoist!',
  delete: '🗑️ Task deleted & synced with Todoist!',
  create: '✅ Task created & synced with Todoist!',
};

const stringOrNumber = (value: unknown) =>
  typeof value === 'string' || typeof value === 'number' ? String(value) : undefined;

export function newTaskInput(data: Payload) {
  const priority = Number(data.priority);
  return {
    id: stringOrNumber(data.id) || globalThis.crypto.randomUUID(),
    title: text(data, 'title') ?? '',
    description: text(data, 'description') ?? null,
    priority: Number.isInteger(priority) && priority >= 1 && priority <= 4 ? priority : 4,
    dueDate: text(data, 'due_date', 'dueDate') ?? null,
    recurrence: text(data, 'recurrence') ?? null,
    projectId: text(data, 'project_id', 'projectId') ?? null,
    parentId: text(data, 'parent_id', 'parentId') ?? null,
    tags: Array.isArray(data.tags) ? data.tags.filter((tag) => typeof tag === 'string') : [],
  };
}

export function TaskCard({ data }: { data: Payload }) {
  const { showToast } = useToast();
  const action = text(data, 'action') ?? 'create';
  const kind = action === 'complete' || action === 'delete' ? action : 'create';
  const { state, error, run } = useCardRun();

  const apply = () =>
    run(async () => {
      if (kind === 'create') await invoke('tasks_create', { input: newTaskInput(data) });
      else await invoke(kind === 'complete' ? 'tasks_complete' : 'tasks_delete', { id: stringOrNumber(data.id) ?? '' });
      showToast(DONE[kind], 'success');
      return DONE[kind]!;
    });

  return (
    <div className="companion-card companion-card-task">
      <div className="companion-card-head">
        <span className="companion-card-title">{HEADINGS[kind] ?? '✅ Generated Task'}</span>
      </div>
      <div className="companion-card-field">{text(data, 'title') ?? String(data.id ?? '')}</div>
      {text(data, 'description') && <p className="companion-card-description">{text(data, 'description')}</p>}
      {text(data, 'due_date') && <div className="companion-card-field">Due: {text(data, 'due_date')}</div>}
      {error && <div className="companion-card-error">Action failed: {error}</div>}
      <div className="companion-card-actions">
        <button type="button" className="btn btn-primary btn-sm" disabled={state !== 'idle'} onClick={() => void apply()}>
          {runButtonText(state, HEADINGS[kind] ?? '✅ Create Task')}
        </button>
      </div>
    </div>
  );
}
