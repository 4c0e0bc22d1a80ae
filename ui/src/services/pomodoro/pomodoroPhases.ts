// The timer's rules, apart from any window: phase lengths, what follows a phase, remaining time
// from a stored end time, and how configuration changes move the remaining time.
import type { PomodoroPhase } from './pomodoroLog';
import type { PomodoroConfig } from './pomodoroStorage';

export function phaseDurationSeconds(phase: PomodoroPhase, config: PomodoroConfig): number {
  const minutes =
    phase === 'work' ? config.workDuration : phase === 'shortBreak' ? config.shortBreakDuration : config.longBreakDuration;
  return minutes * 60;
}

export interface NextPhase {
  phase: PomodoroPhase;
  round: number;
  autoStart: boolean;
}

// What follows the end (natural or skipped) of `phase` in `round`.
export function nextPhaseAfter(phase: PomodoroPhase, round: number, config: PomodoroConfig): NextPhase {
  if (phase === 'shortBreak') return { phase: 'work', round: round + 1, autoStart: config.autoStartWork };
  if (phase === 'longBreak') return { phase: 'work', round: 1, autoStart: config.autoStartWork };
  if (round >= config.roundsPerCycle) {
    return config.longBreaksEnabled
      ? { phase: 'longBreak', round, autoStart: config.autoStartBreaks }
      : { phase: 'work', round: 1, autoStart: config.autoStartWork };
  }
  return config.shortBreaksEnabled
    ? { phase: 'shortBreak', round, autoStart: config.autoStartBreaks }
    : { phase: 'work', round: round + 1, autoStart: config.autoStartWork };
}

// Whole seconds left until `endTime` (milliseconds since the epoch), never below 0.
export function secondsUntil(endTime: number, now: number): number {
  return Math.max(0, Math.ceil((endTime - now) / 1000));
}

// The remaining time a view shows on opening: from the end time while running, else the stored
// remaining time, else the phase's full length.
export function remainingOnLoad(
  state: { isRunning: boolean; targetEndTime: number | null; remainingSeconds: number },
  fullDuration: number,
  now: number,
): number {
  if (state.isRunning && typeof state.targetEndTime === 'number') return secondsUntil(state.targetEndTime, now);
  return state.remainingSeconds > 0 ? state.remainingSeconds : fullDuration;
}

// The remaining time after the current phase's length changed from `oldFull` to `newFull`: the
// new length when stopped or untouched, else what is left, cut to the new length.
export function remainingAfterDurationChange(
  remaining: number,
  oldFull: number,
  newFull: number,
  isRunning: boolean,
): number {
  if (!isRunning || remaining === oldFull) return newFull;
  return Math.min(remaining, newFull);
}

// The chime volume one step on, in hundredths, within 0..1; sound is on while it is above 0.
export function adjustedVolume(volume: number, step: number): { volume: number; soundEnabled: boolean } {
  const next = Math.min(1, Math.max(0, Math.round((volume + step) * 100) / 100));
  return { volume: next, soundEnabled: next > 0 };
}

const PHASE_TITLES: Record<PomodoroPhase, string> = {
  work: 'Focus',
  shortBreak: 'Short Break',
  longBreak: 'Long Break',
};

const twoDigits = (value: number) => String(value).padStart(2, '0');

// "(24:59) Focus - Tavrelo": the page title while the timer runs.
export function runningTitle(phase: PomodoroPhase, secondsLeft: number): string {
  return `(${twoDigits(Math.floor(secondsLeft / 60))}:${twoDigits(secondsLeft % 60)}) ${PHASE_TITLES[phase]} - Tavrelo`;
}
