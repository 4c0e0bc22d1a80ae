import { WEEKDAY_KEYS, WEEKDAY_NAMES } from '../calendarDays';
import type { PageText } from '../labels';
import { Bar } from '../widgets/Bar';
import { goalProgress, historyBars, type HistoryBar, type TaskProductivityStats } from './taskFigures';

interface GoalCardProps {
  text: PageText;
  title: string;
  completed: number;
  goal: number;
  progressLine: string;
  reachedLine: string;
  streakLines: [string, string];
  historyTitle: string;
  bars: HistoryBar[];
}

function GoalCard({ text, title, completed, goal, progressLine, reachedLine, streakLines, historyTitle, bars }: GoalCardProps) {
  const progress = goalProgress(completed, goal);
  return (
    <section className="stats-card stats-goal-card">
      <div className="stats-card-label">{title}</div>
      <div className="stats-card-value">{`${completed} / ${goal}`}</div>
      <div className="stats-goal-line">{progressLine}</div>
      {progress.surplus > 0 && <div className="stats-goal-surplus">{`+${text('aboveGoal', '{0} above goal', progress.surplus)}`}</div>}
      <Bar
        percent={progress.percent}
        color={progress.reached ? 'var(--accent-success)' : undefined}
        title={`${progress.percent}% completed`}
      />
      <div className="stats-goal-cheer">{progress.reached ? reachedLine : text('keepItUp', 'Keep it up!')}</div>
      <div className="stats-goal-streaks">
        <span>{streakLines[0]}</span>
        <span>{streakLines[1]}</span>
      </div>
      <div className="stats-history">
        <div className="stats-history-title">{historyTitle}</div>
        <div className="stats-history-bars">
          {bars.map((bar, index) => (
            <div key={index} className="stats-history-column" title={bar.title}>
              <span className="stats-history-total">{bar.total}</span>
              <span className="stats-history-bar" style={{ height: bar.heightPx }} />
              <span className="stats-history-label">{bar.label ?? ''}</span>
            </div>
          ))}
        </div>
      </div>
    </section>
  );
}

const counted = (text: PageText, count: number, singular: [string, string], plural: [string, string]) =>
  count === 1 ? text(singular[0], singular[1], count) : text(plural[0], plural[1], count);

function weekdayOf(text: PageText, date: string): string {
  const [year, month, day] = date.split('-').map(Number);
  const weekday = new Date(year!, (month ?? 1) - 1, day ?? 1).getDay();
  return Number.isNaN(weekday) ? date : text(WEEKDAY_KEYS[weekday]!, WEEKDAY_NAMES[weekday]!);
}

export function GoalCards({ text, stats }: { text: PageText; stats: TaskProductivityStats }) {
  const days = stats.daysItems ?? [];
  const weeks = stats.weekItems ?? [];
  const streakWeeks = Math.floor(stats.currentStreak / 7);
  const longestWeeks = Math.floor(stats.longestStreak / 7);
  return (
    <>
      <GoalCard
        text={text}
        title={text('daily', 'Daily Goal')}
        completed={stats.dailyCompleted}
        goal={stats.dailyGoal}
        progressLine={text('todayGoalCompleted', 'Today: {0}/{1} tasks completed', stats.dailyCompleted, stats.dailyGoal)}
        reachedLine={text('niceWork', 'Nice work! Goal reached! 🎉')}
        streakLines={[
          counted(text, stats.currentStreak, ['completedGoalDaysSingular', '{0} day goal reached'], ['completedGoalDaysPlural', '{0} days goal reached']),
          counted(text, stats.longestStreak, ['longestStreakDaysSingular', '{0} day longest streak'], ['longestStreakDaysPlural', '{0} days longest streak']),
        ]}
        historyTitle={text('completedLast7Days', 'Completed last {0} days', days.length)}
        bars={historyBars(
          days,
          Math.max(1, stats.dailyGoal),
          (item) => weekdayOf(text, item.date),
          (item) => `${item.date}: ${item.totalCompleted} tasks completed`,
        )}
      />
      <GoalCard
        text={text}
        title={text('weekly', 'Weekly Goal')}
        completed={stats.weeklyCompleted}
        goal={stats.weeklyGoal}
        progressLine={text('thisWeekGoalCompleted', 'This week: {0}/{1} tasks completed', stats.weeklyCompleted, stats.weeklyGoal)}
        reachedLine={text('conqueredWeek', 'Week conquered! 🏆')}
        streakLines={[
          counted(text, streakWeeks, ['completedGoalWeeksSingular', '{0} week goal reached'], ['completedGoalWeeksPlural', '{0} weeks goal reached']),
          counted(text, longestWeeks, ['longestStreakWeeksSingular', '{0} week longest streak'], ['longestStreakWeeksPlural', '{0} weeks longest streak']),
        ]}
        historyTitle={text('completedLastWeeks', 'Completed last {0} weeks', weeks.length)}
        bars={historyBars(
          weeks,
          Math.max(1, stats.weeklyGoal),
          (_, index) => `W${index + 1}`,
          (item) => `${item.from} to ${item.to}: ${item.totalCompleted} tasks completed`,
        )}
      />
    </>
  );
}
