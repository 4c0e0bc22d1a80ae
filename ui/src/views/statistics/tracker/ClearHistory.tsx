import { useState } from 'react';
import { Button } from '../../../components/Button';

// Wiping the recorded activity takes a second, explicit step.
export function ClearHistory({ onClear }: { onClear: () => void }) {
  const [asking, setAsking] = useState(false);
  return (
    <div className="activity-card activity-danger-zone">
      <div>
        <h3 className="activity-card-title">Clear all history</h3>
        <p className="activity-muted">
          Deletes every recorded event, session, journal and screenshot. Pins, rules and hidden contexts stay.
        </p>
      </div>
      {asking ? (
        <div className="activity-confirm" role="alertdialog" aria-label="Confirm clearing all history">
          <span>Clear all activity history? This cannot be undone.</span>
          <Button
            size="sm"
            variant="danger"
            onClick={() => {
              setAsking(false);
              onClear();
            }}
          >
            Yes, clear everything
          </Button>
          <Button size="sm" variant="secondary" onClick={() => setAsking(false)}>
            Cancel
          </Button>
        </div>
      ) : (
        <Button size="sm" variant="danger" onClick={() => setAsking(true)}>
          Clear all history…
        </Button>
      )}
    </div>
  );
}
