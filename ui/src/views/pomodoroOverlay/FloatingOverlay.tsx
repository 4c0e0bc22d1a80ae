import { useEffect, useState, type CSSProperties, type PointerEvent as ReactPointerEvent } from 'react';
import { invoke } from '../../bridge';
import { markBoostedFocusSession, setActiveFocusTask, type OverlayPosition } from '../../services/pomodoro/pomodoroStorage';
import type { PomodoroTimer } from '../../services/pomodoro/usePomodoroTimer';
import { clockText } from '../pomodoro/cycleSummary';
import { useLinkedFocusTask } from './useLinkedFocusTask';

const HARVEST_MS = 2500;
const PHASE_TEXT = { work: 'Focus', shortBreak: 'Short Break', longBreak: 'Long Break' } as const;
const PHASE_EMOJI = { work: '🍅', shortBreak: '☕', longBreak: '🌴' } as const;

export const SNAP_CORNERS: { position: Exclude<OverlayPosition, 'custom'>; label: string; arrow: string }[] = [
  { position: 'top-left', label: 'Top Left', arrow: '↖' },
  { position: 'top-center', label: 'Top Center', arrow: '↑' },
  { position: 'top-right', label: 'Top Right', arrow: '↗' },
  { position: 'bottom-left', label: 'Bottom Left', arrow: '↙' },
  { position: 'bottom-right', label: 'Bottom Right', arrow: '↘' },
];

export const clampOpacity = (value: number) => Math.min(1, Math.max(0.3, Number.isFinite(value) ? value : 0.95));

interface FloatingOverlayProps {
  timer: PomodoroTimer;
  standalone: boolean;
  opacity: number;
  style?: CSSProperties;
  onClose: () => void;
  onExpand: () => void;
  // A press on the panel outside its buttons and fields.
  onDragStart: (event: ReactPointerEvent<HTMLDivElement>) => void;
  // The snap drawer's corner choice (in-page only).
  onSnap?: (position: Exclude<OverlayPosition, 'custom'>) => void;
}

const isControl = (target: EventTarget) => target instanceof Element && target.closest('button, input, select, textarea') !== null;

export function FloatingOverlay({ timer, standalone, opacity, style, onClose, onExpand, onDragStart, onSnap }: FloatingOverlayProps) {
  const [task, setTask] = useLinkedFocusTask();
  const [harvested, setHarvested] = useState(false);
  const [drawer, setDrawer] = useState(false);
  useEffect(() => {
    if (!harvested) return;
    const timeout = setTimeout(() => {
      setHarvested(false);
      setTask(null);
    }, HARVEST_MS);
    return () => clearTimeout(timeout);
  }, [harvested, setTask]);

  const focus = timer.phase === 'work';
  const canHarvest = focus && task !== null && !harvested;
  const harvest = async () => {
    if (!task) return;
    const boost = timer.isRunning;
    try {
      const reply = await invoke<{ pomodoroBonusXp?: number }>('tasks_complete', { id: task.taskId, withPomodoroBoost: boost });
      // The focus session the boost was earned in keeps the bonus for the statistics.
      if (boost) markBoostedFocusSession(task.taskId, reply?.pomodoroBonusXp ?? 0);
    } catch {
      // The overlay ignores a failed completion.
    }
    setActiveFocusTask(null);
    setHarvested(true);
  };

  const text = harvested ? '🍅 Harvested!' : focus && task ? task.taskTitle : PHASE_TEXT[timer.phase];
  const emoji = focus && task ? '☑️' : PHASE_EMOJI[timer.phase];
  return (
    <div
      className={`pomo-overlay-panel pomo-phase-${timer.phase}${standalone ? ' standalone' : ''}`}
      style={{ ...style, opacity: clampOpacity(opacity) }}
      data-testid="pomodoro-overlay"
      onPointerDown={(event) => {
        if (!isControl(event.target)) onDragStart(event);
      }}
    >
      <div className="pomo-overlay-header">
        <span className="pomo-overlay-handle" title="Drag to move anywhere">⠿</span>
        <button
          type="button"
          className="pomo-overlay-badge"
          disabled={!canHarvest}
          title={canHarvest ? `Click to Complete Task & Harvest Tomato: ${task!.taskTitle}` : undefined}
          onClick={() => void harvest()}
        >
          <span className="pomo-overlay-emoji">{emoji}</span>
          <span className="pomo-overlay-dot" />
          <span className="pomo-overlay-label">{text}</span>
        </button>
        {!standalone && (
          <button type="button" className="pomo-overlay-icon" title="Snap Corner (TL, TR, BL, BR)" aria-label="Snap Corner" onClick={() => setDrawer((open) => !open)}>
            ⊞
          </button>
        )}
        <button type="button" className="pomo-overlay-icon" title="Expand to Full View" aria-label="Expand to Full View" onClick={onExpand}>
          ⤢
        </button>
        <button type="button" className="pomo-overlay-icon" title="Close Floating Widget" aria-label="Close Floating Widget" onClick={onClose}>
          ✕
        </button>
      </div>
      {drawer && !standalone && (
        <div className="pomo-overlay-drawer">
          <span>Snap to Screen Corner:</span>
          <div className="pomo-overlay-corners">
            {SNAP_CORNERS.map((corner) => (
              <button type="button" key={corner.position} title={corner.label} onClick={() => onSnap?.(corner.position)}>
                {corner.arrow}
              </button>
            ))}
          </div>
          <label className="pomo-overlay-opacity">
            {`Opacity: ${Math.round(clampOpacity(opacity) * 100)}%`}
            <input
              type="range"
              min={0.3}
              max={1}
              step={0.05}
              value={clampOpacity(opacity)}
              onChange={(event) => timer.setOverlayOpacity(Number(event.target.value))}
            />
          </label>
        </div>
      )}
      <div className="pomo-overlay-time">{clockText(timer.timeLeft)}</div>
      <div className="pomo-overlay-rounds">
        {Array.from({ length: timer.totalRounds }, (_, index) => {
          const round = index + 1;
          const state = round < timer.currentRound ? 'done' : round === timer.currentRound ? 'active' : '';
          return <span key={round} className={`pomo-overlay-round ${state}`} title={`Round ${round} / ${timer.totalRounds}`} />;
        })}
      </div>
      <div className="pomo-overlay-progress">
        <div className="pomo-overlay-progress-fill" style={{ width: `${Math.min(100, Math.max(0, timer.progressPercent))}%` }} />
      </div>
      <div className="pomo-overlay-controls">
        <button type="button" title="Reset Round" aria-label="Reset Round" onClick={timer.resetRound}>
          ↺
        </button>
        <button type="button" className="pomo-overlay-start" onClick={timer.toggle}>
          {timer.isRunning ? 'Pause' : 'Start'}
        </button>
        <button type="button" title="Skip Phase" aria-label="Skip Phase" onClick={timer.skip}>
          ⏭
        </button>
      </div>
    </div>
  );
}
