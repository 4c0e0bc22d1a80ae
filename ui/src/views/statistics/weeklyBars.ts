import { daysEndingAt, localDateText } from './calendarDays';
import type { WeekdayCount } from './statisticsTypes';

// The last seven local days, oldest first, each with the count stored under its weekday.

export interface WeekdayBar {
  date: string;
  weekday: number; // 0 Sunday … 6 Saturday
  count: number;
}

export interface WeeklyLayout {
  bars: WeekdayBar[];
  peak: WeekdayBar | null; // the oldest of the busiest days, when any count is above 0
}

export function weeklyLayout(daily: readonly WeekdayCount[], today: Date): WeeklyLayout {
  const counts = new Map(daily.map(([weekday, count]) => [weekday, count]));
  const bars = daysEndingAt(today, 7).map((day) => ({
    date: localDateText(day),
    weekday: day.getDay(),
    count: counts.get(String(day.getDay())) ?? 0,
  }));
  const peak = bars.reduce<WeekdayBar | null>((best, bar) => (best === null || bar.count > best.count ? bar : best), null);
  return { bars, peak: peak && peak.count > 0 ? peak : null };
}
