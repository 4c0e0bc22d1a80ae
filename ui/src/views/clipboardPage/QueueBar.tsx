import { queueLabel } from '../clipboardMenu/labels';
import { queueLeftText } from './pageTexts';

interface Props {
  picked: number;
  left: number;
  onClearPicked: () => void;
  onStart: () => void;
  onPasteNext: () => void;
  onCancel: () => void;
}

// The queue being picked, or the one the program is pasting from.
export function QueueBar({ picked, left, onClearPicked, onStart, onPasteNext, onCancel }: Props) {
  if (picked > 0) {
    return (
      <div className="clipboard-queue-bar" role="region" aria-label="Paste queue">
        <span>{queueLabel(picked)}</span>
        <button type="button" className="btn btn-secondary btn-sm" onClick={onClearPicked}>
          Clear
        </button>
        <button type="button" className="btn btn-primary btn-sm" onClick={onStart}>
          Start Queue
        </button>
      </div>
    );
  }
  if (left > 0) {
    return (
      <div className="clipboard-queue-bar" role="region" aria-label="Paste queue">
        <span>{queueLeftText(left)}</span>
        <button type="button" className="btn btn-secondary btn-sm" onClick={onCancel}>
          Cancel
        </button>
        <button type="button" className="btn btn-primary btn-sm" onClick={onPasteNext}>
          Paste Next
        </button>
      </div>
    );
  }
  return null;
}
