import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { useToast } from '../../services/toast';
import { playSound } from '../../services/sound';
import { movedOrder, withPageFields } from './taskDates';
import type { CompletionResult, TaskListItem, TaskViewItem, TodoProject } from './taskTypes';

// The loaded tasks of a list view (or of the capture view when `projectFilter` is absent) and the
// commands that change them. Every load fetches the mapped Todoist ids beside the list; their
// failure counts as none mapped.

export interface NewTaskFields {
  title: string;
  description?: string;
  priority: number;
  dueDate?: string;
  projectId?: string;
  recurrence?: string;
  tags?: string[];
}

const withoutEmpty = (fields: Record<string, unknown>) =>
  Object.fromEntries(
    Object.entries(fields).filter(
      ([, value]) => value !== undefined && value !== '' && !(Array.isArray(value) && value.length === 0),
    ),
  );

export function useTaskList(projectFilter: string | undefined, projects: readonly TodoProject[], enabled: boolean) {
  const { showToast } = useToast();
  const [tasks, setTasks] = useState<TaskViewItem[]>([]);
  const [loading, setLoading] = useState(false);
  // A reply to an older load (another view) is dropped.
  const loadSerial = useRef(0);
  const projectsRef = useRef(projects);
  projectsRef.current = projects;

  const reload = useCallback(async () => {
    const serial = ++loadSerial.current;
    setLoading(true);
    try {
      const [list, mapped] = await Promise.all([
        invoke<TaskListItem[]>('tasks_get_all', projectFilter === undefined ? {} : { projectFilter }),
        invoke<string[]>('todoist_get_mapped_task_ids').catch(() => [] as string[]),
      ]);
      if (serial === loadSerial.current) setTasks(withPageFields(list, projectsRef.current, new Set(mapped)));
    } catch (error) {
      if (serial === loadSerial.current) showToast(error, 'error');
    } finally {
      if (serial === loadSerial.current) setLoading(false);
    }
  }, [projectFilter, showToast]);

  useEffect(() => {
    if (enabled) void reload();
  }, [enabled, reload]);

  // Names follow the projects once they arrive.
  useEffect(() => {
    setTasks((current) => {
      const mapped = new Set(current.filter((task) => task.hasTodoistSync).map((task) => task.id));
      return withPageFields(current, projects, mapped);
    });
  }, [projects]);

  // Optimistic: the provisional task heads the list until the reload, or leaves on failure.
  const create = useCallback(
    async (fields: NewTaskFields): Promise<boolean> => {
      const id = crypto.randomUUID();
      const provisional: TaskViewItem = {
        id,
        title: fields.title,
        description: fields.description ?? null,
        priority: fields.priority,
        dueDate: fields.dueDate ?? null,
        status: 'active',
        projectId: fields.projectId ?? null,
        tags: fields.tags ?? [],
        sortOrder: 0,
        createdAt: new Date().toISOString(),
        recurrence: fields.recurrence ?? null,
        hasTodoistSync: false,
      };
      setTasks((current) => [provisional, ...current]);
      try {
        await invoke('tasks_create', { input: withoutEmpty({ id, ...fields }) });
        showToast('Task created', 'success');
        void reload();
        return true;
      } catch (error) {
        setTasks((current) => current.filter((task) => task.id !== id));
        showToast(error, 'error');
        return false;
      }
    },
    [reload, showToast],
  );

  const complete = useCallback(
    async (task: TaskViewItem) => {
      playSound(task.status === 'completed' ? 'toggle_001.ogg' : 'confirmation_001.ogg');
      try {
        const result = await invoke<CompletionResult>('tasks_complete', { id: task.id });
        if (result.xpEarned > 0) {
          showToast(`+${result.xpEarned} XP`, 'success');
          setTasks((current) => current.map((item) => (item.id === task.id ? { ...item, status: 'completed' } : item)));
        }
      } catch (error) {
        showToast(error, 'error');
      }
    },
    [showToast],
  );

  const remove = useCallback(
    async (task: TaskViewItem) => {
      playSound('error_001.ogg');
      try {
        await invoke('tasks_delete', { id: task.id });
        setTasks((current) => current.filter((item) => item.id !== task.id));
      } catch (error) {
        showToast(error, 'error');
      }
    },
    [showToast],
  );

  // Reorders the whole loaded list, whatever is displayed; a failure is only logged.
  const tasksRef = useRef(tasks);
  tasksRef.current = tasks;
  const reorder = useCallback((draggedId: string, targetId: string) => {
    const next = movedOrder(tasksRef.current, draggedId, targetId);
    tasksRef.current = next;
    setTasks(next);
    invoke('tasks_update_order', { taskIds: next.map((task) => task.id) }).catch((error: unknown) =>
      console.error('Failed to reorder tasks:', error),
    );
  }, []);

  return { tasks, loading, reload, create, complete, remove, reorder };
}
