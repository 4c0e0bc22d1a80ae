// The pomodoro timer's state as its pages store it, shared by every window through local
// storage.

export const POMODORO_RUNTIME_KEY = 'tavrelo_pomodoro_runtime_state';

export interface PomodoroRuntimeState {
  phase: string;
  currentRound: number;
  isRunning: boolean;
  targetEndTime: number | null;
  remainingSeconds: number;
  lastUpdated: number;
}

const IDLE_STATE: PomodoroRuntimeState = {
  phase: 'work',
  currentRound: 1,
  isRunning: false,
  targetEndTime: null,
  remainingSeconds: 1500,
  lastUpdated: 0,
};

export function readPomodoroRuntimeState(): PomodoroRuntimeState {
  try {
    const stored = window.localStorage.getItem(POMODORO_RUNTIME_KEY);
    if (!stored) return { ...IDLE_STATE };
    const parsed: unknown = JSON.parse(stored);
    if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return { ...IDLE_STATE };
    return { ...IDLE_STATE, ...(parsed as Partial<PomodoroRuntimeState>) };
  } catch {
    return { ...IDLE_STATE };
  }
}
