// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { filterTasks, movedOrder, orderForDisplay, relativeDueLabel, withPageFields } from './taskDates';
import { NO_FILTERS, type TaskListItem } from './taskTypes';

// Wednesday 10 June 2026, late in the local evening: a UTC reading of the dates would be a day off
// in every time zone east of Greenwich.
const NOW = new Date(2026, 5, 10, 23, 30);

function task(id: string, fields: Partial<TaskListItem> = {}): TaskListItem {
  return { id, title: id, priority: 4, status: 'active', tags: [], sortOrder: 0, createdAt: '', ...fields };
}

describe('relative due labels', () => {
  it.each([
    ['2026-06-09', 'Overdue'],
    ['2026-06-10', 'Today'],
    ['2026-06-10T23:59:00+00:00', 'Today'],
    ['2026-06-11', 'Tomorrow'],
    ['2026-06-12', 'Fri'],
    ['2026-06-16', 'Tue'],
    ['2026-06-17', 'Jun 17'],
    ['someday', 'someday'],
  ])('%s reads %s', (dueDate, label) => {
    expect(relativeDueLabel(dueDate, NOW)).toBe(label);
  });
});

describe('display order', () => {
  it('groups overdue, today, tomorrow, later and undated, keeping the loaded order on equal dates', () => {
    const loaded = [
      task('none'),
      task('later', { dueDate: '2026-07-01' }),
      task('today-b', { dueDate: '2026-06-10' }),
      task('soon', { dueDate: '2026-06-12' }),
      task('overdue', { dueDate: '2026-06-01' }),
      task('today-a', { dueDate: '2026-06-10T08:00:00+00:00' }),
      task('tomorrow', { dueDate: '2026-06-11' }),
    ];
    expect(orderForDisplay(loaded, NOW).map((item) => item.id)).toEqual([
      'overdue',
      'today-b',
      'today-a',
      'tomorrow',
      'soon',
      'later',
      'none',
    ]);
  });
});

describe('filters', () => {
  const loaded = [
    task('yesterday', { dueDate: '2026-06-09', priority: 1, tags: ['work'] }),
    task('today', { dueDate: '2026-06-10', description: 'Call the BANK', recurrence: 'daily' }),
    task('tomorrow', { dueDate: '2026-06-11', priority: 1, tags: ['home', 'work'] }),
    task('week', { dueDate: '2026-06-17', recurrence: 'weekly' }),
    task('undated', { tags: ['home'] }),
  ];
  const ids = (search: string, filters: Partial<typeof NO_FILTERS>) =>
    filterTasks(loaded, search, { ...NO_FILTERS, ...filters }, NOW).map((item) => item.id);

  it.each([
    ['no filter', '', {}, ['yesterday', 'today', 'tomorrow', 'week', 'undated']],
    ['search in the description, any case', 'bank', {}, ['today']],
    ['search in the title', 'MORROW', {}, ['tomorrow']],
    ['next 1 day keeps today and tomorrow only', '', { deadline: '1' }, ['today', 'tomorrow']],
    ['next 7 days reaches the seventh day', '', { deadline: '7' }, ['today', 'tomorrow', 'week']],
    ['priority', '', { priority: '1' }, ['yesterday', 'tomorrow']],
    ['recurrence', '', { recurrence: 'weekly' }, ['week']],
    ['tag', '', { tag: 'home' }, ['tomorrow', 'undated']],
    ['search and filters together', 'r', { tag: 'work', priority: '1' }, ['yesterday', 'tomorrow']],
  ])('%s', (_name, search, filters, expected) => {
    expect(ids(search, filters)).toEqual(expected);
  });
});

describe('page fields', () => {
  it('names known projects, marks unknown ones "Project" and flags mapped ids', () => {
    const project = { id: 'p1', name: 'Kantor', isArchived: false, sortOrder: 0 } as const;
    const items = withPageFields(
      [task('a', { projectId: 'p1' }), task('b', { projectId: 'gone' }), task('c')],
      [{ ...project, activeTaskCount: 0, completedTaskCount: 0, createdAt: '' }],
      new Set(['b']),
    );
    expect(items.map(({ projectName, hasTodoistSync }) => [projectName, hasTodoistSync])).toEqual([
      ['Kantor', false],
      ['Project', true],
      [undefined, false],
    ]);
    expect('projectName' in items[2]!).toBe(false);
  });
});

describe('drag order', () => {
  it('moves the dragged task to the target place in the loaded list', () => {
    const loaded = ['a', 'b', 'c', 'd'].map((id) => task(id));
    expect(movedOrder(loaded, 'd', 'b').map((item) => item.id)).toEqual(['a', 'd', 'b', 'c']);
    expect(movedOrder(loaded, 'a', 'c').map((item) => item.id)).toEqual(['b', 'c', 'a', 'd']);
    expect(movedOrder(loaded, 'a', 'missing').map((item) => item.id)).toEqual(['a', 'b', 'c', 'd']);
  });
});
