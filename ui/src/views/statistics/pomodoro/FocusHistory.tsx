import type { PomodoroSession, PomodoroStatistics } from '../../../services/pomodoro/pomodoroLog';
import type { PageText } from '../labels';
import { Section } from '../widgets/Section';
import { CardGrid, StatCard } from '../widgets/StatCard';

const RECENT_SESSIONS = 6;

function sessionWhen(session: PomodoroSession): string {
  const time = new Date(session.timestamp);
  const clock = Number.isNaN(time.getTime())
    ? ''
    : time.toLocaleTimeString('en-US', { hour: '2-digit', minute: '2-digit', hour12: false });
  const date = session.date || (Number.isNaN(time.getTime()) ? '' : time.toLocaleDateString('en-CA'));
  return `${date} at ${clock} • Round ${session.round}`;
}

export function FocusHistory({ text, sessions, stats }: { text: PageText; sessions: readonly PomodoroSession[]; stats: PomodoroStatistics }) {
  const recent = sessions.slice(-RECENT_SESSIONS).reverse();
  const tasks = Object.entries(stats.taskSessionMap);
  const count = `${sessions.length} ${sessions.length === 1 ? 'session' : 'sessions'}`;
  return (
    <div className="stats-two-columns">
      <Section title="Recent Focus Sessions" aside={count}>
        {recent.length === 0 ? (
          <div className="empty-state">
            <h3>No Focus Sessions Yet</h3>
            <p>{text('pomoNoSessions', 'No focus sessions yet')}</p>
          </div>
        ) : (
          <ul className="stats-rows">
            {recent.map((session) => (
              <li key={session.id} className="stats-session-row">
                <span className="stats-keyword">{session.phase}</span>
                <span className="stats-row-name">{`${session.durationMinutes} min focus session`}</span>
                <span className="stats-row-details">{sessionWhen(session)}</span>
                <span className={`stats-session-state${session.completed ? ' completed' : ''}`}>
                  {session.completed ? 'Completed' : 'Partial'}
                </span>
              </li>
            ))}
          </ul>
        )}
      </Section>
      <Section title={text('pomodoroFocusHistory', 'Focus Task History')}>
        <CardGrid columns={2}>
          <StatCard label={text('pomodoroTasksWithBoost', 'Tasks with Pomodoro Boost')} value={stats.tasksCompletedWithBoost} />
          <StatCard label={text('pomodoroTotalBonusXp', 'Total Bonus XP')} value={`+${stats.totalPomodoroBoostXp}`} />
        </CardGrid>
        {tasks.length === 0 ? (
          <div className="empty-state">
            <h3>{text('pomodoroNoFocusTasksYet', 'No Focus Tasks Linked Yet')}</h3>
            <p>{text('pomodoroNoFocusTasksTip', 'Pick a task on the pomodoro page to earn bonus XP.')}</p>
          </div>
        ) : (
          <table className="stats-task-table">
            <thead>
              <tr>
                <th>Task</th>
                <th>Sessions</th>
                <th>Boost</th>
              </tr>
            </thead>
            <tbody>
              {tasks.map(([id, task]) => (
                <tr key={id}>
                  <td>{task.title}</td>
                  <td>{`🍅 × ${task.sessions}`}</td>
                  <td>{task.boostApplied ? 'Active' : '—'}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </Section>
    </div>
  );
}
