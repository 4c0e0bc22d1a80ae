// Task productivity as the program reports it, and what the Tasks tab derives from it.

export interface DayItem {
  date: string;
  totalCompleted: number;
}

export interface WeekItem {
  from: string;
  to: string;
  totalCompleted: number;
}

export interface TaskProductivityStats {
  completedCount: number;
  dailyGoal: number;
  dailyCompleted: number;
  weeklyGoal: number;
  weeklyCompleted: number;
  karma: number;
  karmaTrend: string;
  currentStreak: number;
  longestStreak: number;
  daysItems: DayItem[];
  weekItems: WeekItem[];
  karmaHistory: DayItem[];
}

export interface TodoistSyncStatus {
  isConnected: boolean;
  hasToken: boolean;
  error?: string | null;
}

export interface KarmaLevel {
  key: string;
  english: string;
  next: number | null; // null at the top level
}

const KARMA_LEVELS: readonly { from: number; level: KarmaLevel }[] = [
  { from: 50_000, level: { key: 'karmaEnlightened', english: 'Enlightened', next: null } },
  { from: 10_000, level: { key: 'karmaMaster', english: 'Master', next: 50_000 } },
  { from: 5_000, level: { key: 'karmaExpert', english: 'Expert', next: 10_000 } },
  { from: 2_500, level: { key: 'karmaProfessional', english: 'Professional', next: 5_000 } },
  { from: 500, level: { key: 'karmaIntermediate', english: 'Intermediate', next: 2_500 } },
  { from: -Infinity, level: { key: 'karmaBeginner', english: 'Beginner', next: 500 } },
];

export function karmaLevel(karma: number): KarmaLevel {
  return KARMA_LEVELS.find((entry) => karma >= entry.from)!.level;
}

// Progress towards the next karma level: the points still needed and the bar's fill.
export function karmaProgress(karma: number): { level: KarmaLevel; remaining: number | null; percent: number } {
  const level = karmaLevel(karma);
  if (level.next === null) return { level, remaining: null, percent: 100 };
  return { level, remaining: level.next - karma, percent: Math.min(100, (karma / level.next) * 100) };
}

export interface GoalProgress {
  goal: number; // at least 1, for the bar and its colours
  percent: number;
  reached: boolean;
  surplus: number;
}

export function goalProgress(completed: number, goal: number): GoalProgress {
  const effective = Math.max(1, goal);
  return {
    goal: effective,
    percent: Math.min(100, Math.round((completed / effective) * 100)),
    reached: completed >= effective,
    surplus: Math.max(0, completed - effective),
  };
}

export interface HistoryBar {
  label: string | null;
  total: number;
  heightPx: number;
  title: string;
}

// Column heights of a completion history: at least 8 px, 80 px for the largest of the goal and
// the totals; only every k-th column is labelled so that at most about six labels show.
export function historyBars<T extends { totalCompleted: number }>(
  items: readonly T[],
  goal: number,
  labelOf: (item: T, index: number) => string,
  titleOf: (item: T) => string,
): HistoryBar[] {
  const scale = Math.max(goal, 1, ...items.map((item) => item.totalCompleted));
  const every = Math.max(1, Math.ceil(items.length / 6));
  return items.map((item, index) => ({
    label: index % every === 0 ? labelOf(item, index) : null,
    total: item.totalCompleted,
    heightPx: Math.max(8, (item.totalCompleted / scale) * 80),
    title: titleOf(item),
  }));
}

export interface TrendLine {
  points: { x: number; y: number }[];
  net: number;
}

// The karma trend's polyline in a 280 × 80 box.
export function karmaTrendLine(history: readonly DayItem[]): TrendLine {
  const largest = Math.max(1, ...history.map((item) => item.totalCompleted));
  const last = Math.max(history.length - 1, 1);
  const points = history.map((item, index) => ({
    x: 6 + (index / last) * 268,
    y: 74 - (item.totalCompleted / largest) * 68,
  }));
  const net = history.length > 0 ? history[history.length - 1]!.totalCompleted - history[0]!.totalCompleted : 0;
  return { points, net };
}
