import type { AnalyticsAggregate } from './statisticsTypes';

// The cross-feature bar of the Overview: the range's events gathered into seven areas.

export interface FeatureSegment {
  name: string;
  value: number;
  color: string;
}

const AREAS: readonly { name: string; features: readonly string[]; color: string }[] = [
  { name: 'Tavrelo & Clipboard', features: ['tavrelo', 'clipboard'], color: 'var(--accent-primary)' },
  { name: 'AI & Search', features: ['ai_chat', 'vozuvivavi', 'ai_companion'], color: 'var(--accent-ai)' },
  { name: 'Digital Tracker & Journal', features: ['activity_tracker', 'journal'], color: 'var(--accent-info)' },
  { name: 'MFA', features: ['mfa'], color: 'var(--accent-error)' },
  { name: 'Tasks', features: ['tasks'], color: 'var(--accent-success)' },
  { name: 'Audio & Dictation', features: ['speech'], color: '#8b5cf6' },
];
const POMODORO = { name: 'Pomodoro', color: 'var(--color-p4)' };

export function crossFeatureSegments(
  featureCounts: Readonly<Record<string, number>>,
  completedWorkSessions: number,
): FeatureSegment[] {
  const count = (feature: string) => (Object.hasOwn(featureCounts, feature) ? featureCounts[feature]! : 0);
  return [
    ...AREAS.map(({ name, features, color }) => ({
      name,
      color,
      value: features.reduce((sum, feature) => sum + count(feature), 0),
    })),
    { ...POMODORO, value: completedWorkSessions },
  ];
}

export const EMPTY_AGGREGATE: AnalyticsAggregate = {
  meaningful_actions: 0,
  total_quantity: 0,
  total_characters: 0,
  total_focus_duration_ms: 0,
  active_days: 0,
  feature_counts: {},
};
