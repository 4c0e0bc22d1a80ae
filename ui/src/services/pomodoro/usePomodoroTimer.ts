import { useCallback, useEffect, useRef, useState } from 'react';
import type { PomodoroPhase } from './pomodoroLog';
import {
  adjustedVolume,
  nextPhaseAfter,
  phaseDurationSeconds,
  remainingAfterDurationChange,
  remainingOnLoad,
  runningTitle,
  secondsUntil,
} from './pomodoroPhases';
import { playButtonSound, playPhaseChime, playTickSound } from './pomodoroSounds';
import {
  loadActiveFocusTask,
  loadPomodoroConfig,
  loadRuntimeState,
  mergePomodoroConfig,
  POMODORO_RUNTIME_STATE_KEY,
  recordPomodoroSession,
  saveRuntimeState,
  savePomodoroConfig,
  setActiveFocusTask,
  type PomodoroConfig,
} from './pomodoroStorage';
import { POMODORO_CONFIG_KEY } from './pomodoroLog';
import { applyTheme } from '../theme';
import { closeOverlayWindow, inDesktopApp, showOverlayWindow } from './overlayWindow';
import { lookUpTheme } from './pomodoroThemes';
import type { OverlayPosition, PomodoroTheme } from './pomodoroStorage';
import { sendPomodoroMessage, subscribePomodoroMessages } from './pomodoroSync';

// The pomodoro timer of one view. The timer is wall-clock based: a running phase is its end time,
// so every window, reload and hidden page shows the same remaining time. The acting window stores
// the runtime state and announces it; the others adopt what they receive.

const TICK_MS = 1000;
const HIDDEN_TICK_MS = 2000;
const NATURAL_END_GUARD_MS = 500;
const DEFAULT_TICK_VOLUME = 0.3;

const NOTIFICATIONS: Record<PomodoroPhase, { title: string; body: string }> = {
  work: { title: 'Focus Session Complete! 🎉', body: 'Time for a well-deserved break.' },
  shortBreak: { title: 'Break Ended! ⚡', body: 'Ready to start your next focus session?' },
  longBreak: { title: 'Cycle Complete! 🌟', body: 'Long break finished. Ready to begin a fresh focus cycle?' },
};

interface TimerState {
  phase: PomodoroPhase;
  currentRound: number;
  isRunning: boolean;
  targetEndTime: number | null;
  timeLeft: number;
}

const isPhase = (value: unknown): value is PomodoroPhase =>
  value === 'work' || value === 'shortBreak' || value === 'longBreak';

function loadedState(config: PomodoroConfig, now: number): TimerState {
  const stored = loadRuntimeState();
  const phase = isPhase(stored.phase) ? stored.phase : 'work';
  return {
    phase,
    currentRound: typeof stored.currentRound === 'number' ? stored.currentRound : 1,
    isRunning: stored.isRunning === true,
    targetEndTime: typeof stored.targetEndTime === 'number' ? stored.targetEndTime : null,
    timeLeft: remainingOnLoad(stored, phaseDurationSeconds(phase, config), now),
  };
}

function notifyPhaseEnd(phase: PomodoroPhase): void {
  if (typeof Notification !== 'function' || Notification.permission !== 'granted') return;
  try {
    new Notification(NOTIFICATIONS[phase].title, { body: NOTIFICATIONS[phase].body, icon: '/icon.png' });
  } catch (error) {
    console.debug('Pomodoro notification failed:', error);
  }
}

