import { useState, type KeyboardEvent } from 'react';
import { recorderOutcome, shortcutText } from './shortcutKeys';
import './ShortcutRecorder.css';

// A read-only field that records a key combination while it has focus. The owner decides when
// the new value is stored.
export function ShortcutRecorder({
  value,
  placeholder,
  recordingPrompt,
  cancelHint,
  onChange,
  ariaLabel,
  testId,
}: {
  value: string;
  placeholder: string;
  recordingPrompt: string;
  cancelHint: string;
  onChange: (value: string) => void;
  ariaLabel?: string;
  testId?: string;
}) {
  const [recording, setRecording] = useState(false);

  // Every key is taken while the field has focus, so Tab, Enter or a page shortcut can be
  // recorded instead of acting.
  const handleKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    event.preventDefault();
    event.stopPropagation();
    const outcome = recorderOutcome(event);
    switch (outcome.kind) {
      case 'ignore':
        return;
      case 'cancel':
        setRecording(false);
        return;
      case 'clear':
        onChange('');
        setRecording(false);
        return;
      case 'record':
        onChange(outcome.shortcut);
        setRecording(false);
    }
  };

  return (
    <div className={recording ? 'shortcut-recorder recording' : 'shortcut-recorder'}>
      <input
        type="text"
        readOnly
        className="input shortcut-recorder-field"
        value={recording ? recordingPrompt : shortcutText(value)}
        placeholder={shortcutText(placeholder)}
        aria-label={ariaLabel}
        data-testid={testId}
        onFocus={() => setRecording(true)}
        onBlur={() => setRecording(false)}
        onKeyDown={handleKeyDown}
      />
      {recording && <span className="shortcut-recorder-hint">{cancelHint}</span>}
    </div>
  );
}
