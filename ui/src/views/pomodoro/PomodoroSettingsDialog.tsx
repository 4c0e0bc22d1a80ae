import { useState } from 'react';
import { playPhaseChime, playTickSound } from '../../services/pomodoro/pomodoroSounds';
import type { PomodoroConfig } from '../../services/pomodoro/pomodoroStorage';
import { MusicSettingsTab, OverlaySettingsTab } from './MoreSettingsTabs';
import { HOTKEY_ROWS } from './pomodoroKeys';

type Tab = 'timer' | 'sound' | 'music' | 'overlay' | 'hotkeys';
const TABS: [Tab, string][] = [
  ['timer', 'Timer'],
  ['sound', 'Sound'],
  ['music', 'Music'],
  ['overlay', 'Overlay'],
  ['hotkeys', 'Hotkeys'],
];

interface PomodoroSettingsDialogProps {
  config: PomodoroConfig;
  onChange: (change: Partial<PomodoroConfig>) => void;
  onClose: () => void;
}

type NumberKey = 'workDuration' | 'shortBreakDuration' | 'longBreakDuration' | 'roundsPerCycle';
type SwitchKey =
  | 'shortBreaksEnabled'
  | 'longBreaksEnabled'
  | 'autoStartBreaks'
  | 'autoStartWork'
  | 'notificationsEnabled'
  | 'soundEnabled'
  | 'buttonSoundEnabled'
  | 'tickSoundsWork'
  | 'tickSoundsBreak';

const NUMBERS: [NumberKey, string, number][] = [
  ['workDuration', 'Focus Duration (min)', 25],
  ['shortBreakDuration', 'Short Break (min)', 5],
  ['longBreakDuration', 'Long Break (min)', 15],
  ['roundsPerCycle', 'Rounds per Cycle', 4],
];
const TIMER_SWITCHES: [SwitchKey, string][] = [
  ['shortBreaksEnabled', 'Enable Short Breaks'],
  ['longBreaksEnabled', 'Enable Long Breaks'],
  ['autoStartBreaks', 'Auto-start Breaks'],
  ['autoStartWork', 'Auto-start Focus'],
  ['notificationsEnabled', 'Desktop System Notifications'],
];

const percent = (value: number) => `(${Math.round(value * 100)}%)`;

export function PomodoroSettingsDialog({ config, onChange, onClose }: PomodoroSettingsDialogProps) {
  const [tab, setTab] = useState<Tab>('timer');
  const toggle = (key: SwitchKey, label: string) => (
    <label className="pomo-switch" key={key}>
      <input type="checkbox" role="switch" checked={config[key]} onChange={(event) => onChange({ [key]: event.target.checked })} />
      <span>{label}</span>
    </label>
  );
  const slider = (label: string, value: number, key: 'volume' | 'tickVolume', test: () => void) => (
    <div className="pomo-slider-row">
      <span>
        {label} {percent(value)}
      </span>
      <input
        type="range"
        aria-label={label}
        min={0.05}
        max={1}
        step={0.05}
        value={value}
        onChange={(event) => onChange({ [key]: Number(event.target.value) })}
      />
      <button type="button" onClick={test}>
        ▶ Test
      </button>
    </div>
  );
  const tickVolume = config.tickVolume ?? 0.3;

  return (
    <div className="pomodoro-modal-backdrop" onClick={onClose}>
      <div className="pomodoro-modal" role="dialog" aria-label="Pomodoro Settings" onClick={(event) => event.stopPropagation()}>
        <h3>⚙️ Pomodoro Settings</h3>
        <div className="pomo-tabs" role="tablist">
          {TABS.map(([id, label]) => (
            <button type="button" role="tab" key={id} aria-selected={tab === id} onClick={() => setTab(id)}>
              {label}
            </button>
          ))}
        </div>
        {tab === 'timer' && (
          <div className="pomo-settings-panel">
            {NUMBERS.map(([key, label, fallback]) => (
              <label className="pomo-number" key={key}>
                <span>{label}</span>
                <input
                  type="number"
                  min={1}
                  value={config[key]}
                  onChange={(event) => {
                    const value = Math.round(Number(event.target.value));
                    onChange({ [key]: Number.isFinite(value) && event.target.value !== '' ? Math.max(1, value) : fallback });
                  }}
                />
              </label>
            ))}
            {TIMER_SWITCHES.map(([key, label]) => toggle(key, label))}
          </div>
        )}
        {tab === 'sound' && (
          <div className="pomo-settings-panel">
            {toggle('soundEnabled', 'Sound Chimes')}
            {config.soundEnabled && (
              <>
                {toggle('buttonSoundEnabled', 'Button Feedback Sound')}
                {slider('Alarm Volume', config.volume, 'volume', () => playPhaseChime('work', config.volume))}
                {toggle('tickSoundsWork', 'Ticking Sound (Focus Session)')}
                {toggle('tickSoundsBreak', 'Ticking Sound (Break Session)')}
                {(config.tickSoundsWork || config.tickSoundsBreak) &&
                  slider('Ticking Volume', tickVolume, 'tickVolume', () => playTickSound(tickVolume))}
              </>
            )}
          </div>
        )}
        {tab === 'music' && <MusicSettingsTab config={config} onChange={onChange} />}
        {tab === 'overlay' && <OverlaySettingsTab config={config} onChange={onChange} />}
        {tab === 'hotkeys' && (
          <table className="pomo-hotkeys">
            <tbody>
              {HOTKEY_ROWS.map(([key, action]) => (
                <tr key={key}>
                  <td>
                    <kbd>{key}</kbd>
                  </td>
                  <td>{action}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </div>
    </div>
  );
}
