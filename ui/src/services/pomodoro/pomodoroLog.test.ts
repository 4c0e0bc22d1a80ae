import { describe, expect, it, vi } from 'vitest';
import {
  configuredRoundsPerCycle,
  loadPomodoroSessions,
  pomodoroStatistics,
  POMODORO_CONFIG_KEY,
  POMODORO_SESSIONS_KEY,
  sessionDay,
  type PomodoroSession,
} from './pomodoroLog';

// Wednesday 5 March 2025, mid-morning local time.
const NOW = new Date(2025, 2, 5, 10, 0);

let sequence = 0;
function session(date: string, overrides: Partial<PomodoroSession> = {}): PomodoroSession {
  sequence += 1;
  return {
    id: `pomo_${sequence}`,
    phase: 'work',
    timestamp: `${date}T09:00:00.000Z`,
    date,
    durationMinutes: 25,
    completed: true,
    round: 1,
    ...overrides,
  };
}

describe('the session log in local storage', () => {
  it('keeps only records with a text id and phase', () => {
    const good = session('2025-03-05');
    localStorage.setItem(
      POMODORO_SESSIONS_KEY,
      JSON.stringify([good, { id: 7, phase: 'work' }, { id: 'x' }, null, 'text', { ...good, id: 'b', phase: 'shortBreak' }]),
    );
    expect(loadPomodoroSessions().map((entry) => entry.id)).toEqual([good.id, 'b']);
  });

  it('reads a missing, non-list or unreadable log as empty', () => {
    expect(loadPomodoroSessions()).toEqual([]);
    localStorage.setItem(POMODORO_SESSIONS_KEY, '{"id":"a"}');
    expect(loadPomodoroSessions()).toEqual([]);
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    localStorage.setItem(POMODORO_SESSIONS_KEY, '[{"id":');
    expect(loadPomodoroSessions()).toEqual([]);
    expect(error).toHaveBeenCalledWith('Failed to load pomodoro sessions:', expect.anything());
  });

  it('takes the rounds per cycle from the configuration, else 4', () => {
    expect(configuredRoundsPerCycle()).toBe(4);
    localStorage.setItem(POMODORO_CONFIG_KEY, JSON.stringify({ roundsPerCycle: 3 }));
    expect(configuredRoundsPerCycle()).toBe(3);
    localStorage.setItem(POMODORO_CONFIG_KEY, 'not json');
    expect(configuredRoundsPerCycle()).toBe(4);
  });
});

describe('sessionDay', () => {
  it.each([
    ['its own date first', { date: '2025-03-01', timestamp: '2025-03-02T12:00:00Z' }, '2025-03-01'],
    ['else the local date of its time', { date: '', timestamp: new Date(2025, 2, 4, 23, 30).toISOString() }, '2025-03-04'],
    ['else the first ten characters', { date: undefined, timestamp: '2025-13-99 garbage' }, '2025-13-99'],
  ])('uses %s', (_, fields, day) => {
    expect(sessionDay({ ...session('2025-01-01'), ...fields } as PomodoroSession)).toBe(day);
  });
});

describe('pomodoroStatistics', () => {
  it('sums completed focus, counts cycles, phases, boosts and focus tasks', () => {
    const log = [
      session('2025-03-05', { focusTaskId: 't1', focusTaskTitle: 'Write report', pomodoroBoostApplied: true, pomodoroBoostXp: 15 }),
      session('2025-03-05', { durationMinutes: 50, focusTaskId: 't1' }),
      session('2025-03-05', { completed: false, durationMinutes: 10, focusTaskId: 't2' }),
      session('2025-03-04', { phase: 'shortBreak', durationMinutes: 5 }),
      session('2025-03-04', { phase: 'longBreak', durationMinutes: 15, completed: false }),
      session('2025-03-03'),
      session('2025-03-03'),
      session('2025-03-01', { durationMinutes: 30 }),
    ];
    const stats = pomodoroStatistics(log, 4, NOW);
    expect(stats).toMatchObject({
      totalFocusMinutes: 155,
      todayFocusMinutes: 75,
      completedWorkSessions: 5,
      completedCycles: 1,
      dailyFocusMap: { '2025-03-05': 75, '2025-03-03': 50, '2025-03-01': 30 },
      phaseDistribution: { work: 165, shortBreak: 5, longBreak: 15 },
      tasksCompletedWithBoost: 1,
      totalPomodoroBoostXp: 15,
      taskSessionMap: {
        t1: { title: 'Write report', sessions: 2, boostApplied: true },
        t2: { title: 't2', sessions: 1, boostApplied: false },
      },
    });
    // 5 and 3 March have focus, 4 March breaks the run.
    expect(stats.currentStreak).toBe(1);
    expect(stats.bestStreak).toBe(1);
  });

  it('uses 4 rounds per cycle when the configured value is not positive', () => {
    const log = Array.from({ length: 9 }, () => session('2025-03-05'));
    expect(pomodoroStatistics(log, 0, NOW).completedCycles).toBe(2);
    expect(pomodoroStatistics(log, 3, NOW).completedCycles).toBe(3);
  });

  it.each([
    ['nothing logged', [], 0, 0],
    ['an empty today does not break the run', ['2025-03-04', '2025-03-03', '2025-03-02'], 3, 3],
    ['today and yesterday', ['2025-03-05', '2025-03-04'], 2, 2],
    ['a gap before yesterday ends it', ['2025-03-05', '2025-03-03', '2025-03-02', '2025-03-01'], 1, 3],
    ['the run crosses the month boundary', ['2025-03-01', '2025-02-28', '2025-02-27', '2025-03-05', '2025-03-04', '2025-03-03', '2025-03-02'], 7, 7],
    ['the best run may be an old one', ['2025-03-04', '2025-01-10', '2025-01-11', '2025-01-12', '2025-01-13'], 1, 4],
    ['days two back only count in the best run', ['2025-03-03', '2025-03-02'], 0, 2],
  ])('streaks: %s', (_, days, current, best) => {
    const stats = pomodoroStatistics(days.map((day) => session(day)), 4, NOW);
    expect([stats.currentStreak, stats.bestStreak]).toEqual([current, best]);
  });

  it('counts a session finished at 23:30 local time for that local day', () => {
    const late = session('', { date: undefined, timestamp: new Date(2025, 2, 4, 23, 30).toISOString() });
    const stats = pomodoroStatistics([late], 4, NOW);
    expect(stats.dailyFocusMap).toEqual({ '2025-03-04': 25 });
    expect(stats.currentStreak).toBe(1);
  });

  it('reads the stored log and configuration by default', () => {
    localStorage.setItem(POMODORO_SESSIONS_KEY, JSON.stringify([session('2025-03-05'), session('2025-03-05')]));
    localStorage.setItem(POMODORO_CONFIG_KEY, JSON.stringify({ roundsPerCycle: 2 }));
    expect(pomodoroStatistics(undefined, undefined, NOW)).toMatchObject({ completedWorkSessions: 2, completedCycles: 1 });
  });
});
