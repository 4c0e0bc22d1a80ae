// The tasks menu's ordering of its rows and the due date it shows for a recurring task it has just
// completed, until the list reloads (what is stored is the program's own rule).

export interface MenuTask {
  id: string;
  title: string;
  priority: number;
  dueDate?: string | null;
  status: string;
  sortOrder: number;
  recurrence?: string | null;
  completedAt?: string | null;
}

const pad = (value: number) => String(value).padStart(2, '0');
const dateText = (date: Date) => `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;

// A bare date counts as its local midnight.
function dueMoment(dueDate: string): number {
  const bare = /^(\d{4})-(\d{2})-(\d{2})$/.exec(dueDate);
  if (bare) return new Date(Number(bare[1]), Number(bare[2]) - 1, Number(bare[3])).getTime();
  return new Date(dueDate).getTime();
}

// 0 overdue, 1 the rest of the open tasks, 2 completed.
function groupOf(task: MenuTask, now: number): number {
  if (task.status === 'completed') return 2;
  return task.dueDate && dueMoment(task.dueDate) < now ? 0 : 1;
}

// Overdue, then open (most urgent, then list order), then completed (earliest completion first);
// remaining ties keep the loaded order.
export function orderMenuTasks(tasks: readonly MenuTask[], now: Date = new Date()): MenuTask[] {
  const at = now.getTime();
  return tasks
    .map((task, index) => ({ task, index, group: groupOf(task, at) }))
    .sort((a, b) => {
      if (a.group !== b.group) return a.group - b.group;
      if (a.group === 2) {
        const completedA = a.task.completedAt ? new Date(a.task.completedAt).getTime() : -Infinity;
        const completedB = b.task.completedAt ? new Date(b.task.completedAt).getTime() : -Infinity;
        if (completedA !== completedB) return completedA < completedB ? -1 : 1;
      } else if (a.task.priority !== b.task.priority) {
        return a.task.priority - b.task.priority;
      } else if (a.task.sortOrder !== b.task.sortOrder) {
        return a.task.sortOrder - b.task.sortOrder;
      }
      return a.index - b.index;
    })
    .map(({ task }) => task);
}

// Calendar steps carry an overflowing day into the next month, as Date does (31 January plus a
// month is 3 March, or 2 March in a leap year).
const STEPS: Record<string, (date: Date) => void> = {
  daily: (date) => date.setDate(date.getDate() + 1),
  weekly: (date) => date.setDate(date.getDate() + 7),
  biweekly: (date) => date.setDate(date.getDate() + 14),
  monthly: (date) => date.setMonth(date.getMonth() + 1),
  yearly: (date) => date.setFullYear(date.getFullYear() + 1),
};

// The next due date of a recurring task: tomorrow without one, else its date moved on by the
// recurrence (a day for any other name), any time part after "T" kept.
export function nextMenuDueDate(dueDate: string | null | undefined, recurrence: string, now: Date = new Date()): string {
  if (!dueDate) {
    const tomorrow = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
    return dateText(tomorrow);
  }
  const [datePart = '', ...rest] = dueDate.split('T');
  const parts = /^(\d{4})-(\d{2})-(\d{2})$/.exec(datePart);
  if (!parts) return dueDate;
  const date = new Date(Number(parts[1]), Number(parts[2]) - 1, Number(parts[3]), 12);
  (STEPS[recurrence.toLowerCase()] ?? STEPS.daily!)(date);
  return [dateText(date), ...rest].join('T');
}
