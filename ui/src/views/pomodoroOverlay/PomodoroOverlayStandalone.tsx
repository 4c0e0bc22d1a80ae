import { useEffect } from 'react';
import { emit, getCurrentWindow } from '../../bridge';
import { OVERLAY_READY_EVENT, openPomodoroMainView, startOverlayDrag } from '../../services/pomodoro/overlayWindow';
import { lookUpTheme, themeStyleVariables } from '../../services/pomodoro/pomodoroThemes';
import { usePomodoroTimer } from '../../services/pomodoro/usePomodoroTimer';
import { FloatingOverlay } from './FloatingOverlay';
import '../../styles/pomodoro.css';
import '../../styles/pomodoroOverlay.css';

// The overlay window's page: a timer engine of its own, kept in step with the others.
export default function PomodoroOverlayStandalone() {
  const timer = usePomodoroTimer();
  const { config } = timer;
  useEffect(() => {
    document.documentElement.classList.add('pomo-transparent-window');
    void emit(OVERLAY_READY_EVENT).catch(() => undefined);
  }, []);

  const closeWindow = () => {
    timer.updateConfig({ isOverlayOpen: false });
    getCurrentWindow()
      .close()
      .catch((error: unknown) => console.error('Failed to close the Pomodoro overlay window:', error));
  };
  const theme = lookUpTheme(config.themeId, config.customTheme);
  return (
    <div
      className="pomo-overlay-window"
      style={themeStyleVariables(theme)}
      data-page="pomodoro-overlay"
      data-view="PomodoroOverlayStandalone"
    >
      <FloatingOverlay
        timer={timer}
        standalone
        opacity={config.overlayOpacity ?? 0.95}
        onClose={closeWindow}
        onExpand={() => {
          timer.updateConfig({ isOverlayOpen: false });
          void openPomodoroMainView().finally(closeWindow);
        }}
        onDragStart={() => void startOverlayDrag()}
      />
    </div>
  );
}
