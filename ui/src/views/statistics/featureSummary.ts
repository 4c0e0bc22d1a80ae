import { featureLabel } from './labels';
import type { AnalyticsBreakdown } from './statisticsTypes';

// The summary card of one feature in the selected range.

export interface FeatureCard {
  feature: string;
  label: string;
  value: number;
  subtitle: string;
}

export function featureCard(breakdown: AnalyticsBreakdown | null, feature: string): FeatureCard {
  const features = breakdown?.features ?? {};
  const summary = Object.hasOwn(features, feature) ? features[feature] : undefined;
  const events = summary?.events ?? 0;
  const subtitle =
    feature === 'activity_tracker'
      ? `${summary?.quantity ?? 0} input events`
      : `${events > 0 ? Math.round(((summary?.successes ?? 0) / events) * 100) : 0}% success rate`;
  return { feature, label: featureLabel(feature), value: events, subtitle };
}
