import { useCallback, useRef, useState } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import type { TaskListItem, TodoProject } from '../tasks/taskTypes';
import { nextMenuDueDate } from './tasksMenuOrder';

// The tasks menu's rows and what it does with them. Failures are logged, never shown.

export interface NlpPreview {
  cleanedTitle: string;
  dueDate?: string | null;
  detectedTokens: string[];
  priority?: number | null;
  tags?: string[] | null;
  projectName?: string | null;
}

export function useTasksMenu() {
  const [tasks, setTasks] = useState<TaskListItem[]>([]);
  const [projects, setProjects] = useState<TodoProject[]>([]);
  const [loaded, setLoaded] = useState(false);
  // Sent and not yet answered: neither completed again nor shown after a reload.
  const pending = useRef(new Set<string>());
  const projectsRef = useRef(projects);
  projectsRef.current = projects;

  const reload = useCallback(async () => {
    try {
      const today = await invoke<TaskListItem[]>('tasks_get_today');
      const allProjects = await invoke<TodoProject[]>('tasks_get_projects');
      setTasks(today.filter((task) => !pending.current.has(task.id)));
      setProjects(allProjects);
    } catch (error) {
      console.error('Failed to load the tasks menu:', error);
    } finally {
      setLoaded(true);
    }
  }, []);

  const complete = useCallback(
    async (task: TaskListItem) => {
      if (pending.current.has(task.id)) return;
      pending.current.add(task.id);
      playSound(task.status === 'completed' ? 'toggle_001.ogg' : 'confirmation_001.ogg');
      // A recurring task moves on by the menu's own rule until the reload; others leave.
      setTasks((current) =>
        task.recurrence
          ? current.map((item) =>
              item.id === task.id
                ? { ...item, status: 'active', dueDate: nextMenuDueDate(item.dueDate, task.recurrence!) }
                : item,
            )
          : current.filter((item) => item.id !== task.id),
      );
      let failed = false;
      try {
        await invoke('tasks_complete', { id: task.id });
      } catch (error) {
        console.error('Failed to complete the task:', error);
        failed = true;
      }
      pending.current.delete(task.id);
      // The reload brings a task whose completion failed back.
      if (failed) await reload();
    },
    [reload],
  );

  // Resolves true once the task exists.
  const create = useCallback(
    async (input: string, preview: NlpPreview | null): Promise<boolean> => {
      const trimmed = input.trim();
      if (!trimmed) return false;
      const projectName = preview?.projectName?.toLowerCase();
      const project = projectName
        ? projectsRef.current.find((candidate) => candidate.name.toLowerCase() === projectName)
        : undefined;
      const fields: Record<string, unknown> = {
        id: crypto.randomUUID(),
        title: preview?.cleanedTitle || trimmed,
        dueDate: preview?.dueDate ?? undefined,
        priority: preview?.priority ?? 4,
        tags: preview?.tags ?? undefined,
        projectId: project?.id,
      };
      try {
        const present = Object.entries(fields).filter(([, value]) => value !== undefined);
        await invoke('tasks_create', { input: Object.fromEntries(present) });
        await reload();
        return true;
      } catch (error) {
        console.error('Failed to create the task:', error);
        return false;
      }
    },
    [reload],
  );

  return { tasks, loaded, reload, complete, create };
}
