import { localDateText, type PomodoroSession, type PomodoroStatistics } from '../../../services/pomodoro/pomodoroLog';
import { daysEndingAt } from '../calendarDays';

// What the Pomodoro tab derives from the session log and its statistics.

export function completionPercent(sessions: readonly PomodoroSession[], stats: PomodoroStatistics): number {
  const work = sessions.filter((session) => session.phase === 'work').length;
  return work === 0 ? 100 : Math.round((stats.completedWorkSessions / work) * 100);
}

export function breakBalance(stats: PomodoroStatistics): { total: number; focusRatio: number } {
  const { work, shortBreak, longBreak } = stats.phaseDistribution;
  const total = work + shortBreak + longBreak;
  return { total, focusRatio: total === 0 ? 100 : (work / total) * 100 };
}

export interface FocusDay {
  date: string;
  day: Date;
  minutes: number;
  heightPercent: number;
}

export interface WeekOfFocus {
  days: FocusDay[];
  total: number;
  dailyAverage: number;
}

export function weekOfFocus(stats: PomodoroStatistics, today: Date): WeekOfFocus {
  const days = daysEndingAt(today, 7).map((day) => {
    const date = localDateText(day);
    return { date, day, minutes: stats.dailyFocusMap[date] ?? 0 };
  });
  const scale = Math.max(60, ...days.map((day) => day.minutes));
  const total = days.reduce((sum, day) => sum + day.minutes, 0);
  return {
    days: days.map((day) => ({
      ...day,
      heightPercent: Math.max(day.minutes > 0 ? 8 : 0, (day.minutes / scale) * 100),
    })),
    total,
    dailyAverage: Math.round(total / 7),
  };
}

export function focusScore(stats: PomodoroStatistics, completion: number, weeklyTotal: number): number {
  if (stats.totalFocusMinutes === 0) return 0;
  const raw = Math.min(30, stats.currentStreak * 6) + (completion / 100) * 40 + Math.min(30, (weeklyTotal / 300) * 30);
  return Math.min(100, Math.round(raw));
}

export function focusStatus(score: number): { state: string; text: string } {
  if (score >= 85) {
    return {
      state: 'Peak Deep Work State',
      text: 'Exceptional focus velocity. Your momentum is in the top tier of consistent focus.',
    };
  }
  if (score >= 60) {
    return {
      state: 'Strong Momentum Flow',
      text: 'Consistent daily sprints with solid completion rate. Keep building this cadence.',
    };
  }
  if (score > 0) {
    return {
      state: 'Habit Building Phase',
      text: 'Sustained daily blocks of 25-minute sprints will quickly elevate your Focus Score.',
    };
  }
  return { state: 'Focus Rhythm Emerging', text: 'Start regular focus sprints to calibrate your AI productivity rhythm.' };
}

export interface DayBlock {
  key: 'morning' | 'afternoon' | 'evening' | 'lateNight';
  name: string;
  range: string;
  minutes: number;
  percent: number;
}

const BLOCKS = [
  { key: 'morning', en: 'Morning', id: 'Pagi', range: '06:00 – 12:00', from: 6, to: 12 },
  { key: 'afternoon', en: 'Afternoon', id: 'Siang', range: '12:00 – 18:00', from: 12, to: 18 },
  { key: 'evening', en: 'Evening', id: 'Malam', range: '18:00 – 24:00', from: 18, to: 24 },
  { key: 'lateNight', en: 'Late Night', id: 'Dini Hari', range: '00:00 – 06:00', from: 0, to: 6 },
] as const;

// A session is recorded when its phase ends; its start is its duration earlier.
function startHour(session: PomodoroSession): number | null {
  const end = new Date(session.timestamp).getTime();
  if (Number.isNaN(end)) return null;
  const minutes = Number.isFinite(session.durationMinutes) ? session.durationMinutes : 0;
  return new Date(end - minutes * 60_000).getHours();
}

// Completed focus minutes by the local time of day they began.
export function circadianBlocks(sessions: readonly PomodoroSession[], language: string): DayBlock[] {
  const minutes = { morning: 0, afternoon: 0, evening: 0, lateNight: 0 };
  for (const session of sessions) {
    if (session.phase !== 'work' || session.completed !== true) continue;
    const hour = startHour(session);
    const block = hour === null ? undefined : BLOCKS.find((entry) => hour >= entry.from && hour < entry.to);
    if (block) minutes[block.key] += Number.isFinite(session.durationMinutes) ? session.durationMinutes : 0;
  }
  const sum = Math.max(1, Object.values(minutes).reduce((total, value) => total + value, 0));
  return BLOCKS.map((block) => ({
    key: block.key,
    name: language === 'id' ? block.id : block.en,
    range: block.range,
    minutes: minutes[block.key],
    percent: Math.round((minutes[block.key] / sum) * 100),
  }));
}

export function peakBlock(blocks: readonly DayBlock[]): DayBlock | null {
  const best = blocks.reduce<DayBlock | null>((top, block) => (top === null || block.minutes > top.minutes ? block : top), null);
  return best && best.minutes > 0 ? best : null;
}

export interface YearCell {
  date: string;
  inYear: boolean;
  minutes: number;
  level: 0 | 1 | 2 | 3 | 4;
}

export function focusLevel(minutes: number): YearCell['level'] {
  if (minutes >= 120) return 4;
  if (minutes >= 60) return 3;
  if (minutes >= 25) return 2;
  return minutes > 0 ? 1 : 0;
}

// Whole weeks (Sunday to Saturday) covering the year, in columns of seven; days of the
// neighbouring years carry no minutes.
export function yearOfFocus(stats: PomodoroStatistics, year: number): { columns: YearCell[][]; total: number; activeDays: number } {
  const first = new Date(year, 0, 1, 12);
  const start = new Date(year, 0, 1 - first.getDay(), 12);
  const last = new Date(year, 11, 31, 12);
  const end = new Date(year, 11, 31 + (6 - last.getDay()), 12);
  const columns: YearCell[][] = [];
  let total = 0;
  let activeDays = 0;
  for (const day = new Date(start); day <= end; day.setDate(day.getDate() + 1)) {
    const date = localDateText(day);
    const inYear = day.getFullYear() === year;
    const minutes = inYear ? (stats.dailyFocusMap[date] ?? 0) : 0;
    if (minutes > 0) {
      total += minutes;
      activeDays += 1;
    }
    if (day.getDay() === 0) columns.push([]);
    columns[columns.length - 1]!.push({ date, inYear, minutes, level: focusLevel(minutes) });
  }
  return { columns, total, activeDays };
}
