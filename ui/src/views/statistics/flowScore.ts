import type { PomodoroStatistics } from '../../services/pomodoro/pomodoroLog';
import type { AnalyticsBreakdown } from './statisticsTypes';

// One number for how well the user's work flowed in the range: outcome quality, breadth of
// features, intensity per active day and focus habits.

export type FlowTier = 'peak' | 'high' | 'steady' | 'warming';

export interface FlowScore {
  score: number; // 0: nothing to score
  tier: FlowTier | null;
}

type FocusFigures = Pick<
  PomodoroStatistics,
  'totalFocusMinutes' | 'completedWorkSessions' | 'currentStreak' | 'dailyFocusMap'
>;

export const FLOW_TIERS: Readonly<Record<FlowTier, { icon: string; key: string; english: string }>> = {
  peak: { icon: '🌊', key: 'flowTierPeak', english: 'Peak Flow' },
  high: { icon: '⚡', key: 'flowTierHigh', english: 'High Flow' },
  steady: { icon: '🎯', key: 'flowTierSteady', english: 'Steady Flow' },
  warming: { icon: '🌱', key: 'flowTierWarming', english: 'Warming Up' },
};

function tierOf(score: number): FlowTier {
  if (score >= 85) return 'peak';
  if (score >= 70) return 'high';
  if (score >= 50) return 'steady';
  return 'warming';
}

export function flowScore(breakdown: AnalyticsBreakdown | null, focus: FocusFigures): FlowScore {
  const actions = breakdown?.overview.meaningful_actions ?? 0;
  const hasFocus = focus.totalFocusMinutes > 0 || focus.completedWorkSessions > 0;
  if (actions === 0 && !hasFocus) return { score: 0, tier: null };

  let activeFeatures = 0;
  let successes = 0;
  let unsuccessful = 0;
  for (const summary of Object.values(breakdown?.features ?? {})) {
    if (summary.events <= 0 && summary.quantity <= 0) continue;
    activeFeatures += 1;
    successes += summary.successes;
    unsuccessful += summary.failures + summary.empty_results;
  }
  if (hasFocus) {
    activeFeatures += 1;
    successes += focus.completedWorkSessions;
  }

  const outcomes = successes + unsuccessful;
  const quality = outcomes === 0 ? 1 : successes / outcomes;
  const breadth = Math.min(30, activeFeatures * 10);
  const focusDays = Object.keys(focus.dailyFocusMap).length;
  const days = (breakdown?.overview.active_days ?? 0) > 0 ? breakdown!.overview.active_days : focusDays > 0 ? focusDays : 1;
  const intensity = Math.min(1, (actions + 2 * focus.completedWorkSessions) / (days * 5));
  const habit = hasFocus
    ? (Math.min(1, focus.totalFocusMinutes / 120) * 0.6 + Math.min(1, focus.currentStreak / 3) * 0.4) * 10
    : quality * 5 + intensity * 5;

  const score = Math.min(100, Math.max(1, Math.round(quality * 35 + breadth + intensity * 25 + habit)));
  return { score, tier: tierOf(score) };
}
