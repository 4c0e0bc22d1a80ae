import type { StatsRange } from './statisticsTypes';

// The range selector's buttons and the label each range gives section headings.
export const RANGES: readonly { key: StatsRange; button: string; label: string }[] = [
  { key: 'days7', button: '7D', label: '7 days' },
  { key: 'days30', button: '30D', label: '30 days' },
  { key: 'days90', button: '90D', label: '90 days' },
  { key: 'year1', button: '1Y', label: '1 year' },
  { key: 'all', button: 'All', label: 'All time' },
];

export const INITIAL_RANGE: StatsRange = 'days30';

export function rangeLabel(range: StatsRange): string {
  return RANGES.find((entry) => entry.key === range)?.label ?? range;
}

export type TabKey =
  | 'overview'
  | 'tavrelo_clipboard'
  | 'ai_search'
  | 'digital_tracker'
  | 'mfa'
  | 'tasks'
  | 'dictation'
  | 'pomodoro';

// Tabs in order: a translation key, or a fixed text where the label is not translated.
export const TABS: readonly { key: TabKey; labelKey?: string; text: string }[] = [
  { key: 'overview', labelKey: 'statisticsOverview', text: 'Overview' },
  { key: 'tavrelo_clipboard', labelKey: 'statisticsTavreloClipboard', text: 'Tavrelo & Clipboard' },
  { key: 'ai_search', labelKey: 'statisticsAiSearch', text: 'AI & Search' },
  { key: 'digital_tracker', labelKey: 'statisticsDigitalTracker', text: 'Digital Tracker' },
  { key: 'mfa', text: 'Vault' },
  { key: 'tasks', labelKey: 'productivityTitle', text: 'Tasks' },
  { key: 'dictation', labelKey: 'audio', text: 'Audio' },
  { key: 'pomodoro', labelKey: 'pomodoro', text: 'Pomodoro' },
];
