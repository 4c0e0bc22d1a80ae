import { actionLabel, featureLabel } from './labels';
import type { AnalyticsBreakdown, FeatureAnalyticsSummary } from './statisticsTypes';

// The figures behind the AI & Search charts, one row per AI feature.

export const AI_FEATURES = ['ai_chat', 'vozuvivavi', 'ai_companion'] as const;

export interface AiFeatureRow {
  feature: string;
  name: string;
  events: number;
  successful: number;
  failed: number;
  empty: number;
  other: number;
  averageDurationMs: number;
}

export interface ActionMixEntry {
  action: string;
  label: string;
  count: number;
  widthPercent: number;
}

export interface ActionMix {
  feature: string;
  name: string;
  total: number;
  actions: ActionMixEntry[];
}

function summaryOf(breakdown: AnalyticsBreakdown | null, feature: string): FeatureAnalyticsSummary | undefined {
  const features = breakdown?.features ?? {};
  return Object.hasOwn(features, feature) ? features[feature] : undefined;
}

export function aiFeatureRows(breakdown: AnalyticsBreakdown | null): AiFeatureRow[] {
  return AI_FEATURES.map((feature) => {
    const summary = summaryOf(breakdown, feature);
    const events = summary?.events ?? 0;
    const successful = summary?.successes ?? 0;
    const failed = summary?.failures ?? 0;
    const empty = summary?.empty_results ?? 0;
    const samples = summary?.duration_samples ?? 0;
    return {
      feature,
      name: featureLabel(feature),
      events,
      successful,
      failed,
      empty,
      other: Math.max(0, events - successful - failed - empty),
      averageDurationMs: samples > 0 ? Math.round((summary?.total_duration_ms ?? 0) / samples) : 0,
    };
  });
}

export function actionMixes(breakdown: AnalyticsBreakdown | null): ActionMix[] {
  return AI_FEATURES.map((feature) => {
    const counts = summaryOf(breakdown, feature)?.action_counts ?? {};
    const total = Object.values(counts).reduce((sum, count) => sum + count, 0);
    const actions = Object.entries(counts)
      .filter(([, count]) => count > 0)
      .sort(([, a], [, b]) => b - a)
      .map(([action, count]) => ({
        action,
        label: actionLabel(action),
        count,
        widthPercent: Math.max(4, (count / total) * 100),
      }));
    return { feature, name: featureLabel(feature), total, actions };
  });
}
