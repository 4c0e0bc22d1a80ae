// The pomodoro session log the timer keeps in local storage, and the statistics derived from it.
// The pomodoro page, the tasks page and the statistics page all read it through this module.

export const POMODORO_SESSIONS_KEY = 'tavrelo_pomodoro_sessions';
export const POMODORO_CONFIG_KEY = 'tavrelo_pomodoro_config';
const DEFAULT_ROUNDS_PER_CYCLE = 4;
const STREAK_LOOKBACK_DAYS = 365;
const DAY_MS = 86_400_000;

export type PomodoroPhase = 'work' | 'shortBreak' | 'longBreak';

export interface PomodoroSession {
  id: string;
  phase: PomodoroPhase | string;
  timestamp: string;
  date?: string;
  durationMinutes: number;
  completed: boolean;
  round: number;
  focusTaskId?: string;
  focusTaskTitle?: string;
  pomodoroBoostApplied?: boolean;
  pomodoroBoostXp?: number;
}

export interface FocusTaskSessions {
  title: string;
  sessions: number;
  boostApplied: boolean;
}

export interface PomodoroStatistics {
  totalFocusMinutes: number;
  todayFocusMinutes: number;
  completedWorkSessions: number;
  completedCycles: number;
  currentStreak: number;
  bestStreak: number;
  dailyFocusMap: Record<string, number>;
  phaseDistribution: Record<PomodoroPhase, number>;
  tasksCompletedWithBoost: number;
  totalPomodoroBoostXp: number;
  taskSessionMap: Record<string, FocusTaskSessions>;
}

const pad = (value: number) => String(value).padStart(2, '0');

// "YYYY-MM-DD" of the local calendar date.
export function localDateText(date: Date): string {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

// The page's local storage; none where it cannot be reached.
export function storageOrNull(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export const isRecord = (value: unknown): value is Record<string, unknown> =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

export function loadPomodoroSessions(storage: Storage | null = storageOrNull()): PomodoroSession[] {
  try {
    const stored = storage?.getItem(POMODORO_SESSIONS_KEY);
    if (!stored) return [];
    const parsed: unknown = JSON.parse(stored);
    if (!Array.isArray(parsed)) return [];
    return parsed.filter(
      (entry): entry is PomodoroSession =>
        isRecord(entry) && typeof entry.id === 'string' && typeof entry.phase === 'string',
    );
  } catch (error) {
    console.error('Failed to load pomodoro sessions:', error);
    return [];
  }
}

// The configured rounds per cycle; the default when the configuration is missing or unreadable.
export function configuredRoundsPerCycle(storage: Storage | null = storageOrNull()): number {
  try {
    const stored = storage?.getItem(POMODORO_CONFIG_KEY);
    const parsed: unknown = stored ? JSON.parse(stored) : null;
    if (isRecord(parsed) && typeof parsed.roundsPerCycle === 'number') return parsed.roundsPerCycle;
  } catch {
    // an unreadable configuration counts as the defaults
  }
  return DEFAULT_ROUNDS_PER_CYCLE;
}

// A session's day: its own date, else the local date of its time, else the time's first ten characters.
export function sessionDay(session: PomodoroSession): string {
  if (typeof session.date === 'string' && session.date) return session.date;
  const timestamp = typeof session.timestamp === 'string' ? session.timestamp : '';
  const parsed = new Date(timestamp);
  return Number.isNaN(parsed.getTime()) ? timestamp.slice(0, 10) : localDateText(parsed);
}

const minutesOf = (session: PomodoroSession) => (Number.isFinite(session.durationMinutes) ? session.durationMinutes : 0);
const isCompletedWork = (session: PomodoroSession) => session.phase === 'work' && session.completed === true;

// Day number of a "YYYY-MM-DD" text, independent of time zones and daylight saving.
function dayNumber(day: string): number | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  if (!match) return null;
  return Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3])) / DAY_MS;
}

function currentStreakOf(focusDays: ReadonlySet<string>, now: Date): number {
  let streak = 0;
  const day = new Date(now.getFullYear(), now.getMonth(), now.getDate(), 12);
  for (let back = 0; back < STREAK_LOOKBACK_DAYS; back += 1) {
    if (focusDays.has(localDateText(day))) streak += 1;
    else if (back > 0) break;
    day.setDate(day.getDate() - 1);
  }
  return streak;
}

function longestRunOf(focusDays: ReadonlySet<string>): number {
  const numbers = [...focusDays]
    .map(dayNumber)
    .filter((value): value is number => value !== null)
    .sort((a, b) => a - b);
  let best = 0;
  let run = 0;
  numbers.forEach((value, index) => {
    run = index > 0 && value === numbers[index - 1]! + 1 ? run + 1 : 1;
    best = Math.max(best, run);
  });
  return best;
}

export function pomodoroStatistics(
  sessions: readonly PomodoroSession[] = loadPomodoroSessions(),
  roundsPerCycle: number = configuredRoundsPerCycle(),
  now: Date = new Date(),
): PomodoroStatistics {
  const today = localDateText(now);
  const dailyFocusMap: Record<string, number> = {};
  const phaseDistribution: Record<PomodoroPhase, number> = { work: 0, shortBreak: 0, longBreak: 0 };
  const taskSessionMap: Record<string, FocusTaskSessions> = {};
  let totalFocusMinutes = 0;
  let todayFocusMinutes = 0;
  let completedWorkSessions = 0;
  let tasksCompletedWithBoost = 0;
  let totalPomodoroBoostXp = 0;

  for (const session of sessions) {
    const minutes = minutesOf(session);
    if (Object.hasOwn(phaseDistribution, session.phase)) phaseDistribution[session.phase as PomodoroPhase] += minutes;
    if (isCompletedWork(session)) {
      const day = sessionDay(session);
      completedWorkSessions += 1;
      totalFocusMinutes += minutes;
      if (day === today) todayFocusMinutes += minutes;
      dailyFocusMap[day] = (dailyFocusMap[day] ?? 0) + minutes;
    }
    if (session.pomodoroBoostApplied) {
      tasksCompletedWithBoost += 1;
      totalPomodoroBoostXp += Number.isFinite(session.pomodoroBoostXp) ? session.pomodoroBoostXp! : 0;
    }
    if (typeof session.focusTaskId === 'string' && session.focusTaskId) {
      const task = (taskSessionMap[session.focusTaskId] ??= {
        title: session.focusTaskTitle || session.focusTaskId,
        sessions: 0,
        boostApplied: false,
      });
      if (session.phase === 'work') task.sessions += 1;
      if (session.pomodoroBoostApplied) task.boostApplied = true;
    }
  }

  const focusDays = new Set(Object.keys(dailyFocusMap).filter((day) => dailyFocusMap[day]! > 0));
  const currentStreak = currentStreakOf(focusDays, now);
  const cycleLength = roundsPerCycle > 0 ? roundsPerCycle : DEFAULT_ROUNDS_PER_CYCLE;
  return {
    totalFocusMinutes,
    todayFocusMinutes,
    completedWorkSessions,
    completedCycles: Math.floor(completedWorkSessions / cycleLength),
    currentStreak,
    bestStreak: Math.max(currentStreak, longestRunOf(focusDays)),
    dailyFocusMap,
    phaseDistribution,
    tasksCompletedWithBoost,
    totalPomodoroBoostXp,
    taskSessionMap,
  };
}
