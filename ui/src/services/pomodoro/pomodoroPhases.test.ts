// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { PomodoroPhase } from './pomodoroLog';
import {
  adjustedVolume,
  nextPhaseAfter,
  remainingAfterDurationChange,
  remainingOnLoad,
  runningTitle,
} from './pomodoroPhases';
import { DEFAULT_POMODORO_CONFIG, type PomodoroConfig } from './pomodoroStorage';

const config = (overrides: Partial<PomodoroConfig> = {}): PomodoroConfig => ({ ...DEFAULT_POMODORO_CONFIG, ...overrides });

describe('what follows a phase', () => {
  it('goes through a whole default cycle', () => {
    const visited: string[] = [];
    let step: { phase: PomodoroPhase; round: number } = { phase: 'work', round: 1 };
    for (let i = 0; i < 9; i += 1) {
      visited.push(`${step.phase}${step.round}`);
      step = nextPhaseAfter(step.phase, step.round, config());
    }
    expect(visited).toEqual([
      'work1', 'shortBreak1', 'work2', 'shortBreak2', 'work3', 'shortBreak3', 'work4', 'longBreak4', 'work1',
    ]);
  });

  it.each([
    ['work', 2, {}, { phase: 'shortBreak', round: 2, autoStart: true }],
    ['work', 2, { shortBreaksEnabled: false }, { phase: 'work', round: 3, autoStart: false }],
    ['work', 4, {}, { phase: 'longBreak', round: 4, autoStart: true }],
    ['work', 4, { longBreaksEnabled: false, autoStartWork: true }, { phase: 'work', round: 1, autoStart: true }],
    ['work', 5, { roundsPerCycle: 4 }, { phase: 'longBreak', round: 5, autoStart: true }],
    ['shortBreak', 3, { autoStartWork: true }, { phase: 'work', round: 4, autoStart: true }],
    ['longBreak', 4, { autoStartBreaks: false }, { phase: 'work', round: 1, autoStart: false }],
  ] as const)('%s in round %i with %o', (phase, round, overrides, expected) => {
    expect(nextPhaseAfter(phase, round, config(overrides))).toEqual(expected);
  });
});

describe('remaining time', () => {
  const now = 1_700_000_000_000;

  it.each([
    ['running: from the end time, rounded up', { isRunning: true, targetEndTime: now + 754_200, remainingSeconds: 9 }, 755],
    ['running past its end', { isRunning: true, targetEndTime: now - 5_000, remainingSeconds: 9 }, 0],
    ['paused at 12:34', { isRunning: false, targetEndTime: null, remainingSeconds: 754 }, 754],
    ['nothing stored', { isRunning: false, targetEndTime: null, remainingSeconds: 0 }, 1500],
  ])('on load, %s', (_name, state, expected) => {
    expect(remainingOnLoad(state, 1500, now)).toBe(expected);
  });

  it.each([
    ['stopped at the full 25:00, to 30', 1500, 1500, 1800, false, 1800],
    ['running with 10:00 left, to 30', 600, 1500, 1800, true, 600],
    ['running with 10:00 left, to 5', 600, 1500, 300, true, 300],
    ['running untouched, to 30', 1500, 1500, 1800, true, 1800],
    ['stopped part-way, to 30', 600, 1500, 1800, false, 1800],
  ])('after a length change, %s', (_name, remaining, oldFull, newFull, running, expected) => {
    expect(remainingAfterDurationChange(remaining, oldFull, newFull, running)).toBe(expected);
  });
});

describe('volume and title', () => {
  it.each([
    [0.05, -0.05, { volume: 0, soundEnabled: false }],
    [0.8, 0.05, { volume: 0.85, soundEnabled: true }],
    [0.98, 0.05, { volume: 1, soundEnabled: true }],
    [0.1, 0.1, { volume: 0.2, soundEnabled: true }],
  ])('%f stepped by %f', (volume, step, expected) => {
    expect(adjustedVolume(volume, step)).toEqual(expected);
  });

  it('shows the remaining time and the phase', () => {
    expect(runningTitle('work', 1499)).toBe('(24:59) Focus - Tavrelo');
    expect(runningTitle('longBreak', 65)).toBe('(01:05) Long Break - Tavrelo');
  });
});
