import { useEffect, useRef, useState, type PointerEvent } from 'react';
import { createHoverPreload, preloadOverlay, scheduleIdleTask } from '../../services/preload';
import { playButtonSound, playTickSound } from '../../services/pomodoro/pomodoroSounds';
import type { PomodoroTimer } from '../../services/pomodoro/usePomodoroTimer';
import { clockText, dialMinutes } from './cycleSummary';

const SIZE = 330;
const RADIUS = 160;
const STROKE = 10;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;
const DIAL_MINUTES = 120;
export const PHASE_LABELS = { work: 'Focus', shortBreak: 'Short Break', longBreak: 'Long Break' } as const;
export const PHASE_ACCENTS = { work: '#ff5252', shortBreak: '#51cf66', longBreak: '#339af0' } as const;

const DURATION_KEYS = { work: 'workDuration', shortBreak: 'shortBreakDuration', longBreak: 'longBreakDuration' } as const;

interface PomodoroDialProps {
  timer: PomodoroTimer;
  taskTitle: string | null;
  onCustomize: () => void;
  onToggleOverlay: () => void;
}

const ACCENT_VARIABLES = { work: '--pomo-work', shortBreak: '--pomo-short-break', longBreak: '--pomo-long-break' } as const;

// The remaining time on a ring. While stopped the ring is a rotary control over 1..120 minutes of
// the current phase.
const OVERLAY_KEY = 'pomodoro-overlay';
const OVERLAY_IDLE_PRELOAD_MS = 1200;
// The overlay's view is fetched before it is asked for: on a 30 ms hover, or when the page idles.
const overlayPreload = createHoverPreload(() => void preloadOverlay(OVERLAY_KEY));

export function PomodoroDial({ timer, taskTitle, onCustomize, onToggleOverlay }: PomodoroDialProps) {
  useEffect(() => scheduleIdleTask(() => void preloadOverlay(OVERLAY_KEY), OVERLAY_IDLE_PRELOAD_MS), []);
  const [turning, setTurning] = useState<number | null>(null);
  const svg = useRef<SVGSVGElement>(null);
  const { config, phase, isRunning } = timer;
  const sound = (volume: number, play: (volume: number) => void) => {
    if (config.soundEnabled) play(volume);
  };

  const minutesAt = (event: PointerEvent) => {
    const box = svg.current!.getBoundingClientRect();
    return dialMinutes(event.clientX - box.left - box.width / 2, event.clientY - box.top - box.height / 2);
  };
  const onPointerDown = (event: PointerEvent<SVGSVGElement>) => {
    if (isRunning) return;
    event.currentTarget.setPointerCapture?.(event.pointerId);
    sound(0.25, playTickSound);
    setTurning(minutesAt(event));
  };
  const onPointerMove = (event: PointerEvent<SVGSVGElement>) => {
    if (turning === null) return;
    const minutes = minutesAt(event);
    if (minutes !== turning) {
      sound(0.2, playTickSound);
      setTurning(minutes);
    }
  };
  const onPointerUp = () => {
    if (turning === null) return;
    timer.updateConfig({ [DURATION_KEYS[phase]]: turning });
    if (config.buttonSoundEnabled) sound(0.35, playButtonSound);
    setTurning(null);
  };
  // A turn the page never sees end (the pointer taken away, the window hidden mid-turn) is
  // dropped, and its time bubble with it.
  const onTurnLost = () => setTurning(null);

  const phaseMinutes = turning ?? config[DURATION_KEYS[phase]];
  const share = isRunning ? timer.progressPercent / 100 : Math.max(0.02, phaseMinutes / DIAL_MINUTES);
  const angle = share * 2 * Math.PI;
  const knob = { x: SIZE / 2 + RADIUS * Math.sin(angle), y: SIZE / 2 - RADIUS * Math.cos(angle) };
  // The theme's accent, the fixed one where the theme sets none.
  const accent = `var(${ACCENT_VARIABLES[phase]}, ${PHASE_ACCENTS[phase]})`;
  return (
    <div className={`pomodoro-dial${isRunning ? ' running' : ''}`}>
      <svg
        ref={svg}
        width={SIZE}
        height={SIZE}
        viewBox={`0 0 ${SIZE} ${SIZE}`}
        className="pomodoro-dial-ring"
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerUp}
        onPointerCancel={onTurnLost}
        onLostPointerCapture={onTurnLost}
      >
        <circle cx={SIZE / 2} cy={SIZE / 2} r={RADIUS} className="pomodoro-dial-track" strokeWidth={STROKE} fill="none" />
        <circle
          cx={SIZE / 2}
          cy={SIZE / 2}
          r={RADIUS}
          style={{ stroke: accent }}
          strokeWidth={STROKE}
          fill="none"
          strokeLinecap="round"
          strokeDasharray={`${share * CIRCUMFERENCE} ${CIRCUMFERENCE}`}
          transform={`rotate(-90 ${SIZE / 2} ${SIZE / 2})`}
        />
        <circle cx={knob.x} cy={knob.y} r={9} style={{ fill: accent }} className="pomodoro-dial-knob" />
      </svg>
      <div className="pomodoro-dial-face">
        <span className="pomodoro-phase-badge" style={{ color: accent }}>
          {PHASE_LABELS[phase]}
        </span>
        {turning !== null && <span className="pomodoro-dial-tooltip">⏱️ {turning} min</span>}
        <button
          type="button"
          className="pomodoro-time"
          title={isRunning ? undefined : 'Click or rotate ring to customize'}
          onClick={() => !isRunning && onCustomize()}
        >
          {turning !== null ? `${turning}:00` : clockText(timer.timeLeft)}
        </button>
        <span className="pomodoro-round-text">
          Round {timer.currentRound} / {timer.totalRounds}
        </span>
        {taskTitle && <span className="pomodoro-dial-task">{taskTitle}</span>}
        <span className="pomodoro-dial-small-buttons">
          {!isRunning && (
            <button type="button" className="pomodoro-dial-custom" aria-label="Custom time" onClick={onCustomize}>
              ⚙︎
            </button>
          )}
          <button
            type="button"
            className="pomodoro-dial-overlay"
            title="Toggle Floating Overlay (M)"
            onClick={onToggleOverlay}
            {...overlayPreload}
          >
            (M)
          </button>
        </span>
      </div>
    </div>
  );
}
