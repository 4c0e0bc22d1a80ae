// The answers of the program's statistics commands, as the page reads them.

export type StatsRange = 'days7' | 'days30' | 'days90' | 'year1' | 'all';

export interface UsageSummary {
  total_triggers: number;
  total_chars_saved: number;
  installation_date?: string;
}

export interface TopSnippet {
  keyword: string;
  name: string;
  trigger_count: number;
  percentage: number;
  uuid: string;
}

export interface RecentActivityItem {
  keyword: string;
  name: string;
  triggered_at: string;
  uuid: string;
}

export interface ComprehensiveStats {
  snippets: number;
  groups: number;
  clipboard: number;
  chat: number;
}

export interface GamificationState {
  current_xp: number;
  current_level: number;
  current_level_xp?: number;
  next_level_xp?: number;
  current_streak: number;
  longest_streak: number;
  xp_by_feature: Record<string, number>;
  unlocked_achievements: string[];
}

export interface AchievementProgress {
  current: number;
  target: number;
}

export interface AnalyticsAggregate {
  meaningful_actions: number;
  total_quantity: number;
  total_characters: number;
  total_focus_duration_ms: number;
  active_days: number;
  feature_counts: Record<string, number>;
}

export interface FeatureAnalyticsSummary {
  events: number;
  quantity: number;
  characters: number;
  active_days: number;
  successes: number;
  failures: number;
  empty_results: number;
  support_actions: number;
  support_characters: number;
  support_successes: number;
  support_failures: number;
  support_total_duration_ms: number;
  support_duration_samples: number;
  total_duration_ms: number;
  duration_samples: number;
  total_focus_duration_ms: number;
  total_results: number;
  result_samples: number;
  action_counts: Record<string, number>;
  action_character_counts: Record<string, number>;
}

export interface AnalyticsBreakdown {
  overview: AnalyticsAggregate;
  features: Record<string, FeatureAnalyticsSummary>;
}

// [weekday "0" (Sunday) … "6", count]
export type WeekdayCount = [string, number];
// [local date "YYYY-MM-DD", count]
export type DayCount = [string, number];
// [hour 0–23, count]
export type PeakHour = [number, number];
