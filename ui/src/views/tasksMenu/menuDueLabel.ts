import { daysUntil, shortMonthDay } from '../tasks/taskDates';

// The due label of a menu row and of the quick-add preview: the calendar days between the due
// date (a local date) and today; a due date that is not a date is shown as written.
export function menuDueLabel(dueDate: string, now: Date = new Date()): { text: string; overdue: boolean } {
  const days = daysUntil(dueDate, now);
  if (days === null) return { text: dueDate, overdue: false };
  if (days < 0) return { text: '⚠ Overdue', overdue: true };
  if (days === 0) return { text: 'Today', overdue: false };
  if (days === 1) return { text: 'Tomorrow', overdue: false };
  const [year, month, day] = dueDate.slice(0, 10).split('-').map(Number);
  return { text: shortMonthDay(new Date(year!, month! - 1, day!)), overdue: false };
}
