import { useState } from 'react';
import { invoke } from '../../../bridge';
import { Button } from '../../../components/Button';
import { activityErrorText } from '../../../utils/activityErrors';
import { PAUSE_CHOICES, trackingState, type TrackingState } from './trackerFigures';
import type { ActivityRuntimeStatus, PauseMode } from './trackerTypes';
import type { Loaded } from './useTrackerData';

interface TrackerSwitchProps {
  status: Loaded<ActivityRuntimeStatus>;
  // The state the command set, as it answered.
  onChanged: (status: ActivityRuntimeStatus) => void;
  onError: (message: string) => void;
}

const STATE_TEXT: Record<TrackingState, string> = {
  running: 'Tracking is on',
  paused: 'Tracking is paused',
  off: 'Tracking is off',
  'needs-consent': 'Tracking needs your consent',
  'no-key': 'Tracking is on hold: the activity key could not be stored',
  stopped: 'Tracking stopped',
};

// Consent, the switch and the pauses of activity tracking.
export function TrackerSwitch({ status, onChanged, onError }: TrackerSwitchProps) {
  const [consent, setConsent] = useState(false);
  const [busy, setBusy] = useState(false);
  if (status.kind === 'loading') return <div className="activity-switch activity-muted">Reading the tracker's state…</div>;
  if (status.kind === 'error') return <div className="activity-switch activity-error">{status.message}</div>;

  const state = trackingState(status.value);
  const act = (command: string, args?: Record<string, unknown>) => {
    setBusy(true);
    invoke<ActivityRuntimeStatus>(command, args)
      .then(onChanged, (error) => onError(activityErrorText(error)))
      .finally(() => setBusy(false));
  };
  const pause = (mode: PauseMode) => act('pause_activity_runtime', { mode });
  const on = state === 'running' || state === 'paused' || state === 'stopped';

  return (
    <div className={`activity-switch activity-switch-${state}`} data-state={state}>
      <div className="activity-switch-status">
        <span className="activity-status-dot" aria-hidden="true" />
        <strong>{STATE_TEXT[state]}</strong>
        {state === 'stopped' && status.value.disabledReason && (
          <span className="activity-muted"> ({status.value.disabledReason})</span>
        )}
      </div>
      {!on && (
        <div className="activity-consent">
          <label className="activity-consent-label">
            <input type="checkbox" checked={consent} onChange={(event) => setConsent(event.target.checked)} />
            <span>
              I agree that Tavrelo records the application in front, the web site, how much I type and click, and a
              screenshot, in an encrypted database on this computer only.
            </span>
          </label>
          <Button size="sm" disabled={busy || !consent} onClick={() => act('enable_activity_runtime', { consentGranted: consent })}>
            Enable tracking
          </Button>
        </div>
      )}
      {on && (
        <div className="activity-switch-actions">
          {state === 'running'
            ? PAUSE_CHOICES.map((choice) => (
                <Button key={choice.mode} size="sm" variant="secondary" disabled={busy} onClick={() => pause(choice.mode)}>
                  {choice.label}
                </Button>
              ))
            : (
                <Button size="sm" disabled={busy} onClick={() => act('enable_activity_runtime', { consentGranted: true })}>
                  Resume tracking
                </Button>
              )}
          <Button size="sm" variant="danger" disabled={busy} onClick={() => act('disable_activity_runtime')}>
            Disable tracking
          </Button>
        </div>
      )}
    </div>
  );
}
