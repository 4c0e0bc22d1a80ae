import { useState } from 'react';
import type { PomodoroConfig } from '../../services/pomodoro/pomodoroStorage';
import { clamp, cycleSummary } from './cycleSummary';

interface FieldSpec {
  key: 'focus' | 'shortBreak' | 'longBreak' | 'rounds';
  label: string;
  min: number;
  max: number;
  step?: number;
  slider?: [number, number];
  choices: number[];
}

const FIELDS: FieldSpec[] = [
  { key: 'focus', label: 'Focus Duration', min: 1, max: 180, step: 5, slider: [1, 120], choices: [15, 25, 45, 50, 60, 90] },
  { key: 'shortBreak', label: 'Short Break', min: 1, max: 60, step: 1, slider: [1, 30], choices: [3, 5, 8, 10, 15] },
  { key: 'longBreak', label: 'Long Break', min: 1, max: 120, choices: [10, 15, 20, 30, 45] },
  { key: 'rounds', label: 'Rounds', min: 1, max: 12, choices: [2, 3, 4, 6, 8] },
];

type Values = Record<FieldSpec['key'], number>;

interface CustomTimeDialogProps {
  config: PomodoroConfig;
  onChangeSound: () => void;
  onApply: (change: Partial<PomodoroConfig>) => void;
  onClose: () => void;
}

export function CustomTimeDialog({ config, onChangeSound, onApply, onClose }: CustomTimeDialogProps) {
  const [values, setValues] = useState<Values>({
    focus: config.workDuration,
    shortBreak: config.shortBreakDuration,
    longBreak: config.longBreakDuration,
    rounds: config.roundsPerCycle,
  });
  const set = (field: FieldSpec, value: number) => {
    onChangeSound();
    setValues((current) => ({ ...current, [field.key]: clamp(value, field.min, field.max) }));
  };
  const summary = cycleSummary(values);
  const apply = (chosen: Values) => {
    onApply({
      workDuration: chosen.focus,
      shortBreakDuration: chosen.shortBreak,
      longBreakDuration: chosen.longBreak,
      roundsPerCycle: chosen.rounds,
    });
    onClose();
  };

  return (
    <div className="pomodoro-modal-backdrop" onClick={onClose}>
      <div className="pomodoro-modal" role="dialog" aria-label="Custom Timer Session" onClick={(event) => event.stopPropagation()}>
        <h3>Custom Timer Session</h3>
        {FIELDS.map((field) => (
          <div key={field.key} className="pomo-field" data-field={field.key}>
            <div className="pomo-field-head">
              <span>{field.label}</span>
              <span className="pomo-field-controls">
                {field.step && (
                  <button type="button" aria-label={`Less ${field.label}`} onClick={() => set(field, values[field.key] - field.step!)}>
                    −
                  </button>
                )}
                <input
                  type="number"
                  aria-label={field.label}
                  min={field.min}
                  max={field.max}
                  value={values[field.key]}
                  onChange={(event) => set(field, Number(event.target.value) || field.min)}
                />
                {field.step && (
                  <button type="button" aria-label={`More ${field.label}`} onClick={() => set(field, values[field.key] + field.step!)}>
                    +
                  </button>
                )}
              </span>
            </div>
            {field.slider && (
              <input
                type="range"
                aria-label={`${field.label} slider`}
                min={field.slider[0]}
                max={field.slider[1]}
                value={Math.min(values[field.key], field.slider[1])}
                onChange={(event) => set(field, Number(event.target.value))}
              />
            )}
            <div className="pomo-quick-choices">
              {field.choices.map((choice) => (
                <button
                  type="button"
                  key={choice}
                  aria-pressed={values[field.key] === choice}
                  onClick={() => set(field, choice)}
                >
                  {choice}
                </button>
              ))}
            </div>
          </div>
        ))}
        <div className="pomo-cycle-summary">
          <span>Estimated Total Cycle</span>
          <strong className="pomo-cycle-total">{summary.total}</strong>
          <span className="pomo-cycle-line">
            {summary.focusLine} • {summary.breakLine}
          </span>
        </div>
        <div className="pomodoro-modal-buttons">
          <button type="button" onClick={() => apply({ focus: 25, shortBreak: 5, longBreak: 15, rounds: 4 })}>
            25 / 5 Default
          </button>
          <button type="button" onClick={onClose}>
            Cancel
          </button>
          <button type="button" className="primary" onClick={() => apply(values)}>
            Apply Custom Time
          </button>
        </div>
      </div>
    </div>
  );
}
