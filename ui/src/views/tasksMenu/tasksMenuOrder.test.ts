// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { nextMenuDueDate, orderMenuTasks, type MenuTask } from './tasksMenuOrder';

// Wednesday 5 March 2025, 10:00 local time.
const NOW = new Date(2025, 2, 5, 10, 0);

const task = (id: string, overrides: Partial<MenuTask> = {}): MenuTask => ({
  id, title: id, priority: 4, dueDate: '2025-03-05', status: 'active', sortOrder: 0, ...overrides,
});

describe('the menu order', () => {
  // A bare date counts from its local midnight, so at 10:00 today's undated-time tasks are already due.
  it('puts what is due by now first, then the rest by priority and list order, then completed ones', () => {
    const ordered = orderMenuTasks(
      [
        task('done-late', { status: 'completed', completedAt: '2025-03-05T09:00:00Z' }),
        task('tomorrow-p4-second', { dueDate: '2025-03-06', sortOrder: 1 }),
        task('today-p1', { priority: 1, sortOrder: 9 }),
        task('done-unknown', { status: 'completed' }),
        task('this-morning-p3', { dueDate: '2025-03-05T08:00:00', priority: 3 }),
        task('yesterday-p4', { dueDate: '2025-03-04' }),
        task('tonight-p1', { dueDate: '2025-03-05T20:00:00', priority: 1 }),
        task('undated-p4-first', { dueDate: null, sortOrder: 0 }),
        task('done-early', { status: 'completed', completedAt: '2025-03-05T01:00:00Z' }),
      ],
      NOW,
    );
    expect(ordered.map((entry) => entry.id)).toEqual([
      'today-p1', 'this-morning-p3', 'yesterday-p4', 'tonight-p1', 'undated-p4-first', 'tomorrow-p4-second',
      'done-unknown', 'done-early', 'done-late',
    ]);
  });
});

describe('the next due date shown after a recurring completion', () => {
  it.each([
    [null, 'weekly', '2025-03-06'],
    ['2025-03-05', 'daily', '2025-03-06'],
    ['2025-03-05', 'Weekly', '2025-03-12'],
    ['2025-03-05', 'BIWEEKLY', '2025-03-19'],
    ['2025-01-31', 'monthly', '2025-03-03'],
    ['2024-01-31', 'monthly', '2024-03-02'],
    ['2024-02-29', 'yearly', '2025-03-01'],
    ['2025-12-31', 'daily', '2026-01-01'],
    ['2025-03-05', 'fortnightly', '2025-03-06'],
    ['2025-03-05T09:30:00', 'weekly', '2025-03-12T09:30:00'],
    ['not a date', 'daily', 'not a date'],
  ])('%s %s gives %s', (due, recurrence, expected) => {
    expect(nextMenuDueDate(due, recurrence, NOW)).toBe(expected);
  });
});
