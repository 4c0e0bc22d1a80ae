import { useMemo } from 'react';
import { pomodoroStatistics } from '../../../services/pomodoro/pomodoroLog';
import { crossFeatureSegments, EMPTY_AGGREGATE } from '../crossFeature';
import { FLOW_TIERS, flowScore } from '../flowScore';
import { durationText, thousands } from '../formatting';
import type { PageText } from '../labels';
import { rangeLabel } from '../ranges';
import type { AnalyticsBreakdown, StatsRange } from '../statisticsTypes';
import type { StatisticsState } from '../useStatisticsState';
import { CardGrid, StatCard } from '../widgets/StatCard';
import { Section } from '../widgets/Section';
import { AchievementsSection } from './AchievementsSection';
import { CrossFeatureBar } from './CrossFeatureBar';
import { LevelBlock } from './LevelBlock';

const DASHBOARD_WPM = 40;
const NOTHING_UNLOCKED: readonly string[] = [];

interface OverviewTabProps {
  text: PageText;
  state: StatisticsState;
  breakdown: AnalyticsBreakdown | null;
  range: StatsRange;
}

export function OverviewTab({ text, state, breakdown, range }: OverviewTabProps) {
  // The pomodoro log is read each time the tab is built.
  const focus = useMemo(() => pomodoroStatistics(), []);
  const flow = useMemo(() => flowScore(breakdown, focus), [breakdown, focus]);
  const overview = breakdown?.overview ?? EMPTY_AGGREGATE;
  const segments = crossFeatureSegments(overview.feature_counts, focus.completedWorkSessions);
  const tier = flow.tier ? FLOW_TIERS[flow.tier] : null;

  return (
    <div className="stats-overview">
      {state.gamification && <LevelBlock text={text} state={state.gamification} />}

      <div className="stats-dashboard">
        <div>
          <h2 className="stats-dashboard-title">Enterprise ROI Dashboard</h2>
          <p className="stats-dashboard-subtitle">Value generated across all features (based on 40 WPM)</p>
        </div>
        <div className="stats-dashboard-figures">
          <StatCard label="Keystrokes Saved" value={thousands(overview.total_characters)} />
          <StatCard label="Time Saved" value={durationText(overview.total_characters, DASHBOARD_WPM)} />
        </div>
      </div>

      <CardGrid>
        <StatCard size="large" label={text('overviewTotalActions', 'Total Actions')} value={thousands(overview.meaningful_actions)} />
        <StatCard
          size="large"
          label={text('overviewFlowScore', 'Flow Score')}
          value={flow.score > 0 ? `${flow.score}%` : '—'}
          icon={tier?.icon ?? '🌊'}
          subtitle={tier ? text(tier.key, tier.english) : undefined}
        />
        <StatCard size="large" label={text('overviewActiveDays', 'Active Days')} value={thousands(overview.active_days)} />
      </CardGrid>

      <AchievementsSection unlockedIds={state.gamification?.unlocked_achievements ?? NOTHING_UNLOCKED} progress={state.achievementProgress} />

      <Section title="Cross-feature activity" kicker={rangeLabel(range)}>
        <CrossFeatureBar segments={segments} />
      </Section>
    </div>
  );
}
