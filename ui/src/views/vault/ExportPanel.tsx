import { useState } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import { saveTextAsDownload } from '../../utils/download';

type ExportFormat = 'csv' | 'json';
const MIME: Record<ExportFormat, string> = {
  csv: 'text/csv;charset=utf-8;',
  json: 'application/json;charset=utf-8;',
};

export function ExportPanel({ hasPin }: { hasPin: boolean }) {
  const [format, setFormat] = useState<ExportFormat>('csv');
  const [pin, setPin] = useState('');
  const [status, setStatus] = useState('');

  const runExport = async () => {
    try {
      // The PIN goes as typed, like every other PIN entry.
      const text = await invoke<string>('vault_export', { format, pin: pin.trim() === '' ? null : pin });
      saveTextAsDownload(text, `tavrelo-vault-export.${format}`, MIME[format]);
      playSound('confirmation_001.ogg');
      setStatus('✅ Vault exported successfully');
      setPin('');
    } catch (error) {
      playSound('error_001.ogg');
      setStatus(`❌ ${String(error)}`);
    }
  };

  return (
    <div className="mfa-panel mfa-export">
      <h3>Export Vault Data</h3>
      <p className="mfa-hint">
        Export all accounts, credentials, and passwords in standard CSV (Google / Bitwarden compatible) or JSON.
      </p>
      <label className="mfa-field">
        <span className="mfa-field-label">Format:</span>
        <select className="mfa-input" value={format} onChange={(event) => setFormat(event.target.value as ExportFormat)}>
          <option value="csv">Google Passwords (CSV)</option>
          <option value="json">Bitwarden / Tavrelo JSON</option>
        </select>
      </label>
      {hasPin && (
        <label className="mfa-field">
          <span className="mfa-field-label">Verify Master PIN to Export:</span>
          <input
            className="mfa-input"
            type="password"
            placeholder="Enter Master PIN"
            value={pin}
            onChange={(event) => setPin(event.target.value)}
          />
        </label>
      )}
      <button type="button" className="btn btn-primary" disabled={hasPin && pin.trim() === ''} onClick={runExport}>
        ⬇ Export Vault ({format.toUpperCase()})
      </button>
      {status && <p className={`mfa-status${status.startsWith('❌') ? ' mfa-status--error' : ''}`}>{status}</p>}
    </div>
  );
}