export function usePomodoroTimer(overrides: Partial<PomodoroConfig> = {}) {
  const [config, setConfig] = useState<PomodoroConfig>(() => ({ ...loadPomodoroConfig(), ...overrides }));
  const [state, setState] = useState<TimerState>(() => loadedState({ ...loadPomodoroConfig(), ...overrides }, Date.now()));
  // Operations read and write the newest values at once, between renders.
  const live = useRef({ config, state });
  live.current.config = config;
  const lastNaturalEnd = useRef(0);

  const apply = useCallback((next: TimerState) => {
    live.current.state = next;
    setState(next);
  }, []);
  const applyConfig = useCallback((next: PomodoroConfig) => {
    live.current.config = next;
    setConfig(next);
  }, []);
  useEffect(() => {
    live.current.state = state;
  }, [state]);

  // Stores the runtime state and tells the other windows.
  const publish = useCallback((next: TimerState) => {
    apply(next);
    saveRuntimeState({
      phase: next.phase,
      currentRound: next.currentRound,
      isRunning: next.isRunning,
      targetEndTime: next.targetEndTime,
      remainingSeconds: next.timeLeft,
      lastUpdated: Date.now(),
    });
    const { phase, currentRound, isRunning, targetEndTime, timeLeft } = next;
    sendPomodoroMessage({ type: 'POMO_STATE_UPDATE', phase, currentRound, isRunning, targetEndTime, timeLeft });
  }, [apply]);

  const buttonSound = useCallback(() => {
    const { soundEnabled, buttonSoundEnabled, volume } = live.current.config;
    if (soundEnabled && buttonSoundEnabled) playButtonSound(volume * 0.5);
  }, []);

  const endPhase = useCallback(
    (natural: boolean) => {
      const now = Date.now();
      const { config: current, state: timer } = live.current;
      if (natural) {
        if (now - lastNaturalEnd.current < NATURAL_END_GUARD_MS) return;
        lastNaturalEnd.current = now;
        // A focus session carries the task it was spent on.
        const focusTask = timer.phase === 'work' ? loadActiveFocusTask() : null;
        recordPomodoroSession({
          phase: timer.phase,
          durationMinutes: Math.round(phaseDurationSeconds(timer.phase, current) / 60),
          completed: true,
          round: timer.currentRound,
          ...(focusTask ? { focusTaskId: focusTask.taskId, focusTaskTitle: focusTask.taskTitle } : {}),
        });
        if (focusTask) setActiveFocusTask({ ...focusTask, sessionsUsed: focusTask.sessionsUsed + 1 });
        if (current.soundEnabled) playPhaseChime(timer.phase, current.volume);
        if (current.notificationsEnabled) notifyPhaseEnd(timer.phase);
      }
      const next = nextPhaseAfter(timer.phase, timer.currentRound, current);
      const duration = phaseDurationSeconds(next.phase, current);
      publish({
        phase: next.phase,
        currentRound: next.round,
        isRunning: next.autoStart,
        targetEndTime: next.autoStart ? now + duration * 1000 : null,
        timeLeft: duration,
      });
    },
    [publish],
  );

  // Ticking: every second (two while hidden), recomputed at once on visibility and focus.
  useEffect(() => {
    if (!state.isRunning) return;
    const tick = () => {
      const { config: current, state: timer } = live.current;
      if (!timer.isRunning || timer.targetEndTime === null) return;
      const left = secondsUntil(timer.targetEndTime, Date.now());
      if (left === 0) {
        endPhase(true);
        return;
      }
      const ticking = timer.phase === 'work' ? current.tickSoundsWork : current.tickSoundsBreak;
      if (current.soundEnabled && ticking) playTickSound(current.tickVolume ?? DEFAULT_TICK_VOLUME);
      if (left !== timer.timeLeft) apply({ ...timer, timeLeft: left });
    };
    let interval = setInterval(tick, document.hidden ? HIDDEN_TICK_MS : TICK_MS);
    const onVisibility = () => {
      clearInterval(interval);
      interval = setInterval(tick, document.hidden ? HIDDEN_TICK_MS : TICK_MS);
      tick();
    };
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('focus', tick);
    tick();
    return () => {
      clearInterval(interval);
      document.removeEventListener('visibilitychange', onVisibility);
      window.removeEventListener('focus', tick);
    };
  }, [state.isRunning, state.targetEndTime, apply, endPhase]);

  // What other windows change.
  useEffect(() => {
    const adoptStored = () => apply(loadedState(live.current.config, Date.now()));
    const stopMessages = subscribePomodoroMessages((message) => {
      if (message.type === 'POMO_CONFIG_UPDATE') {
        applyConfig(mergePomodoroConfig(message.config));
        return;
      }
      if (message.type !== 'POMO_STATE_UPDATE') return;
      const next = { ...live.current.state };
      if (isPhase(message.phase)) next.phase = message.phase;
      if (typeof message.currentRound === 'number') next.currentRound = message.currentRound;
      if (typeof message.isRunning === 'boolean') next.isRunning = message.isRunning;
      if ('targetEndTime' in message) next.targetEndTime = typeof message.targetEndTime === 'number' ? message.targetEndTime : null;
      if (typeof message.timeLeft === 'number') {
        next.timeLeft =
          message.isRunning === true && typeof message.targetEndTime === 'number'
            ? secondsUntil(message.targetEndTime, Date.now())
            : message.timeLeft;
      }
      apply(next);
    });
    const onStorage = (event: StorageEvent) => {
      if (event.key === POMODORO_RUNTIME_STATE_KEY) adoptStored();
      if (event.key === POMODORO_CONFIG_KEY && event.newValue) {
        try {
          applyConfig(mergePomodoroConfig(JSON.parse(event.newValue)));
        } catch {
          // An unreadable value is ignored.
        }
      }
    };
    window.addEventListener('storage', onStorage);
    window.addEventListener('focus', adoptStored);
    return () => {
      stopMessages();
      window.removeEventListener('storage', onStorage);
      window.removeEventListener('focus', adoptStored);
    };
  }, [apply, applyConfig]);

  // The page title shows the running time; it is put back when the timer stops.
  useEffect(() => {
    if (!state.isRunning) return;
    const previous = document.title;
    document.title = runningTitle(state.phase, state.timeLeft);
    return () => {
      document.title = previous;
    };
  }, [state.isRunning, state.phase, state.timeLeft]);

  // Asked once, when notifications are on and nobody decided yet.
  useEffect(() => {
    if (config.notificationsEnabled && typeof Notification === 'function' && Notification.permission === 'default') {
      void Notification.requestPermission().catch(() => undefined);
    }
  }, [config.notificationsEnabled]);

  const start = useCallback(() => {
    buttonSound();
    const { config: current, state: timer } = live.current;
    const seconds = timer.timeLeft > 0 ? timer.timeLeft : phaseDurationSeconds(timer.phase, current);
    publish({ ...timer, isRunning: true, targetEndTime: Date.now() + seconds * 1000, timeLeft: seconds });
  }, [buttonSound, publish]);

  const pause = useCallback(() => {
    buttonSound();
    const timer = live.current.state;
    const left = timer.targetEndTime === null ? timer.timeLeft : secondsUntil(timer.targetEndTime, Date.now());
    publish({ ...timer, isRunning: false, targetEndTime: null, timeLeft: left });
  }, [buttonSound, publish]);

  const toggle = useCallback(() => (live.current.state.isRunning ? pause() : start()), [pause, start]);

  const skip = useCallback(() => {
    buttonSound();
    endPhase(false);
  }, [buttonSound, endPhase]);

  const resetRound = useCallback(() => {
    buttonSound();
    const { config: current, state: timer } = live.current;
    publish({ ...timer, isRunning: false, targetEndTime: null, timeLeft: phaseDurationSeconds(timer.phase, current) });
  }, [buttonSound, publish]);

  const resetCycle = useCallback(() => {
    buttonSound();
    const current = live.current.config;
    publish({ phase: 'work', currentRound: 1, isRunning: false, targetEndTime: null, timeLeft: phaseDurationSeconds('work', current) });
  }, [buttonSound, publish]);

  const updateConfig = useCallback(
    (change: Partial<PomodoroConfig>) => {
      const { config: old, state: timer } = live.current;
      const next = { ...old, ...change };
      savePomodoroConfig(next);
      applyConfig(next);
      const oldFull = phaseDurationSeconds(timer.phase, old);
      const newFull = phaseDurationSeconds(timer.phase, next);
      if (oldFull !== newFull) {
        const left = remainingAfterDurationChange(timer.timeLeft, oldFull, newFull, timer.isRunning);
        const moved = { ...timer, timeLeft: left, targetEndTime: timer.isRunning ? Date.now() + left * 1000 : timer.targetEndTime };
        apply(moved);
        if (moved.isRunning) {
          saveRuntimeState({
            phase: moved.phase,
            currentRound: moved.currentRound,
            isRunning: true,
            targetEndTime: moved.targetEndTime,
            remainingSeconds: left,
            lastUpdated: Date.now(),
          });
        }
      }
      sendPomodoroMessage({ type: 'POMO_CONFIG_UPDATE', config: next });
    },
    [apply, applyConfig],
  );

  const setPreset = useCallback(
    (work: number, shortBreak: number, longBreak = 15) =>
      updateConfig({ workDuration: work, shortBreakDuration: shortBreak, longBreakDuration: longBreak }),
    [updateConfig],
  );

  const adjustVolume = useCallback(
    (step: number) => updateConfig(adjustedVolume(live.current.config.volume, step)),
    [updateConfig],
  );
  const toggleMute = useCallback(() => updateConfig({ soundEnabled: !live.current.config.soundEnabled }), [updateConfig]);

  // The application follows the chosen theme's darkness (once the choice is stored).
  const setTheme = useCallback(
    (themeId: string, customTheme?: PomodoroTheme) => {
      const chosen = lookUpTheme(themeId, customTheme ?? live.current.config.customTheme);
      updateConfig(customTheme ? { themeId, customTheme } : { themeId });
      applyTheme(chosen.isDark ? 'dark' : 'light');
    },
    [updateConfig],
  );

  // Outside the desktop application the page draws the overlay itself.
  const toggleOverlay = useCallback(() => {
    const open = !live.current.config.isOverlayOpen;
    updateConfig({ isOverlayOpen: open });
    if (!inDesktopApp()) return;
    void (open ? showOverlayWindow() : closeOverlayWindow());
  }, [updateConfig]);

  const setOverlayPosition = useCallback(
    (overlayPosition: OverlayPosition) => updateConfig({ overlayPosition }),
    [updateConfig],
  );
  const setOverlayOpacity = useCallback((overlayOpacity: number) => updateConfig({ overlayOpacity }), [updateConfig]);

  const totalDuration = phaseDurationSeconds(state.phase, config);
  return {
    ...state,
    totalDuration,
    progressPercent: totalDuration === 0 ? 0 : ((totalDuration - state.timeLeft) / totalDuration) * 100,
    totalRounds: config.roundsPerCycle,
    config,
    start,
    pause,
    toggle,
    skip,
    resetRound,
    resetCycle,
    updateConfig,
    setPreset,
    adjustVolume,
    toggleMute,
    setTheme,
    toggleOverlay,
    setOverlayPosition,
    setOverlayOpacity,
  };
}

export type PomodoroTimer = ReturnType<typeof usePomodoroTimer>;
