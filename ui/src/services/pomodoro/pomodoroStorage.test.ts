import { describe, expect, it, vi } from 'vitest';
import { loadPomodoroSessions, POMODORO_CONFIG_KEY, POMODORO_SESSIONS_KEY } from './pomodoroLog';
import {
  DEFAULT_MUSIC_SETTINGS,
  DEFAULT_POMODORO_CONFIG,
  DEFAULT_RUNTIME_STATE,
  loadActiveFocusTask,
  loadPomodoroConfig,
  loadRuntimeState,
  markBoostedFocusSession,
  POMODORO_ACTIVE_TASK_KEY,
  POMODORO_RUNTIME_STATE_KEY,
  recordPomodoroSession,
  setActiveFocusTask,
} from './pomodoroStorage';

const NOW = new Date(2025, 2, 5, 10, 0);
const focus = { phase: 'work' as const, durationMinutes: 25, completed: true, round: 1 };

describe('configuration and running state', () => {
  it('merges what is stored over the defaults, music over its own', () => {
    localStorage.setItem(POMODORO_CONFIG_KEY, JSON.stringify({ workDuration: 50, music: { enabled: true } }));
    const loaded = loadPomodoroConfig();
    expect(loaded.workDuration).toBe(50);
    expect(loaded.shortBreakDuration).toBe(5);
    expect(loaded.music).toEqual({ ...DEFAULT_MUSIC_SETTINGS, enabled: true });
  });

  it('reads corrupt storage as the defaults and says so', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    localStorage.setItem(POMODORO_CONFIG_KEY, '{"workDuration":');
    localStorage.setItem(POMODORO_RUNTIME_STATE_KEY, 'nope');
    expect(loadPomodoroConfig()).toEqual(DEFAULT_POMODORO_CONFIG);
    expect(loadRuntimeState()).toEqual(DEFAULT_RUNTIME_STATE);
    expect(error).toHaveBeenCalledWith('Failed to parse pomodoro config:', expect.anything());
    expect(error).toHaveBeenCalledWith('Failed to parse pomodoro runtime state:', expect.anything());
  });

  it('keeps an active task only with a text id and title; none removes it', () => {
    setActiveFocusTask({ taskId: 't1', taskTitle: 'Write report', sessionsUsed: 2 });
    expect(loadActiveFocusTask()).toEqual({ taskId: 't1', taskTitle: 'Write report', sessionsUsed: 2 });
    localStorage.setItem(POMODORO_ACTIVE_TASK_KEY, JSON.stringify({ taskId: 3, taskTitle: 'x' }));
    expect(loadActiveFocusTask()).toBeNull();
    setActiveFocusTask(null);
    expect(localStorage.getItem(POMODORO_ACTIVE_TASK_KEY)).toBeNull();
  });
});

describe('recording a session', () => {
  it('records one end of the same phase and round within 4 s', () => {
    const first = recordPomodoroSession(focus, NOW);
    expect(first.id).toMatch(new RegExp(`^pomo_[0-9a-z]{7}_${NOW.getTime()}$`));
    expect(first.date).toBe('2025-03-05');
    expect(recordPomodoroSession(focus, new Date(NOW.getTime() + 3_999))).toEqual(first);
    recordPomodoroSession({ ...focus, round: 2 }, new Date(NOW.getTime() + 1_000));
    recordPomodoroSession(focus, new Date(NOW.getTime() + 4_000));
    expect(loadPomodoroSessions().map((session) => session.round)).toEqual([1, 2, 1]);
  });

  it('keeps the newest 1,500', () => {
    const old = Array.from({ length: 1_500 }, (_, i) => ({
      id: `old_${i}`, phase: 'work', timestamp: '2025-01-01T00:00:00.000Z', durationMinutes: 25, completed: true, round: 1,
    }));
    localStorage.setItem(POMODORO_SESSIONS_KEY, JSON.stringify(old));
    const added = recordPomodoroSession({ ...focus, phase: 'shortBreak' }, NOW);
    const log = loadPomodoroSessions();
    expect(log).toHaveLength(1_500);
    expect(log[0]!.id).toBe('old_1');
    expect(log.at(-1)!.id).toBe(added.id);
  });

  it('marks the newest focus session of a task as boosted', () => {
    recordPomodoroSession({ ...focus, focusTaskId: 't1', focusTaskTitle: 'A' }, NOW);
    const newer = recordPomodoroSession({ ...focus, round: 2, focusTaskId: 't1', focusTaskTitle: 'A' }, new Date(NOW.getTime() + 60_000));
    expect(markBoostedFocusSession('t1', 12)).toBe(true);
    expect(markBoostedFocusSession('t9', 12)).toBe(false);
    const boosted = loadPomodoroSessions().filter((session) => session.pomodoroBoostApplied);
    expect(boosted.map((session) => [session.id, session.pomodoroBoostXp])).toEqual([[newer.id, 12]]);
  });
});
