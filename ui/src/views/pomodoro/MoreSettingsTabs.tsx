import type { MusicSettings, OverlayPosition, PomodoroConfig } from '../../services/pomodoro/pomodoroStorage';
import { SNAP_CORNERS, clampOpacity } from '../pomodoroOverlay/FloatingOverlay';

const percent = (value: number) => `(${Math.round(value * 100)}%)`;

type MusicSwitch = 'enabled' | 'playDuringWork' | 'playDuringBreak' | 'autoPauseOnTimerPause' | 'fadeOutOnPhaseChange';
const MUSIC_SWITCHES: [MusicSwitch, string][] = [
  ['enabled', 'Enable Background Music'],
  ['playDuringWork', 'Play during Focus sessions'],
  ['playDuringBreak', 'Play during Break sessions'],
  ['autoPauseOnTimerPause', 'Auto-pause when timer is paused'],
  ['fadeOutOnPhaseChange', 'Fade audio on phase transitions'],
];

interface TabProps {
  config: PomodoroConfig;
  onChange: (change: Partial<PomodoroConfig>) => void;
}

export function MusicSettingsTab({ config, onChange }: TabProps) {
  const music = config.music;
  const set = (change: Partial<MusicSettings>) => onChange({ music: { ...music, ...change } });
  return (
    <div className="pomo-settings-panel">
      {MUSIC_SWITCHES.map(([key, label]) => (
        <label className="pomo-switch" key={key}>
          <input type="checkbox" role="switch" checked={music[key]} onChange={(event) => set({ [key]: event.target.checked })} />
          <span>{label}</span>
        </label>
      ))}
      <div className="pomo-slider-row">
        <span>Music Master Volume {percent(music.masterVolume)}</span>
        <input
          type="range"
          aria-label="Music Master Volume"
          min={0.05}
          max={1}
          step={0.05}
          value={music.masterVolume}
          onChange={(event) => set({ masterVolume: Number(event.target.value) })}
        />
      </div>
    </div>
  );
}

export function OverlaySettingsTab({ config, onChange }: TabProps) {
  const opacity = clampOpacity(config.overlayOpacity);
  return (
    <div className="pomo-settings-panel">
      <label className="pomo-number">
        <span>Default Corner Snap Position</span>
        <select
          value={config.overlayPosition}
          onChange={(event) => onChange({ overlayPosition: event.target.value as OverlayPosition })}
        >
          {SNAP_CORNERS.map((corner) => (
            <option key={corner.position} value={corner.position}>
              {`${corner.arrow} ${corner.label}`}
            </option>
          ))}
          {config.overlayPosition === 'custom' && <option value="custom">Custom</option>}
        </select>
      </label>
      <div className="pomo-slider-row">
        <span>Overlay Opacity {percent(opacity)}</span>
        <input
          type="range"
          aria-label="Overlay Opacity"
          min={0.3}
          max={1}
          step={0.05}
          value={opacity}
          onChange={(event) => onChange({ overlayOpacity: Number(event.target.value) })}
        />
      </div>
      <p className="pomo-hint">
        <strong>Overlay Pro Tip:</strong> Press M on the pomodoro page to float the timer above other windows; drag it
        anywhere and use Expand to come back here.
      </p>
    </div>
  );
}
