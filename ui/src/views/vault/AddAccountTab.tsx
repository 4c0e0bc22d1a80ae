import { useState, type ChangeEvent } from 'react';
import { invoke } from '../../bridge';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import { ManualAccountForm } from './ManualAccountForm';
import type { CsvImportResult } from './vaultTypes';

type ImportMode = 'scan' | 'manual' | 'csv' | 'uri';
const MODES: [ImportMode, string][] = [
  ['scan', 'mfaScanQr'],
  ['manual', 'mfaAddManually'],
  ['csv', 'mfaImportGoogleCsv'],
  ['uri', 'mfaImportUri'],
];

interface AddAccountTabProps {
  t: Translator;
  onAdded: () => void;
  importQrImage: (image: Blob) => Promise<void>;
  importTypedUri: (text: string) => Promise<boolean>;
}

// The first chosen file, with the field reset so that the same file can be chosen again.
function takeFile(event: ChangeEvent<HTMLInputElement>): File | undefined {
  const file = event.target.files?.[0];
  event.target.value = '';
  return file;
}

function CsvPanel() {
  const [status, setStatus] = useState<{ text: string; failed: boolean } | null>(null);
  const choose = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = takeFile(event);
    if (!file) return;
    try {
      const result = await invoke<CsvImportResult>('vault_import_google_csv', { csvContent: await file.text() });
      playSound('confirmation_001.ogg');
      setStatus({ text: `✅ Successfully imported ${result.imported} password(s) (${result.skipped} skipped)`, failed: false });
    } catch (error) {
      playSound('error_001.ogg');
      setStatus({ text: `❌ Import error: ${String(error)}`, failed: true });
    }
  };
  return (
    <div className="mfa-panel mfa-import-panel">
      <div className="mfa-import-icon">📥</div>
      <h3>Import from Google Passwords (CSV)</h3>
      <p className="mfa-hint">
        Export your passwords from Google Password Manager or from Chrome Settings → Passwords → Export as a .csv file,
        then upload it here.
      </p>
      <label className="btn btn-primary mfa-file-button">
        📂 Choose Passwords CSV File
        <input type="file" accept=".csv,text/csv" hidden onChange={choose} />
      </label>
      {status && <p className={`mfa-status${status.failed ? ' mfa-status--error' : ''}`}>{status.text}</p>}
    </div>
  );
}

function UriPanel({ t, importTypedUri }: Pick<AddAccountTabProps, 't' | 'importTypedUri'>) {
  const [uri, setUri] = useState('');
  return (
    <div className="mfa-panel mfa-form">
      <label className="mfa-field">
        <span className="mfa-field-label">{t('mfaOtpauthUri')}</span>
        <input
          className="mfa-input"
          placeholder="otpauth://totp/GitHub:user@example.com?secret=JBSWY3DPEHPK3PXP&issuer=GitHub"
          value={uri}
          onChange={(event) => setUri(event.target.value)}
        />
      </label>
      <button
        type="button"
        className="btn btn-primary"
        disabled={uri.trim() === ''}
        onClick={async () => {
          if (await importTypedUri(uri)) setUri('');
        }}
      >
        ➕ {t('mfaImportUri')}
      </button>
    </div>
  );
}

export function AddAccountTab({ t, onAdded, importQrImage, importTypedUri }: AddAccountTabProps) {
  const [mode, setMode] = useState<ImportMode>('scan');
  return (
    <section className="mfa-add">
      <div className="mfa-modes" role="tablist" aria-label="Import Mode">
        {MODES.map(([id, key]) => (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={mode === id}
            className={`mfa-mode${mode === id ? ' mfa-mode--active' : ''}`}
            onClick={() => {
              playSound('glass_002.ogg');
              setMode(id);
            }}
          >
            {t(key)}
          </button>
        ))}
      </div>
      {mode === 'scan' && (
        <div className="mfa-panel mfa-import-panel">
          <div className="mfa-import-icon">📸</div>
          <h3>Import from QR Code Image</h3>
          <p className="mfa-hint">
            Upload a QR code image to add an account. Desktop cameras are generally not suited for scanning screens.{' '}
            <strong>You can also Drag &amp; Drop or Paste (Ctrl+C/V) images anywhere!</strong>
          </p>
          <label className="btn btn-primary mfa-file-button">
            📁 Upload QR Image
            <input
              type="file"
              accept="image/*"
              hidden
              onChange={(event) => {
                const file = takeFile(event);
                if (file) void importQrImage(file);
              }}
            />
          </label>
        </div>
      )}
      {mode === 'manual' && <ManualAccountForm t={t} onAdded={onAdded} />}
      {mode === 'csv' && <CsvPanel />}
      {mode === 'uri' && <UriPanel t={t} importTypedUri={importTypedUri} />}
    </section>
  );
}
