import { useEffect, useState } from 'react';
import { invoke } from '../../bridge';
import type { ShowToast } from '../../services/toast';
import type {
  AchievementProgress,
  ComprehensiveStats,
  DayCount,
  GamificationState,
  PeakHour,
  RecentActivityItem,
  TopSnippet,
  UsageSummary,
  WeekdayCount,
} from './statisticsTypes';

// The values the page loads once when it is mounted. Each failed load leaves its value at its
// default; the page is never blanked by one of them.

export interface StatisticsState {
  totalTriggers: number;
  charsSaved: number;
  weekdayCounts: WeekdayCount[];
  topSnippets: TopSnippet[];
  peakHour: PeakHour;
  contentCounts: ComprehensiveStats | null;
  recentActivity: RecentActivityItem[];
  gamification: GamificationState | null;
  heatmap: DayCount[];
  aiGenerated: number;
  embedded: number;
  achievementProgress: Record<string, AchievementProgress>;
}

export const DEFAULT_STATE: StatisticsState = {
  totalTriggers: 0,
  charsSaved: 0,
  weekdayCounts: [],
  topSnippets: [],
  peakHour: [0, 0],
  contentCounts: null,
  recentActivity: [],
  gamification: null,
  heatmap: [],
  aiGenerated: 0,
  embedded: 0,
  achievementProgress: {},
};

type Load = [command: string, args: Record<string, unknown> | undefined, apply: (value: never) => Partial<StatisticsState>];

const list = <T>(value: T[] | null | undefined): T[] => (Array.isArray(value) ? value : []);

// In the order of first-failure reporting.
const LOADS: readonly Load[] = [
  ['get_usage_summary', undefined, (summary: UsageSummary) => ({
    totalTriggers: summary.total_triggers,
    charsSaved: summary.total_chars_saved,
  })],
  ['get_weekly_chart_data', undefined, (chart: { daily: WeekdayCount[] }) => ({ weekdayCounts: list(chart.daily) })],
  ['get_top_snippets', { limit: 6 }, (topSnippets: TopSnippet[]) => ({ topSnippets: list(topSnippets) })],
  ['get_peak_hour', undefined, (peakHour: PeakHour) => ({ peakHour })],
  ['get_comprehensive_stats', undefined, (contentCounts: ComprehensiveStats) => ({ contentCounts })],
  ['get_recent_activity', { limit: 8 }, (recentActivity: RecentActivityItem[]) => ({ recentActivity: list(recentActivity) })],
  ['get_gamification_state', undefined, (gamification: GamificationState) => ({ gamification })],
  ['get_heatmap_data', { days: 365 }, (heatmap: DayCount[]) => ({ heatmap: list(heatmap) })],
  ['get_snippet_stats', undefined, ([, , aiGenerated, embedded]: number[]) => ({
    aiGenerated: aiGenerated ?? 0,
    embedded: embedded ?? 0,
  })],
  ['get_achievement_progress', undefined, (achievementProgress: Record<string, AchievementProgress>) => ({
    achievementProgress,
  })],
];

type Outcome = { ok: true; value: Partial<StatisticsState> } | { ok: false; error: unknown };

function applied(load: Load, outcome: PromiseSettledResult<unknown>): Outcome {
  if (outcome.status === 'rejected') return { ok: false, error: outcome.reason };
  try {
    return { ok: true, value: load[2](outcome.value as never) };
  } catch (error) {
    return { ok: false, error };
  }
}

export async function loadStatisticsState(): Promise<{ state: StatisticsState; errors: unknown[] }> {
  const settled = await Promise.allSettled(LOADS.map(([command, args]) => invoke(command, args)));
  const outcomes = settled.map((outcome, index) => applied(LOADS[index]!, outcome));
  const state = outcomes.reduce<StatisticsState>(
    (current, outcome) => (outcome.ok ? { ...current, ...outcome.value } : current),
    { ...DEFAULT_STATE },
  );
  return { state, errors: outcomes.flatMap((outcome) => (outcome.ok ? [] : [outcome.error])) };
}

export function useStatisticsState(showToast: ShowToast): { state: StatisticsState; loading: boolean } {
  const [state, setState] = useState(DEFAULT_STATE);
  const [loading, setLoading] = useState(true);
  useEffect(() => {
    let mounted = true;
    void loadStatisticsState().then(({ state: loaded, errors }) => {
      if (!mounted) return;
      setState(loaded);
      setLoading(false);
      if (errors.length > 0) {
        console.error('Failed to load stats:', errors[0]);
        showToast(errors[0], 'error');
      }
    });
    return () => {
      mounted = false;
    };
  }, [showToast]);
  return { state, loading };
}
