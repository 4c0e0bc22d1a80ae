import { useEffect, useState } from 'react';
import { invoke } from '../../../bridge';
import type { PageText } from '../labels';
import type { StatsRange } from '../statisticsTypes';
import { GoalCards } from './GoalCards';
import { KarmaCard } from './KarmaCard';
import type { TaskProductivityStats, TodoistSyncStatus } from './taskFigures';

type TasksView =
  | { kind: 'loading' }
  | { kind: 'error'; message: string }
  | { kind: 'loaded'; stats: TaskProductivityStats; sync: TodoistSyncStatus | null };

export function TasksTab({ text, range }: { text: PageText; range: StatsRange }) {
  const [view, setView] = useState<TasksView>({ kind: 'loading' });
  useEffect(() => {
    let current = true;
    setView({ kind: 'loading' });
    void Promise.allSettled([
      invoke<TaskProductivityStats>('get_task_productivity_stats', { range }),
      invoke<TodoistSyncStatus>('todoist_get_sync_status'),
    ]).then(([stats, sync]) => {
      if (!current) return;
      if (stats.status === 'rejected') {
        console.error('Failed to fetch task productivity stats:', stats.reason);
        setView({ kind: 'error', message: String(stats.reason) });
        return;
      }
      setView({ kind: 'loaded', stats: stats.value, sync: sync.status === 'fulfilled' ? sync.value : null });
    });
    return () => {
      current = false;
    };
  }, [range]);

  if (view.kind === 'loading') {
    return (
      <div className="stats-loading">
        <span className="spinner" aria-hidden="true" />
      </div>
    );
  }
  if (view.kind === 'error') {
    return (
      <p className="stats-error">{`${text('taskStatsError', 'Failed to load task statistics.')} ${view.message}`}</p>
    );
  }
  const { stats, sync } = view;
  return (
    <div className="stats-tasks">
      <header className="stats-tasks-header">
        <h2 className="stats-tab-title">{text('productivityTitle', 'Tasks')}</h2>
        <span className="stats-tasks-count">{text('completedTasksCount', '{0} Completed tasks', stats.completedCount)}</span>
        {sync && <SyncBadge text={text} sync={sync} />}
      </header>
      <div className="stats-tasks-grid">
        <GoalCards text={text} stats={stats} />
        <KarmaCard text={text} stats={stats} />
      </div>
    </div>
  );
}

function SyncBadge({ text, sync }: { text: PageText; sync: TodoistSyncStatus }) {
  const active = sync.isConnected && sync.hasToken;
  return (
    <span className={`stats-sync-badge${active ? ' active' : ''}`}>
      <span className="stats-sync-dot" aria-hidden="true" />
      {active ? text('todoistSyncActive', 'Todoist Sync Active') : text('localMode', 'Local Mode')}
      {sync.error && <span title={sync.error}>{` (${text('syncError', 'Error')})`}</span>}
    </span>
  );
}
