import type { TaskFilters, TaskListItem, TaskViewItem, TodoProject } from './taskTypes';

// Every date on the tasks page is the due date's calendar date (its first ten characters) read
// as a local date, so a task due today is "Today" in every time zone.

const DAY_MS = 86_400_000;
const pad = (value: number) => String(value).padStart(2, '0');

export const localDate = (date: Date) => `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;

export function addDays(date: Date, days: number): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + days);
}

function calendarDate(text: string): Date | null {
  const parts = /^(\d{4})-(\d{2})-(\d{2})/.exec(text);
  if (!parts) return null;
  return new Date(Number(parts[1]), Number(parts[2]) - 1, Number(parts[3]));
}

// Whole calendar days from today to the due date; null when it is not a date.
export function daysUntil(dueDate: string, now: Date): number | null {
  const due = calendarDate(dueDate);
  if (!due) return null;
  const today = addDays(now, 0);
  return Math.round((due.getTime() - today.getTime()) / DAY_MS);
}

// One formatter each: toLocaleDateString builds a new one on every call, which a long list feels.
const MONTH_DAY = new Intl.DateTimeFormat('en-US', { month: 'short', day: 'numeric' });
const WEEKDAY = new Intl.DateTimeFormat('en-US', { weekday: 'short' });

export const shortMonthDay = (date: Date) => MONTH_DAY.format(date);

export function relativeDueLabel(dueDate: string, now: Date): string {
  const days = daysUntil(dueDate, now);
  const date = calendarDate(dueDate);
  if (days === null || !date) return dueDate;
  if (days < 0) return 'Overdue';
  if (days === 0) return 'Today';
  if (days === 1) return 'Tomorrow';
  if (days <= 6) return WEEKDAY.format(date);
  return shortMonthDay(date);
}

export const isOverdue = (dueDate: string | null | undefined, now: Date) =>
  !!dueDate && (daysUntil(dueDate, now) ?? 0) < 0;

// Overdue, today, tomorrow, later; tasks without a due date come last.
function dueGroup(task: TaskListItem, now: Date): number {
  const days = task.dueDate ? daysUntil(task.dueDate, now) : null;
  if (days === null) return 4;
  if (days < 0) return 0;
  return Math.min(days, 3);
}

// Grouped by due date, earliest first within a group; equal dates keep the loaded order.
function compareText(a: string, b: string): number {
  if (a === b) return 0;
  return a < b ? -1 : 1;
}

export function orderForDisplay<T extends TaskListItem>(tasks: readonly T[], now: Date): T[] {
  return tasks
    .map((task, index) => ({ task, index, group: dueGroup(task, now), date: task.dueDate?.slice(0, 10) ?? '' }))
    // ISO dates order as plain strings; a collator's comparison costs far more on a long list.
    .sort((a, b) => a.group - b.group || compareText(a.date, b.date) || a.index - b.index)
    .map(({ task }) => task);
}

export function activeFilterCount(filters: TaskFilters): number {
  return Object.values(filters).filter((value) => value !== '').length;
}

export function filterTasks<T extends TaskListItem>(
  tasks: readonly T[],
  search: string,
  filters: TaskFilters,
  now: Date,
): T[] {
  const needle = search.toLowerCase();
  return tasks.filter((task) => {
    if (needle) {
      const inTitle = task.title.toLowerCase().includes(needle);
      if (!inTitle && !(task.description ?? '').toLowerCase().includes(needle)) return false;
    }
    if (filters.deadline) {
      const days = task.dueDate ? daysUntil(task.dueDate, now) : null;
      if (days === null || days < 0 || days > Number(filters.deadline)) return false;
    }
    if (filters.priority && task.priority !== Number(filters.priority)) return false;
    if (filters.recurrence && task.recurrence !== filters.recurrence) return false;
    if (filters.tag && !task.tags.includes(filters.tag)) return false;
    return true;
  });
}

export function withPageFields(
  tasks: readonly TaskListItem[],
  projects: readonly TodoProject[],
  mappedIds: ReadonlySet<string>,
): TaskViewItem[] {
  const names = new Map(projects.map((project) => [project.id, project.name]));
  return tasks.map((task) => ({
    ...task,
    ...(task.projectId ? { projectName: names.get(task.projectId) ?? 'Project' } : {}),
    hasTodoistSync: mappedIds.has(task.id),
  }));
}

// Moves the dragged task to the place of the one it was dropped on, in the loaded list.
export function movedOrder<T extends { id: string }>(tasks: readonly T[], draggedId: string, targetId: string): T[] {
  const from = tasks.findIndex((task) => task.id === draggedId);
  const to = tasks.findIndex((task) => task.id === targetId);
  if (from < 0 || to < 0 || from === to) return [...tasks];
  const next = [...tasks];
  const [moved] = next.splice(from, 1);
  next.splice(to, 0, moved!);
  return next;
}
