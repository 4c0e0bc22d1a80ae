import { useMemo, useState } from 'react';
import type { Language } from '../../../i18n';
import { loadPomodoroSessions, pomodoroStatistics } from '../../../services/pomodoro/pomodoroLog';
import { minutesText } from '../formatting';
import type { PageText } from '../labels';
import { CircularGauge } from '../widgets/CircularGauge';
import { CardGrid, StatCard } from '../widgets/StatCard';
import { FocusCoach } from './FocusCoach';
import { FocusHistory } from './FocusHistory';
import { breakBalance, circadianBlocks, completionPercent, weekOfFocus } from './pomodoroInsights';
import { YearlyFocusHeatmap } from './YearlyFocusHeatmap';
import { Bar } from '../widgets/Bar';
import { Section } from '../widgets/Section';

// The pomodoro log kept by the pomodoro page; the selected range does not apply to it.
export function PomodoroTab({ text, language }: { text: PageText; language: Language }) {
  const sessions = useMemo(() => loadPomodoroSessions(), []);
  const stats = useMemo(() => pomodoroStatistics(sessions), [sessions]);
  const [year, setYear] = useState(() => new Date().getFullYear());
  const completion = completionPercent(sessions, stats);
  const balance = breakBalance(stats);
  const week = weekOfFocus(stats, new Date());
  const blocks = circadianBlocks(sessions, language);
  const { work, shortBreak, longBreak } = stats.phaseDistribution;

  return (
    <div className="stats-pomodoro">
      <FocusCoach language={language} stats={stats} week={week} completion={completion} balance={balance} blocks={blocks} />
      <CardGrid columns={5}>
        <StatCard label="Total Focus Time" value={minutesText(stats.totalFocusMinutes)} subtitle="All-time deep work logged" />
        <StatCard label="Today's Focus Time" value={minutesText(stats.todayFocusMinutes)} subtitle="Active daily focus sessions" />
        <StatCard
          label="Completed Focus Sessions"
          value={stats.completedWorkSessions}
          subtitle={`${stats.completedCycles} completed 4-round cycles (${completion}% completion)`}
        />
        <StatCard
          label="Day Streak"
          value={stats.currentStreak}
          subtitle={`Best Streak: ${stats.bestStreak || stats.currentStreak} days`}
        />
        <StatCard label="Focus Ratio" value={`${Math.round(balance.focusRatio)}%`} subtitle="Deep work vs restorative rest" />
      </CardGrid>
      <YearlyFocusHeatmap stats={stats} year={year} onYear={setYear} />
      <div className="stats-two-columns">
        <Section title="Focus vs Break Balance">
          <div className="stats-balance">
            <CircularGauge size={96} percent={balance.focusRatio} label="Focus ratio">
              <span className="stats-gauge-value">{`${Math.round(balance.focusRatio)}%`}</span>
            </CircularGauge>
            <ul className="stats-balance-phases">
              <li>{`${text('pomoFocus', 'Focus')}: ${minutesText(work)}`}</li>
              <li>{`${text('pomoShortBreak', 'Short Break')}: ${minutesText(shortBreak)}`}</li>
              <li>{`${text('pomoLongBreak', 'Long Break')}: ${minutesText(longBreak)}`}</li>
            </ul>
          </div>
        </Section>
        <Section title="Circadian Focus Distribution">
          <ul className="stats-share-list">
            {blocks.map((block) => (
              <li key={block.key}>
                <span className="stats-share-name">{`${block.name} ${block.range}`}</span>
                <span className="stats-share-count">{minutesText(block.minutes)}</span>
                <span className="stats-share-percent">{`${block.percent}%`}</span>
                <Bar percent={block.percent} />
              </li>
            ))}
          </ul>
        </Section>
      </div>
      <FocusHistory text={text} sessions={sessions} stats={stats} />
    </div>
  );
}
