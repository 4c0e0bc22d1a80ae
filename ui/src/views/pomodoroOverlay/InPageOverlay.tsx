import { useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { openPomodoroMainView } from '../../services/pomodoro/overlayWindow';
import { POMODORO_OVERLAY_POSITION_KEY } from '../../services/pomodoro/pomodoroStorage';
import type { PomodoroTimer } from '../../services/pomodoro/usePomodoroTimer';
import { FloatingOverlay } from './FloatingOverlay';
import { clampToPage, cornerStyle, readStoredPoint, type OverlayPoint } from './overlayPlacement';

function storedPoint(): OverlayPoint | null {
  try {
    return readStoredPoint(window.localStorage.getItem(POMODORO_OVERLAY_POSITION_KEY));
  } catch {
    return null;
  }
}

// The overlay drawn inside the page, where there are no native windows (a plain browser).
export function InPageOverlay({ timer }: { timer: PomodoroTimer }) {
  const [point, setPoint] = useState<OverlayPoint | null>(storedPoint);
  const drag = useRef<{ dx: number; dy: number; last: OverlayPoint } | null>(null);

  const onDragStart = (event: ReactPointerEvent<HTMLDivElement>) => {
    const rect = event.currentTarget.getBoundingClientRect();
    drag.current = { dx: event.clientX - rect.left, dy: event.clientY - rect.top, last: { x: rect.left, y: rect.top } };
    const onMove = (move: PointerEvent) => {
      if (!drag.current) return;
      const next = clampToPage(
        { x: move.clientX - drag.current.dx, y: move.clientY - drag.current.dy },
        window.innerWidth,
        window.innerHeight,
      );
      drag.current.last = next;
      setPoint(next);
    };
    const onUp = () => {
      window.removeEventListener('pointermove', onMove);
      window.removeEventListener('pointerup', onUp);
      const last = drag.current?.last;
      drag.current = null;
      if (!last) return;
      try {
        window.localStorage.setItem(POMODORO_OVERLAY_POSITION_KEY, JSON.stringify(last));
      } catch {
        // The position still holds for this page.
      }
      timer.setOverlayPosition('custom');
    };
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onUp);
  };

  const style = point ? { top: point.y, left: point.x } : cornerStyle(timer.config.overlayPosition);
  return (
    <FloatingOverlay
      timer={timer}
      standalone={false}
      opacity={timer.config.overlayOpacity}
      style={{ position: 'fixed', zIndex: 40, ...style }}
      onClose={timer.toggleOverlay}
      onExpand={() => {
        timer.updateConfig({ isOverlayOpen: false });
        void openPomodoroMainView();
      }}
      onDragStart={onDragStart}
      onSnap={(position) => {
        try {
          window.localStorage.removeItem(POMODORO_OVERLAY_POSITION_KEY);
        } catch {
          // Nothing stored to forget.
        }
        setPoint(null);
        timer.setOverlayPosition(position);
      }}
    />
  );
}
