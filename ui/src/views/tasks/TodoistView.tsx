import { useState } from 'react';
import { invoke } from '../../bridge';
import { useToast } from '../../services/toast';
import type { SyncProgress, TodoistSyncStatus } from './taskTypes';
import { copyText } from '../../services/clipboard';

interface TodoistViewProps {
  status: TodoistSyncStatus | null;
  progress: SyncProgress | null;
  onStatusChanged: () => void;
  onStatusShown: (status: TodoistSyncStatus) => void;
}

function statusLine(status: TodoistSyncStatus | null): { label: string; tone: string } {
  if (status?.isConnected) return { label: 'Connected', tone: 'connected' };
  if (status?.hasToken) return { label: 'Disconnected', tone: 'disconnected' };
  return { label: 'Not configured', tone: 'none' };
}

export function TodoistView({ status, progress, onStatusChanged, onStatusShown }: TodoistViewProps) {
  const { showToast } = useToast();
  const [token, setToken] = useState('');
  const [tokenShown, setTokenShown] = useState(false);
  const [testing, setTesting] = useState(false);
  const hasToken = status?.hasToken ?? false;
  const line = statusLine(status);

  const saveToken = async (text: string, done: string | null) => {
    try {
      await invoke('todoist_save_token', { token: text });
      if (done) showToast(done, 'success');
      setToken('');
      onStatusChanged();
    } catch (error) {
      showToast(error, 'error');
    }
  };
  const testConnection = async () => {
    setTesting(true);
    try {
      const result = await invoke<TodoistSyncStatus>('todoist_test_connection');
      onStatusShown(result);
      if (result.isConnected) showToast('Connected to Todoist successfully!', 'success');
      else showToast(result.error || 'Connection failed', 'error');
    } catch (error) {
      showToast(error, 'error');
    } finally {
      setTesting(false);
    }
  };
  // Shown at once; put back when the program refuses it.
  const setSwitch = async (key: 'autoSyncOnComplete' | 'autoPushNew', on: boolean) => {
    if (!status) return;
    const previous = status;
    const next = { ...status, [key]: on };
    onStatusShown(next);
    try {
      await invoke('todoist_set_sync_prefs', { autoSyncOnComplete: next.autoSyncOnComplete, autoPushNew: next.autoPushNew });
    } catch (error) {
      onStatusShown(previous);
      showToast(error, 'error');
    }
  };
  const syncNow = async () => {
    try {
      await invoke('todoist_force_sync');
    } catch (error) {
      showToast(error, 'error');
    }
  };
  const copyToken = async () => {
    try {
      await copyText(token);
      showToast('Token copied to clipboard', 'success');
    } catch (error) {
      showToast(error, 'error');
    }
  };

  return (
    <section className="tasks-todoist-view">
      <h2 className="tasks-heading">Todoist Synchronization</h2>
      <p className="tasks-todoist-intro">
        Import your Todoist tasks into Tavrelo and keep completions and new tasks in step with your Todoist account.
      </p>
      <div className={`tasks-todoist-status ${line.tone}`}>
        <span className="tasks-todoist-state">{line.label}</span>
        {status?.error && <span className="tasks-todoist-error">{status.error}</span>}
        {status?.lastSyncedAt && (
          <span className="tasks-todoist-last">Last synced: {new Date(status.lastSyncedAt).toLocaleString()}</span>
        )}
        {hasToken && (
          <button type="button" disabled={testing} onClick={() => void testConnection()}>
            {testing ? 'Testing…' : 'Test Connection'}
          </button>
        )}
      </div>
      <label className="tasks-drawer-field">
        <span>Todoist API Token</span>
        <div className="tasks-token-row">
          <input
            type={tokenShown ? 'text' : 'password'}
            aria-label="Todoist API Token"
            autoComplete="off"
            placeholder={hasToken ? 'Token saved — enter new token to replace…' : 'Paste your Todoist API token here…'}
            value={token}
            onChange={(event) => setToken(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === 'Enter') void saveToken(token, 'Token saved successfully');
            }}
          />
          <button type="button" aria-label={tokenShown ? 'Hide token' : 'Show token'} onClick={() => setTokenShown((shown) => !shown)}>
            {tokenShown ? '🙈' : '👁️'}
          </button>
          <button type="button" aria-label="Copy token" onClick={() => void copyToken()}>
            📋
          </button>
        </div>
      </label>
      <div className="tasks-form-buttons">
        <button type="button" className="primary" onClick={() => void saveToken(token, 'Token saved successfully')}>
          Save Token
        </button>
        {hasToken && !status?.isConnected && (
          <button type="button" onClick={() => void saveToken('', null)}>
            Disconnect
          </button>
        )}
      </div>
      {hasToken && status && (
        <>
          <h3>Sync Behaviour</h3>
          <label className="tasks-switch">
            <input
              type="checkbox"
              role="switch"
              checked={status.autoSyncOnComplete}
              onChange={(event) => void setSwitch('autoSyncOnComplete', event.target.checked)}
            />
            <span>
              <strong>Sync on complete</strong> Completing a linked task here closes it in Todoist too.
            </span>
          </label>
          <label className="tasks-switch">
            <input
              type="checkbox"
              role="switch"
              checked={status.autoPushNew}
              onChange={(event) => void setSwitch('autoPushNew', event.target.checked)}
            />
            <span>
              <strong>Push new tasks</strong> Tasks created here are added to Todoist as well.
            </span>
          </label>
          <h3>Import from Todoist</h3>
          <button type="button" className="primary" disabled={progress !== null} onClick={() => void syncNow()}>
            {progress ? 'Importing…' : 'Sync Now'}
          </button>
          {progress && (
            <div className="tasks-sync-progress">
              <div className="tasks-progress-track">
                <div className="tasks-progress-fill" style={{ width: `${progress.percentage}%` }} />
              </div>
              <span>
                Fetching tasks: {progress.current} / {progress.total} ({Math.round(progress.percentage)}%)
              </span>
            </div>
          )}
        </>
      )}
      <p className="tasks-todoist-hint">
        <strong>Where to find your API token:</strong> in Todoist, open Settings → Integrations → Developer and copy
        the API token.
      </p>
    </section>
  );
}
