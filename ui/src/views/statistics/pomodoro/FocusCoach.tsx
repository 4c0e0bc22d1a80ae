import type { PomodoroStatistics } from '../../../services/pomodoro/pomodoroLog';
import { focusScore, focusStatus, peakBlock, type DayBlock, type WeekOfFocus } from './pomodoroInsights';

interface FocusCoachProps {
  language: string;
  stats: PomodoroStatistics;
  week: WeekOfFocus;
  completion: number;
  balance: { total: number; focusRatio: number };
  blocks: readonly DayBlock[];
}

// The focus score, the last seven days of focus and three observations.
export function FocusCoach({ language, stats, week, completion, balance, blocks }: FocusCoachProps) {
  const score = focusScore(stats, completion, week.total);
  const status = focusStatus(score);
  const peak = peakBlock(blocks);
  const weekday = new Intl.DateTimeFormat(language === 'id' ? 'id-ID' : 'en-US', { weekday: 'short' });
  const restTip = balance.focusRatio >= 90 && balance.total > 120;
  return (
    <section className="stats-section stats-focus-coach">
      <header className="stats-section-header">
        <div>
          <div className="stats-section-kicker">AI Focus Coach</div>
          <h2 className="stats-section-title">Focus &amp; Flow Intelligence</h2>
        </div>
        <div className="stats-focus-score">
          <span className="stats-card-label">Focus Score</span>
          <span className="stats-card-value">{score > 0 ? `${score}%` : '—'}</span>
        </div>
      </header>
      <div className="stats-focus-week">
        {week.days.map((day) => (
          <div key={day.date} className="stats-focus-day" title={`${day.date}: ${day.minutes} min`}>
            <div className="stats-focus-day-track">
              <span className="stats-focus-day-bar" style={{ height: `${day.heightPercent}%` }} />
            </div>
            <span className="stats-focus-day-label">{weekday.format(day.day)}</span>
          </div>
        ))}
      </div>
      <div className="stats-focus-week-totals">
        <span>{`Weekly Total: ${week.total}m`}</span>
        <span>{`Daily Avg: ${week.dailyAverage}m/day`}</span>
      </div>
      <div className="stats-insights">
        <div className="stats-insight">
          <div className="stats-insight-title">AI Focus Status</div>
          <div className="stats-insight-state">{status.state}</div>
          <p>{status.text}</p>
        </div>
        <div className="stats-insight">
          <div className="stats-insight-title">{peak ? 'Circadian Peak' : 'Focus Rhythm'}</div>
          <p>
            {peak
              ? `Your highest focus concentration occurs during ${peak.name} (${peak.range}) with ${peak.percent}% of logged deep work.`
              : 'Complete focus sessions across different times of day to uncover your peak circadian window.'}
          </p>
        </div>
        <div className="stats-insight">
          <div className="stats-insight-title">{restTip ? 'Rest Balance Tip' : 'Cognitive Balance'}</div>
          <p>
            {restTip
              ? 'Focus ratio is above 90%. Schedule short 5-minute restorative breaks after sprints to preserve high cognitive clarity.'
              : 'Healthy focus-to-rest ratio maintained. Periodic breaks prevent cognitive fatigue across long work days.'}
          </p>
        </div>
      </div>
    </section>
  );
}
