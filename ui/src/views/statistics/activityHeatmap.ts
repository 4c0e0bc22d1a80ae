import { daysEndingAt, localDateText } from './calendarDays';
import type { DayCount } from './statisticsTypes';

// The year of expansions and other activity as a grid: one column per week, one row per weekday
// (Sunday first), the last cell today.

export const HEATMAP_DAYS = 365;

export interface HeatmapCell {
  date: string;
  count: number;
  level: 0 | 1 | 2 | 3 | 4;
}

export interface HeatmapColumn {
  cells: (HeatmapCell | null)[]; // seven slots; null before the first day
  monthLabel: Date | null; // set where a month begins, and on the first column
}

export function heatLevel(count: number, max: number): HeatmapCell['level'] {
  if (count <= 0) return 0;
  const ratio = count / Math.max(1, max);
  if (ratio <= 0.25) return 1;
  if (ratio <= 0.5) return 2;
  if (ratio <= 0.75) return 3;
  return 4;
}

export function heatmapColumns(pairs: readonly DayCount[], today: Date): HeatmapColumn[] {
  const counts = new Map(pairs);
  const days = daysEndingAt(today, HEATMAP_DAYS);
  const max = Math.max(1, ...days.map((day) => counts.get(localDateText(day)) ?? 0));
  const columns: HeatmapColumn[] = [];
  let slots: (HeatmapCell | null)[] = Array.from({ length: days[0]!.getDay() }, () => null);
  let label: Date | null = days[0]!;
  for (const day of days) {
    const date = localDateText(day);
    const count = counts.get(date) ?? 0;
    if (day.getDate() === 1 && label === null) label = day;
    slots.push({ date, count, level: heatLevel(count, max) });
    if (slots.length === 7) {
      columns.push({ cells: slots, monthLabel: label });
      slots = [];
      label = null;
    }
  }
  if (slots.length > 0) {
    while (slots.length < 7) slots.push(null);
    columns.push({ cells: slots, monthLabel: label });
  }
  return columns;
}
