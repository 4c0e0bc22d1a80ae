import { useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { loadActiveFocusTask, markBoostedFocusSession, setActiveFocusTask, type ActiveFocusTask } from '../../services/pomodoro/pomodoroStorage';
import type { TaskListItem } from '../tasks/taskTypes';

const BUBBLE_MS = 3000;

interface CompletionReply {
  xpEarned: number;
  pomodoroBonusXp: number;
}

interface FocusTaskPickerProps {
  // The boost applies while a focus phase runs.
  boost: boolean;
  onLinkedChange: (task: ActiveFocusTask | null) => void;
}

async function loadPickerTasks(): Promise<TaskListItem[]> {
  const today = await invoke<TaskListItem[]>('tasks_get_today');
  const list = today.length > 0 ? today : await invoke<TaskListItem[]>('tasks_get_all', { projectFilter: null, includeCompleted: false });
  return list.filter((task) => task.status === 'active');
}

// Links the focus session to a task, and completes it (with the pomodoro boost while a focus
// phase runs).
export function FocusTaskPicker({ boost, onLinkedChange }: FocusTaskPickerProps) {
  const [tasks, setTasks] = useState<TaskListItem[]>([]);
  const [linked, setLinked] = useState<ActiveFocusTask | null>(() => loadActiveFocusTask());
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const [completing, setCompleting] = useState(false);
  const [bubble, setBubble] = useState<string | null>(null);
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    loadPickerTasks().then(setTasks, (error: unknown) => console.error('Failed to load focus tasks:', error));
  }, []);
  useEffect(() => onLinkedChange(linked), [linked, onLinkedChange]);
  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: PointerEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('pointerdown', onPointerDown);
    return () => document.removeEventListener('pointerdown', onPointerDown);
  }, [open]);
  useEffect(() => {
    if (!bubble) return;
    const timer = setTimeout(() => setBubble(null), BUBBLE_MS);
    return () => clearTimeout(timer);
  }, [bubble]);

  const choose = (task: TaskListItem | null) => {
    const next = task ? { taskId: task.id, taskTitle: task.title, sessionsUsed: 0 } : null;
    setActiveFocusTask(next);
    setLinked(next);
    setOpen(false);
    setSearch('');
  };
  const complete = async () => {
    if (!linked || completing) return;
    setCompleting(true);
    try {
      const reply = await invoke<CompletionReply>('tasks_complete', { id: linked.taskId, withPomodoroBoost: boost });
      // The focus session the boost was earned in keeps the bonus for the statistics.
      if (boost) markBoostedFocusSession(linked.taskId, reply.pomodoroBonusXp);
      setTasks((current) => current.filter((task) => task.id !== linked.taskId));
      setActiveFocusTask(null);
      setLinked(null);
      setBubble(
        boost ? `🍅 +${reply.xpEarned} XP (Harvested! +${reply.pomodoroBonusXp} Boost)` : `✅ +${reply.xpEarned} XP`,
      );
    } catch (error) {
      console.error('Failed to complete the focus task:', error);
      setBubble('❌ Failed to complete task');
    } finally {
      setCompleting(false);
    }
  };

  const needle = search.toLowerCase();
  const matching = tasks.filter((task) => task.title.toLowerCase().includes(needle));
  return (
    <div className="pomodoro-task-picker" ref={root}>
      <div className="pomodoro-task-row">
        <button type="button" className="pomodoro-task-button" aria-expanded={open} onClick={() => setOpen((shown) => !shown)}>
          🎯 {linked?.taskTitle ?? 'No task selected'}
        </button>
        {linked && (
          <button
            type="button"
            className="pomodoro-task-complete"
            title={boost ? 'Complete task + Pomodoro Boost (+50% XP)' : 'Complete Task'}
            disabled={completing}
            onClick={() => void complete()}
          >
            {completing ? '...' : '✅'}
          </button>
        )}
      </div>
      {bubble && <div className="pomodoro-xp-bubble" role="status">{bubble}</div>}
      {open && (
        <div className="pomodoro-task-dropdown">
          <input
            autoFocus
            aria-label="Search tasks"
            placeholder="Search tasks..."
            value={search}
            onChange={(event) => setSearch(event.target.value)}
          />
          <button type="button" className="pomodoro-task-option" onClick={() => choose(null)}>
            — No task selected
          </button>
          {matching.length === 0 ? (
            <p className="pomodoro-task-none">No tasks found</p>
          ) : (
            matching.map((task) => (
              <button type="button" key={task.id} className="pomodoro-task-option" onClick={() => choose(task)}>
                {task.title}
              </button>
            ))
          )}
        </div>
      )}
    </div>
  );
}
