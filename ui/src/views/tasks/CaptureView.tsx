import { CaptureForm } from './CaptureForm';
import type { TaskViewItem, TodoProject } from './taskTypes';
import type { NewTaskFields } from './useTaskList';

const RECENT_COUNT = 5;

interface CaptureViewProps {
  tasks: readonly TaskViewItem[];
  projects: readonly TodoProject[];
  onCreate: (fields: NewTaskFields) => Promise<boolean>;
  onOpen: (task: TaskViewItem) => void;
}

const ANATOMY = [
  ['📅', 'Due date', 'When the task should be done; overdue tasks are flagged.'],
  ['🔴', 'Priority', 'P1 is urgent, P4 is low; new tasks start at P4.'],
  ['📂', 'Project', 'Group related tasks; tasks without one stay in the Inbox.'],
  ['🔁', 'Recurrence', 'A completed recurring task moves on to its next date.'],
  ['#', 'Tags', 'Short labels to filter tasks across projects.'],
];

export function CaptureView({ tasks, projects, onCreate, onOpen }: CaptureViewProps) {
  const recent = [...tasks].sort((a, b) => b.createdAt.localeCompare(a.createdAt)).slice(0, RECENT_COUNT);
  return (
    <section className="tasks-capture-view">
      <h2 className="tasks-heading">
        New Task <span className="tasks-count">{tasks.length} total</span>
      </h2>
      <CaptureForm projects={projects} onCreate={onCreate} />
      <div className="tasks-capture-columns">
        <aside className="tasks-anatomy">
          <h3>Anatomy of a Task</h3>
          <ul>
            {ANATOMY.map(([icon, name, note]) => (
              <li key={name}>
                <span className="tasks-anatomy-icon">{icon}</span>
                <strong>{name}</strong> {note}
              </li>
            ))}
          </ul>
        </aside>
        <div className="tasks-recent">
          <h3>
            Recently Added{' '}
            <span className="tasks-count">
              {recent.length} of {tasks.length}
            </span>
          </h3>
          {recent.length === 0 ? (
            <div className="tasks-empty">
              <p className="tasks-empty-title">No tasks yet</p>
              <p className="tasks-empty-hint">Your new tasks will appear here</p>
            </div>
          ) : (
            <ul className="tasks-recent-list">
              {recent.map((task) => (
                <li key={task.id}>
                  <button type="button" className="tasks-recent-item" onClick={() => onOpen(task)}>
                    {task.title}
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
      </div>
    </section>
  );
}
