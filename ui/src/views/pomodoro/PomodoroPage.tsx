import { useCallback, useEffect, useRef, useState } from 'react';
import { playButtonSound } from '../../services/pomodoro/pomodoroSounds';
import type { ActiveFocusTask } from '../../services/pomodoro/pomodoroStorage';
import { usePomodoroTimer } from '../../services/pomodoro/usePomodoroTimer';
import { CustomTimeDialog } from './CustomTimeDialog';
import { FocusTaskPicker } from './FocusTaskPicker';
import { handlePomodoroKey } from './pomodoroKeys';
import { PomodoroDial } from './PomodoroDial';
import { PomodoroSettingsDialog } from './PomodoroSettingsDialog';
import { ThemeGallery } from './ThemeGallery';
import { MusicBar } from './music/MusicBar';
import { useBackgroundMusic } from './music/useBackgroundMusic';
import { useThemeCounterpart } from './useThemeCounterpart';
import { inDesktopApp } from '../../services/pomodoro/overlayWindow';
import { lookUpTheme, themeStyleVariables } from '../../services/pomodoro/pomodoroThemes';
import { InPageOverlay } from '../pomodoroOverlay/InPageOverlay';
import '../../styles/pomodoro.css';
import '../../styles/pomodoroOverlay.css';

const PRESETS: { label: string; work: number; shortBreak: number; longBreak: number }[] = [
  { label: '25 / 5', work: 25, shortBreak: 5, longBreak: 15 },
  { label: '50 / 10', work: 50, shortBreak: 10, longBreak: 20 },
  { label: '15 / 3', work: 15, shortBreak: 3, longBreak: 10 },
  { label: '90 / 20', work: 90, shortBreak: 20, longBreak: 30 },
];

export default function PomodoroPage() {
  const timer = usePomodoroTimer();
  const { config } = timer;
  const [linked, setLinked] = useState<ActiveFocusTask | null>(null);
  const [dialog, setDialog] = useState<'custom' | 'settings' | 'themes' | null>(null);
  const timerRef = useRef(timer);
  timerRef.current = timer;

  const buttonSound = (scale: number) => {
    if (config.soundEnabled && config.buttonSoundEnabled) playButtonSound(config.volume * scale);
  };
  const onLinkedChange = useCallback((task: ActiveFocusTask | null) => setLinked(task), []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const current = timerRef.current;
      const handled = handlePomodoroKey(event, {
        toggle: current.toggle,
        skip: current.skip,
        resetRound: current.resetRound,
        volume: current.adjustVolume,
        toggleOverlay: current.toggleOverlay,
        toggleGallery: () => setDialog((open) => (open === 'themes' ? null : 'themes')),
        closeDialogs: () => setDialog(null),
      });
      if (handled) event.preventDefault();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);

  const music = useBackgroundMusic(timer);
  const theme = lookUpTheme(config.themeId, config.customTheme);
  useThemeCounterpart(timer.setTheme);

  const activePreset = PRESETS.find((preset) => preset.work === config.workDuration && preset.shortBreak === config.shortBreakDuration);
  return (
    <div className="pomodoro-page" data-page="pomodoro" data-pomo-theme={theme.id} style={themeStyleVariables(theme)}>
      <FocusTaskPicker boost={timer.phase === 'work' && timer.isRunning} onLinkedChange={onLinkedChange} />
      <div className="pomodoro-presets" role="group" aria-label="Presets">
        {PRESETS.map((preset) => (
          <button
            type="button"
            key={preset.label}
            className="pomodoro-preset"
            aria-pressed={preset === activePreset}
            onClick={() => {
              buttonSound(0.4);
              timer.setPreset(preset.work, preset.shortBreak, preset.longBreak);
            }}
          >
            {preset.label}
          </button>
        ))}
        <button
          type="button"
          className="pomodoro-preset"
          aria-pressed={!activePreset}
          onClick={() => setDialog('custom')}
        >
          {activePreset ? 'Custom' : `${config.workDuration} / ${config.shortBreakDuration}`}
        </button>
      </div>
      <PomodoroDial timer={timer} taskTitle={timer.phase === 'work' ? (linked?.taskTitle ?? null) : null} onCustomize={() => setDialog('custom')} onToggleOverlay={timer.toggleOverlay} />
      <div className="pomodoro-round-dots">
        {Array.from({ length: timer.totalRounds }, (_, index) => {
          const round = index + 1;
          const state = round < timer.currentRound ? 'done' : round === timer.currentRound ? 'active' : '';
          return <span key={round} className={`pomo-dot ${state}`} title={`Round ${round} of ${timer.totalRounds}`} />;
        })}
      </div>
      <div className="pomodoro-controls">
        <button type="button" className="pomo-control" title="Reset Entire Cycle" aria-label="Reset Entire Cycle" onClick={timer.resetCycle}>
          ⏮
        </button>
        <button type="button" className="pomo-control" title="Reset Round (Alt+R)" aria-label="Reset Round" onClick={timer.resetRound}>
          ↺
        </button>
        <button
          type="button"
          className="pomo-control pomo-start"
          title={`${timer.isRunning ? 'Pause' : 'Start'} (Space)`}
          onClick={timer.toggle}
        >
          {timer.isRunning ? 'Pause' : 'Start'}
        </button>
        <button type="button" className="pomo-control" title="Skip Phase (Alt+S)" aria-label="Skip Phase" onClick={timer.skip}>
          ⏭
        </button>
        <button type="button" className="pomo-control" title="Pomodoro Theme Gallery (T)" aria-label="Pomodoro Theme Gallery" onClick={() => setDialog('themes')}>
          🎨
        </button>
        <button type="button" className="pomo-control" title="Toggle Floating Overlay (M)" aria-label="Toggle Floating Overlay" onClick={timer.toggleOverlay}>
          🪟
        </button>
        <button type="button" className="pomo-control" title="Pomodoro Settings" aria-label="Pomodoro Settings" onClick={() => setDialog('settings')}>
          ⚙️
        </button>
      </div>
      <MusicBar music={music} />
      {dialog === 'custom' && (
        <CustomTimeDialog
          config={config}
          onChangeSound={() => buttonSound(0.35)}
          onApply={timer.updateConfig}
          onClose={() => setDialog(null)}
        />
      )}
      {dialog === 'settings' && (
        <PomodoroSettingsDialog config={config} onChange={timer.updateConfig} onClose={() => setDialog(null)} />
      )}
      {dialog === 'themes' && (
        <ThemeGallery
          activeId={theme.id}
          active={theme}
          custom={config.customTheme}
          onChoose={timer.setTheme}
          onClose={() => setDialog(null)}
        />
      )}
      {config.isOverlayOpen && !inDesktopApp() && <InPageOverlay timer={timer} />}
    </div>
  );
}
