import { useEffect, useRef, type PointerEvent } from 'react';
import { getCurrentWindow, listen } from '../../bridge';
import {
  prefetchCompanionPrompts,
  prefetchCompanionSessions,
  preloadCompanionAudio,
} from '../../services/companionPreload';
import { COMPANION_ENABLED_EVENT, moveFloatingIcon, showCompanionChat, showFloatingSidebar } from '../../services/companionWindows';
import { preloadOverlay, scheduleIdleTask } from '../../services/preload';
import { playSound } from '../../services/sound';
import './floating.css';

const IDLE_PRELOAD_MS = 800;

const preloadSidebar = () => {
  void preloadOverlay('floating-sidebar');
  void prefetchCompanionPrompts();
  preloadCompanionAudio();
};
const preloadChat = () => {
  void preloadOverlay('ai-chatbot');
  void prefetchCompanionSessions();
};

// The pill at the right edge of the screen: opens the sidebar, or the chat with the history
// button, and slides up and down when dragged.
export default function FloatingIcon() {
  const drag = useRef<{ grabY: number; moved: boolean; frame: number } | null>(null);

  useEffect(() => {
    const stopIdle = scheduleIdleTask(() => {
      void preloadOverlay('floating-sidebar');
      void preloadOverlay('ai-chatbot');
      preloadCompanionAudio();
    }, IDLE_PRELOAD_MS);
    const subscription = listen<unknown>(COMPANION_ENABLED_EVENT, ({ payload }) => {
      if (payload === false) void getCurrentWindow().close().catch(() => undefined);
    });
    return () => {
      stopIdle();
      void subscription.then((stop) => stop(), () => undefined);
    };
  }, []);

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if ((event.target as HTMLElement).closest('button')) return;
    drag.current = { grabY: event.clientY, moved: false, frame: 0 };
    event.currentTarget.setPointerCapture?.(event.pointerId);
  };

  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    const state = drag.current;
    if (!state || Math.abs(event.clientY - state.grabY) < 3) return;
    state.moved = true;
    const top = event.screenY - state.grabY;
    cancelAnimationFrame(state.frame);
    state.frame = requestAnimationFrame(() => void moveFloatingIcon(top));
  };

  const onPointerUp = () => {
    const state = drag.current;
    drag.current = null;
    if (state && !state.moved) void showFloatingSidebar();
  };

  return (
    <div className="floating-icon-root" data-view="FloatingIcon">
      <div
        className="floating-icon-pill"
        role="button"
        tabIndex={0}
        aria-label="Open AI Vision"
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerUp}
        onMouseEnter={preloadSidebar}
        onKeyDown={(event) => {
          if (event.key === 'Enter' || event.key === ' ') void showFloatingSidebar();
        }}
      >
        <button type="button" className="floating-icon-logo" aria-label="Open AI Companion sidebar" onClick={() => void showFloatingSidebar()}>
          ⚡
        </button>
        <span className="floating-icon-text">Open AI Vision</span>
        <button
          type="button"
          className="floating-icon-history"
          title="Open recent chat"
          aria-label="Open recent chat"
          onMouseEnter={preloadChat}
          onClick={() => {
            playSound('click_001.ogg');
            void showCompanionChat();
          }}
        >
          🕘
        </button>
      </div>
    </div>
  );
}
