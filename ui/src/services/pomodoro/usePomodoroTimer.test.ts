import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadPomodoroSessions } from './pomodoroLog';
import { loadActiveFocusTask, loadRuntimeState, setActiveFocusTask } from './pomodoroStorage';
import { usePomodoroTimer } from './usePomodoroTimer';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));

const START = new Date(2026, 5, 10, 9, 0, 0);

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(START);
  localStorage.clear();
});
afterEach(() => {
  vi.useRealTimers();
});

const minutes = (value: number) => value * 60;

describe('pomodoro timer engine', () => {
  it('runs on its stored end time: a second view and a reload show the same remaining time', () => {
    const first = renderHook(() => usePomodoroTimer({ soundEnabled: false, notificationsEnabled: false }));
    act(() => first.result.current.start());
    expect(document.title).toBe('(25:00) Focus - Tavrelo');
    act(() => vi.advanceTimersByTime(61_000));
    expect(first.result.current.timeLeft).toBe(minutes(25) - 61);
    expect(document.title).toBe('(23:59) Focus - Tavrelo');
    first.unmount();

    const reloaded = renderHook(() => usePomodoroTimer());
    expect(reloaded.result.current.isRunning).toBe(true);
    expect(reloaded.result.current.timeLeft).toBe(minutes(25) - 61);

    act(() => vi.advanceTimersByTime(10_000));
    act(() => reloaded.result.current.pause());
    expect(loadRuntimeState()).toMatchObject({ isRunning: false, targetEndTime: null, remainingSeconds: minutes(25) - 71 });
    reloaded.unmount();
    const paused = renderHook(() => usePomodoroTimer());
    expect([paused.result.current.isRunning, paused.result.current.timeLeft]).toEqual([false, minutes(25) - 71]);
  });

  it('records a natural focus end once, with the linked task, and moves to the short break', () => {
    setActiveFocusTask({ taskId: 't-1', taskTitle: 'Write report', sessionsUsed: 0 });
    const { result } = renderHook(() => usePomodoroTimer({ soundEnabled: false, notificationsEnabled: false }));
    act(() => result.current.setPreset(1, 1));
    act(() => result.current.start());
    act(() => vi.advanceTimersByTime(60_000));

    expect([result.current.phase, result.current.currentRound, result.current.isRunning]).toEqual(['shortBreak', 1, true]);
    expect(result.current.timeLeft).toBe(60);
    const sessions = loadPomodoroSessions();
    expect(sessions).toHaveLength(1);
    expect(sessions[0]).toMatchObject({ phase: 'work', durationMinutes: 1, completed: true, round: 1, focusTaskId: 't-1', focusTaskTitle: 'Write report' });
    expect(loadActiveFocusTask()?.sessionsUsed).toBe(1);

    // A skipped break records nothing and starts focus round 2 stopped (focus does not auto-start).
    act(() => result.current.skip());
    expect([result.current.phase, result.current.currentRound, result.current.isRunning]).toEqual(['work', 2, false]);
    expect(loadPomodoroSessions()).toHaveLength(1);
  });

  it.each([
    ['stopped at the full length takes the new length', false, minutes(25), 30, minutes(30)],
    ['running keeps what is left', true, minutes(10), 30, minutes(10)],
    ['running cuts what is left to a shorter length', true, minutes(10), 5, minutes(5)],
  ])('a focus length change %s', (_name, running, left, newMinutes, expected) => {
    const { result } = renderHook(() => usePomodoroTimer({ soundEnabled: false, notificationsEnabled: false }));
    act(() => result.current.start());
    act(() => vi.advanceTimersByTime((minutes(25) - left) * 1000));
    if (!running) act(() => result.current.resetRound());
    act(() => result.current.updateConfig({ workDuration: newMinutes }));
    expect(result.current.timeLeft).toBe(expected);
    if (running) {
      act(() => vi.advanceTimersByTime(1000));
      expect(result.current.timeLeft).toBe(expected - 1);
    }
  });

  it('steps the volume in hundredths and turns sound off at 0', () => {
    const { result } = renderHook(() => usePomodoroTimer({ volume: 0.05 }));
    act(() => result.current.adjustVolume(-0.05));
    expect([result.current.config.volume, result.current.config.soundEnabled]).toEqual([0, false]);
    act(() => result.current.adjustVolume(0.05));
    expect([result.current.config.volume, result.current.config.soundEnabled]).toEqual([0.05, true]);
  });

  it('adopts a state update from another window without storing it', () => {
    const { result } = renderHook(() => usePomodoroTimer());
    const end = Date.now() + 90_000;
    act(() => {
      window.dispatchEvent(
        new CustomEvent('tavrelo:pomodoro-sync', {
          detail: { type: 'POMO_STATE_UPDATE', phase: 'longBreak', currentRound: 4, isRunning: true, targetEndTime: end, timeLeft: 5 },
        }),
      );
    });
    expect([result.current.phase, result.current.currentRound, result.current.isRunning, result.current.timeLeft]).toEqual([
      'longBreak',
      4,
      true,
      90,
    ]);
    expect(loadRuntimeState().isRunning).toBe(false);
  });
});
