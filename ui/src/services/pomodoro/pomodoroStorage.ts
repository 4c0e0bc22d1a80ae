// What the pomodoro timer keeps in the page's local storage: its configuration, the running
// state (a running phase is kept as its end time), the active focus task and the session log's
// writes. Every window's timer reads and writes the same keys.
import {
  isRecord,
  loadPomodoroSessions,
  localDateText,
  POMODORO_CONFIG_KEY,
  POMODORO_SESSIONS_KEY,
  type PomodoroPhase,
  storageOrNull,
  type PomodoroSession,
} from './pomodoroLog';

export const POMODORO_RUNTIME_STATE_KEY = 'tavrelo_pomodoro_runtime_state';
export const POMODORO_ACTIVE_TASK_KEY = 'tavrelo_pomodoro_active_task';
export const POMODORO_OVERLAY_POSITION_KEY = 'tavrelo_pomodoro_overlay_custom_pos';

const SESSION_LOG_LIMIT = 1_500;
const SAME_END_WINDOW_MS = 4_000;

export type MusicSourceType = 'youtube' | 'local' | 'preset';

export interface MusicTrack {
  id: string;
  title: string;
  sourceType: MusicSourceType;
  sourceUrlOrPath: string;
  volume: number;
  playbackRate: number;
  loop: boolean;
}

export interface MusicSettings {
  enabled: boolean;
  activeTrack: MusicTrack | null;
  recentTracks: MusicTrack[];
  queue: MusicTrack[];
  playDuringWork: boolean;
  playDuringBreak: boolean;
  autoPauseOnTimerPause: boolean;
  fadeOutOnPhaseChange: boolean;
  masterVolume: number;
  playbackRate: number;
}

export interface PomodoroThemeColors {
  bgPrimary: string;
  bgSecondary: string;
  bgSurface: string;
  textPrimary: string;
  textSecondary: string;
  accentWork: string;
  accentShortBreak: string;
  accentLongBreak: string;
  border: string;
  glowWork: string;
  glowBreak: string;
}

export interface PomodoroTheme {
  id: string;
  name: string;
  description: string;
  isDark: boolean;
  colors: PomodoroThemeColors;
}

export type OverlayPosition = 'top-left' | 'top-center' | 'top-right' | 'bottom-left' | 'bottom-right' | 'custom';

export interface PomodoroConfig {
  workDuration: number;
  shortBreakDuration: number;
  longBreakDuration: number;
  roundsPerCycle: number;
  autoStartWork: boolean;
  autoStartBreaks: boolean;
  shortBreaksEnabled: boolean;
  longBreaksEnabled: boolean;
  soundEnabled: boolean;
  buttonSoundEnabled: boolean;
  volume: number;
  tickSoundsWork: boolean;
  tickSoundsBreak: boolean;
  tickVolume?: number;
  notificationsEnabled: boolean;
  themeId: string;
  customTheme?: PomodoroTheme;
  isOverlayOpen: boolean;
  overlayPosition: OverlayPosition;
  overlayOpacity: number;
  music: MusicSettings;
}

export interface PomodoroRuntimeState {
  phase: PomodoroPhase;
  currentRound: number;
  isRunning: boolean;
  targetEndTime: number | null;
  remainingSeconds: number;
  lastUpdated: number;
}

export interface ActiveFocusTask {
  taskId: string;
  taskTitle: string;
  sessionsUsed: number;
}

export const DEFAULT_MUSIC_SETTINGS: MusicSettings = {
  enabled: false,
  activeTrack: null,
  recentTracks: [],
  queue: [],
  playDuringWork: true,
  playDuringBreak: false,
  autoPauseOnTimerPause: true,
  fadeOutOnPhaseChange: true,
  masterVolume: 0.7,
  playbackRate: 1,
};

export const DEFAULT_POMODORO_CONFIG: PomodoroConfig = {
  workDuration: 25,
  shortBreakDuration: 5,
  longBreakDuration: 15,
  roundsPerCycle: 4,
  autoStartWork: false,
  autoStartBreaks: true,
  shortBreaksEnabled: true,
  longBreaksEnabled: true,
  soundEnabled: true,
  buttonSoundEnabled: true,
  volume: 0.8,
  tickSoundsWork: false,
  tickSoundsBreak: false,
  tickVolume: 0.4,
  notificationsEnabled: true,
  themeId: 'pomotroid',
  isOverlayOpen: false,
  overlayPosition: 'top-right',
  overlayOpacity: 0.95,
  music: DEFAULT_MUSIC_SETTINGS,
};

export const DEFAULT_RUNTIME_STATE: PomodoroRuntimeState = {
  phase: 'work',
  currentRound: 1,
  isRunning: false,
  targetEndTime: null,
  remainingSeconds: 1500,
  lastUpdated: 0,
};

