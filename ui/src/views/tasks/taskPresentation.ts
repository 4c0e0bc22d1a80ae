// How priorities, recurrences and projects are shown on the tasks page.

export interface PriorityLook {
  value: number;
  short: string;
  long: string;
  icon: string;
  color: string;
}

export const PRIORITIES: readonly PriorityLook[] = [
  { value: 1, short: 'P1', long: 'Priority 1 — Urgent', icon: '🔴', color: 'var(--tasks-p1)' },
  { value: 2, short: 'P2', long: 'Priority 2 — High', icon: '🟠', color: 'var(--tasks-p2)' },
  { value: 3, short: 'P3', long: 'Priority 3 — Normal', icon: '🔵', color: 'var(--tasks-p3)' },
  { value: 4, short: 'P4', long: 'Priority 4 — Low', icon: '⚪', color: 'var(--tasks-p4)' },
];

export const DEFAULT_PRIORITY = 4;

export const priorityLook = (priority: number): PriorityLook =>
  PRIORITIES.find((look) => look.value === priority) ?? PRIORITIES[3]!;

export const CAPTURE_RECURRENCES: readonly { value: string; label: string }[] = [
  { value: '', label: 'No Recurrence' },
  { value: 'daily', label: 'Daily' },
  { value: 'weekly', label: 'Weekly' },
  { value: 'monthly', label: 'Monthly' },
  { value: 'yearly', label: 'Yearly' },
];

export const DRAWER_RECURRENCES = CAPTURE_RECURRENCES.slice(0, 4).map((choice) =>
  choice.value === '' ? { value: '', label: 'None' } : choice,
);

export const PROJECT_ICONS = ['🎯', '💼', '🏠', '✈️', '📚', '🎨', '🚀', '💡', '📝', '🛒', '💻', '💪', '🌱', '🛠️', '💰', '🎓'];
export const DEFAULT_PROJECT_ICON = '📁';
export const PROJECT_COLORS = [
  '#e11d48', '#db2777', '#c026d3', '#9333ea', '#7c3aed', '#4f46e5', '#2563eb', '#0284c7', '#0891b2',
  '#0d9488', '#059669', '#16a34a', '#65a30d', '#ca8a04', '#d97706', '#ea580c', '#dc2626', '#525252',
];
export const DEFAULT_PROJECT_COLOR = 'var(--accent-primary)';

export const TAB_LABELS = {
  add: 'Add Task',
  inbox: 'Inbox',
  today: 'Today',
  upcoming: 'Upcoming',
  projects: 'Projects',
  sync: 'Todoist Sync',
} as const;

export const EMPTY_TEXTS: Record<string, string> = {
  today: 'No tasks due today',
  upcoming: 'No upcoming tasks',
  inbox: 'Inbox is empty',
};
export const EMPTY_PROJECT_TEXT = 'No tasks in this project';
