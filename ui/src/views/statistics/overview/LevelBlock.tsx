import type { PageText } from '../labels';
import { levelBar, rankTitle, streakGaugePercent, xpSources } from '../levelProgress';
import type { GamificationState } from '../statisticsTypes';
import { thousands } from '../formatting';
import { Bar } from '../widgets/Bar';
import { CircularGauge } from '../widgets/CircularGauge';

export function LevelBlock({ text, state }: { text: PageText; state: GamificationState }) {
  const bar = levelBar(state);
  const title = rankTitle(state.current_level);
  const streak = state.current_streak;
  return (
    <div className="stats-level">
      <div className="stats-level-main">
        <div className="stats-level-heading">
          <span className="stats-level-label">{text('levelLabel', 'Level')}</span>
          <span className="stats-level-number">{state.current_level}</span>
          <span className="stats-level-title">{text(title.key, title.english)}</span>
        </div>
        <Bar percent={bar.percent} />
        <div className="stats-level-progress">
          <span className="stats-level-bar-label">{`${bar.shown} / ${bar.span} XP`}</span>
          <span className="stats-level-total">{`${thousands(state.current_xp)} total XP`}</span>
        </div>
        <ul className="stats-xp-sources">
          {xpSources(state.xp_by_feature ?? {}).map((source) => (
            <li key={source}>{source}</li>
          ))}
        </ul>
      </div>
      <CircularGauge size={64} percent={streakGaugePercent(streak)} label={`${streak} ${text('dayStreak', 'Day Streak')}`}>
        <span className="stats-streak-icon">🔥</span>
        <span className="stats-streak-days">{streak}</span>
        <span className="stats-streak-label">{text('dayStreak', 'Day Streak')}</span>
      </CircularGauge>
    </div>
  );
}