// The stored object over the defaults, field by field; its music object over the music defaults.
export function mergePomodoroConfig(stored: unknown): PomodoroConfig {
  if (!isRecord(stored)) return { ...DEFAULT_POMODORO_CONFIG, music: { ...DEFAULT_MUSIC_SETTINGS } };
  const music = isRecord(stored.music) ? stored.music : {};
  return { ...DEFAULT_POMODORO_CONFIG, ...stored, music: { ...DEFAULT_MUSIC_SETTINGS, ...music } } as PomodoroConfig;
}

function readJson(storage: Storage | null, key: string, failure: string): unknown {
  try {
    const stored = storage?.getItem(key);
    return stored ? JSON.parse(stored) : null;
  } catch (error) {
    console.error(failure, error);
    return null;
  }
}

function writeJson(storage: Storage | null, key: string, value: unknown, failure: string): void {
  try {
    storage?.setItem(key, JSON.stringify(value));
  } catch (error) {
    console.error(failure, error);
  }
}

export function loadPomodoroConfig(storage: Storage | null = storageOrNull()): PomodoroConfig {
  return mergePomodoroConfig(readJson(storage, POMODORO_CONFIG_KEY, 'Failed to parse pomodoro config:'));
}

export function savePomodoroConfig(config: PomodoroConfig, storage: Storage | null = storageOrNull()): void {
  writeJson(storage, POMODORO_CONFIG_KEY, config, 'Failed to save pomodoro config:');
}

export function loadRuntimeState(storage: Storage | null = storageOrNull()): PomodoroRuntimeState {
  const stored = readJson(storage, POMODORO_RUNTIME_STATE_KEY, 'Failed to parse pomodoro runtime state:');
  return { ...DEFAULT_RUNTIME_STATE, ...(isRecord(stored) ? stored : {}) } as PomodoroRuntimeState;
}

export function saveRuntimeState(state: PomodoroRuntimeState, storage: Storage | null = storageOrNull()): void {
  writeJson(storage, POMODORO_RUNTIME_STATE_KEY, state, 'Failed to save pomodoro runtime state:');
}

export function loadActiveFocusTask(storage: Storage | null = storageOrNull()): ActiveFocusTask | null {
  const stored = readJson(storage, POMODORO_ACTIVE_TASK_KEY, 'Failed to load pomodoro active task:');
  if (!isRecord(stored) || typeof stored.taskId !== 'string' || typeof stored.taskTitle !== 'string') return null;
  return {
    taskId: stored.taskId,
    taskTitle: stored.taskTitle,
    sessionsUsed: typeof stored.sessionsUsed === 'number' ? stored.sessionsUsed : 0,
  };
}

export function setActiveFocusTask(task: ActiveFocusTask | null, storage: Storage | null = storageOrNull()): void {
  if (task) {
    writeJson(storage, POMODORO_ACTIVE_TASK_KEY, task, 'Failed to save pomodoro active task:');
    return;
  }
  try {
    storage?.removeItem(POMODORO_ACTIVE_TASK_KEY);
  } catch (error) {
    console.error('Failed to save pomodoro active task:', error);
  }
}

export interface NewSession {
  phase: PomodoroPhase;
  durationMinutes: number;
  completed: boolean;
  round: number;
  focusTaskId?: string;
  focusTaskTitle?: string;
}

const randomBase36 = (length: number) =>
  Array.from({ length }, () => Math.floor(Math.random() * 36).toString(36)).join('');

// Appends one ended phase, keeping the newest 1,500. The same phase and round recorded less than
// 4 s ago (another window ending the same phase) is returned instead, and nothing is stored.
export function recordPomodoroSession(
  entry: NewSession,
  now: Date = new Date(),
  storage: Storage | null = storageOrNull(),
): PomodoroSession {
  const log = loadPomodoroSessions(storage);
  const duplicate = log.find(
    (session) =>
      session.phase === entry.phase &&
      session.round === entry.round &&
      Math.abs(new Date(session.timestamp).getTime() - now.getTime()) < SAME_END_WINDOW_MS,
  );
  if (duplicate) return duplicate;
  const session: PomodoroSession = {
    id: `pomo_${randomBase36(7)}_${now.getTime()}`,
    timestamp: now.toISOString(),
    date: localDateText(now),
    ...entry,
  };
  writeJson(storage, POMODORO_SESSIONS_KEY, [...log, session].slice(-SESSION_LOG_LIMIT), 'Failed to save pomodoro session record:');
  return session;
}

// Marks the newest focus session of the task as the one whose completion earned the boost.
export function markBoostedFocusSession(
  taskId: string,
  boostXp: number,
  storage: Storage | null = storageOrNull(),
): boolean {
  const log = loadPomodoroSessions(storage);
  let index = log.length - 1;
  while (index >= 0 && !(log[index]!.phase === 'work' && log[index]!.focusTaskId === taskId)) index -= 1;
  if (index < 0) return false;
  log[index] = { ...log[index]!, pomodoroBoostApplied: true, pomodoroBoostXp: boostXp };
  writeJson(storage, POMODORO_SESSIONS_KEY, log, 'Failed to save pomodoro session record:');
  return true;
}
