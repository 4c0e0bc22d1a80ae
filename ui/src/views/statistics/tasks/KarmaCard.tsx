import { useState } from 'react';
import { ModalDialog } from '../../../components/ModalDialog';
import { useBackdropDismiss } from '../../../components/useBackdropDismiss';
import { playSound } from '../../../services/sound';
import { thousands } from '../formatting';
import type { PageText } from '../labels';
import { Bar } from '../widgets/Bar';
import { karmaProgress, karmaTrendLine, type TaskProductivityStats } from './taskFigures';

const KARMA_LEVEL_LINES = [
  ['🌱', 'karmaLevelBeginner', 'Beginner: 0 – 499 pts'],
  ['📗', 'karmaLevelIntermediate', 'Intermediate: 500 – 2,499 pts'],
  ['💼', 'karmaLevelProfessional', 'Professional: 2,500 – 4,999 pts'],
  ['⭐', 'karmaLevelExpert', 'Expert: 5,000 – 9,999 pts'],
  ['👑', 'karmaLevelMaster', 'Master: 10,000 – 49,999 pts'],
  ['✨', 'karmaLevelEnlightened', 'Enlightened: 50,000+ pts'],
] as const;

function trendMark(trend: string): string {
  if (trend === 'up') return '↑ +';
  if (trend === 'down') return '↓ -';
  return '→';
}

export function KarmaCard({ text, stats }: { text: PageText; stats: TaskProductivityStats }) {
  const [levelsOpen, setLevelsOpen] = useState(false);
  const { level, remaining, percent } = karmaProgress(stats.karma);
  const history = stats.karmaHistory ?? [];
  const trend = karmaTrendLine(history);
  const close = () => {
    playSound('close_001.ogg');
    setLevelsOpen(false);
  };
  const backdrop = useBackdropDismiss(close);
  const polyline = trend.points.map((point) => `${point.x},${point.y}`).join(' ');
  const area = trend.points.length > 0 ? `6,74 ${polyline} ${trend.points[trend.points.length - 1]!.x},74` : '';

  return (
    <section className="stats-card stats-karma-card">
      <div className="stats-card-label">
        {text('karma', 'Karma')}
        <span className="stats-karma-trend" data-trend={stats.karmaTrend}>
          {trendMark(stats.karmaTrend)}
        </span>
      </div>
      <div className="stats-karma-level">
        {text('youAreA', 'You are a {0} ({1} pts)', text(level.key, level.english), thousands(stats.karma))}
      </div>
      <div className="stats-karma-next">
        {remaining === null
          ? text('highestLevelReached', 'Highest level reached! ✨')
          : text('pointsRequired', '{0} points to next level', thousands(remaining))}
      </div>
      <Bar percent={percent} />
      <div className="stats-karma-history">
        <div className="stats-history-title">{text('karmaTrend', 'Karma trend')}</div>
        {history.length === 0 ? (
          <p className="stats-empty-line">No activity in this period</p>
        ) : (
          <>
            <svg viewBox="0 0 280 80" preserveAspectRatio="none" className="stats-karma-chart" aria-hidden="true">
              <polygon points={area} fill="var(--accent-primary-alpha-15)" />
              <polyline points={polyline} fill="none" stroke="var(--accent-primary)" strokeWidth={2} />
            </svg>
            <div className="stats-karma-dates">
              <span>{history[0]!.date}</span>
              <span>{history[history.length - 1]!.date}</span>
            </div>
            <div className="stats-karma-net">{`Net: ${trend.net >= 0 ? '+' : ''}${trend.net} pts`}</div>
          </>
        )}
      </div>
      <button
        type="button"
        className="btn btn-ghost btn-sm"
        onClick={() => {
          playSound('open_001.ogg');
          setLevelsOpen(true);
        }}
      >
        {text('aboutKarmaLevels', 'About Karma levels')}
      </button>
      {levelsOpen && (
        <ModalDialog
          title={text('karmaLevelsTitle', 'Karma Levels')}
          className="stats-karma-levels"
          closeLabel="Close"
          onClose={close}
          backdropHandlers={backdrop}
        >
          <div className="modal-body">
            <p>{text('karmaLevelsDesc', 'Earn karma by completing tasks on time.')}</p>
            <ul className="stats-karma-level-list">
              {KARMA_LEVEL_LINES.map(([icon, key, english]) => (
                <li key={key}>{`${icon} ${text(key, english)}`}</li>
              ))}
            </ul>
          </div>
        </ModalDialog>
      )}
    </section>
  );
}
