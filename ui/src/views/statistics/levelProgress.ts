import { featureLabel, hasFeatureLabel } from './labels';
import type { GamificationState } from './statisticsTypes';

// The level block: progress within the level, rank title, XP sources and the streak gauge.

export interface LevelBar {
  shown: number;
  span: number;
  percent: number;
}

export function levelBar(state: GamificationState): LevelBar {
  const base = state.current_level_xp ?? 0;
  const next = state.next_level_xp ?? base + 1000;
  const topLevel = next <= base;
  const shown = topLevel ? base : Math.max(0, state.current_xp - base);
  const span = topLevel ? Math.max(1, base) : next - base;
  return { shown, span, percent: Math.min(100, (shown / span) * 100) };
}

export function rankTitle(level: number): { key: string; english: string } {
  if (level < 10) return { key: 'titleNovice', english: 'Novice Typist' };
  if (level < 25) return { key: 'titleAdept', english: 'Adept Typist' };
  if (level < 50) return { key: 'titleSkilled', english: 'Skilled Typist' };
  if (level < 75) return { key: 'titleExpert', english: 'Expert Typist' };
  return { key: 'titleMaster', english: 'Master Typist' };
}

// "Snippets 120 XP", largest first; a feature without a label is shown by its key.
export function xpSources(xpByFeature: Readonly<Record<string, number>>): string[] {
  return Object.entries(xpByFeature)
    .filter(([, xp]) => xp > 0)
    .sort(([, a], [, b]) => b - a)
    .map(([feature, xp]) => `${hasFeatureLabel(feature) ? featureLabel(feature) : feature} ${xp} XP`);
}

const STREAK_CYCLE_DAYS = 30;
const STREAK_GAUGE_FLOOR = 5;

// Percent of the streak gauge: a month-long cycle, full at each whole month, never empty.
export function streakGaugePercent(days: number): number {
  if (days <= 0) return STREAK_GAUGE_FLOOR;
  const rest = days % STREAK_CYCLE_DAYS;
  const percent = rest === 0 ? 100 : (rest / STREAK_CYCLE_DAYS) * 100;
  return Math.max(STREAK_GAUGE_FLOOR, percent);
}
