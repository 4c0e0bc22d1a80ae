import type { CSSProperties } from 'react';
import type { OverlayPosition } from '../../services/pomodoro/pomodoroStorage';

// Where the in-page overlay sits: its dragged position, else 20 px from the chosen corner.

export interface OverlayPoint {
  x: number;
  y: number;
}

const CORNER_GAP = 20;
const PANEL_WIDTH = 260;
const PANEL_HEIGHT = 100;
const EDGE = 10;

export function cornerStyle(position: OverlayPosition): CSSProperties {
  switch (position) {
    case 'top-left':
      return { top: CORNER_GAP, left: CORNER_GAP };
    case 'top-center':
      return { top: CORNER_GAP, left: '50%', transform: 'translateX(-50%)' };
    case 'top-right':
      return { top: CORNER_GAP, right: CORNER_GAP };
    case 'bottom-left':
      return { bottom: CORNER_GAP, left: CORNER_GAP };
    default:
      return { bottom: CORNER_GAP, right: CORNER_GAP };
  }
}

// A dragged point kept within 10..(width − 260) × 10..(height − 100).
export function clampToPage(point: OverlayPoint, width: number, height: number): OverlayPoint {
  const clamp = (value: number, high: number) => Math.max(EDGE, Math.min(value, Math.max(EDGE, high)));
  return { x: clamp(point.x, width - PANEL_WIDTH), y: clamp(point.y, height - PANEL_HEIGHT) };
}

export function readStoredPoint(text: string | null): OverlayPoint | null {
  if (!text) return null;
  try {
    const parsed: unknown = JSON.parse(text);
    if (parsed === null || typeof parsed !== 'object') return null;
    const { x, y } = parsed as Record<string, unknown>;
    return typeof x === 'number' && typeof y === 'number' && Number.isFinite(x) && Number.isFinite(y) ? { x, y } : null;
  } catch {
    return null;
  }
}
