import { localDateText } from '../../services/pomodoro/pomodoroLog';

// Local calendar days counted back from a day, at noon so that daylight-saving changes never
// skip or repeat a date.

export function daysEndingAt(today: Date, count: number): Date[] {
  return Array.from({ length: count }, (_, index) => {
    const day = new Date(today.getFullYear(), today.getMonth(), today.getDate(), 12);
    day.setDate(day.getDate() - (count - 1 - index));
    return day;
  });
}

export { localDateText };

export const WEEKDAY_KEYS = ['dowSun', 'dowMon', 'dowTue', 'dowWed', 'dowThu', 'dowFri', 'dowSat'] as const;
export const WEEKDAY_NAMES = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'] as const;
