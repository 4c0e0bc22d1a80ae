import { playSound } from '../../../services/sound';

// A two-state button: primary when on, secondary when off. The click plays the row's sound
// before the row's action runs.
export function SwitchButton({
  on,
  onText,
  offText,
  sound,
  onToggle,
  disabled,
  testId,
}: {
  on: boolean;
  onText: string;
  offText: string;
  sound: string;
  onToggle: () => void;
  disabled?: boolean;
  testId?: string;
}) {
  return (
    <button
      type="button"
      className={on ? 'btn btn-primary settings-switch' : 'btn btn-secondary settings-switch'}
      aria-pressed={on}
      disabled={disabled}
      data-testid={testId}
      onClick={() => {
        playSound(sound);
        onToggle();
      }}
    >
      {on ? onText : offText}
    </button>
  );
}
