import { useEffect, useRef, useState } from 'react';
import { invoke } from '../../../../bridge';
import { useToast } from '../../../../services/toast';
import { reportError } from '../../../../utils/apiError';
import { hasCommandBridge } from './commandBridge';
import { VENDOR_SITE } from './modelCatalog';
import { useAuthStatus } from './useAuthStatus';
import type { StorePreference } from './useStoredPreference';
import { copyText } from '../../../../services/clipboard';

// Stands for a stored key, which pages never receive.
const SECRET_MASK = '••••••';

// The browser finishes the pairing: the status is read again a few times afterwards.
const SIGNIN_RECHECK_MS = [2_000, 5_000, 10_000];
const COPIED_MS = 2_000;

// Sign-in of the model server to the vendor's account, and the API key. A stored key is shown as
// the mask only; what the user types is stored as it is typed.
export function CloudAuthAccordion({
  online,
  keyStored,
  store,
}: {
  online: boolean;
  keyStored: boolean;
  store: StorePreference;
}) {
  const { showToast } = useToast();
  const [status, refresh] = useAuthStatus();
  const [typedKey, setTypedKey] = useState('');
  const [keyShown, setKeyShown] = useState(false);
  const [copied, setCopied] = useState(false);
  const timers = useRef<ReturnType<typeof setTimeout>[]>([]);
  useEffect(() => () => timers.current.forEach(clearTimeout), []);
  const later = (ms: number, run: () => void) => timers.current.push(setTimeout(run, ms));

  const ready = status.is_signed_in || typedKey.trim() !== '';

  const signIn = async () => {
    try {
      await invoke('trigger_ollama_signin');
      showToast("Membuka halaman Device Pairing di browser... Klik 'Connect' untuk menghubungkan perangkat.", 'success');
      for (const ms of SIGNIN_RECHECK_MS) later(ms, () => void refresh());
    } catch (error) {
      reportError(error, showToast, 'Sign in');
    }
  };
  const signOut = async () => {
    try {
      await invoke('trigger_ollama_signout');
      setTypedKey('');
      await refresh();
      showToast('Berhasil Sign Out dari akun Ollama.', 'success');
    } catch (error) {
      reportError(error, showToast, 'Sign out');
    }
  };
  const copyPublicKey = async () => {
    try {
      await copyText(status.public_key);
      setCopied(true);
      later(COPIED_MS, () => setCopied(false));
    } catch (error) {
      reportError(error, showToast, 'Copy public key');
    }
  };
  const openKeysPage = async () => {
    if (!hasCommandBridge()) {
      window.open(`${VENDOR_SITE}/settings/keys`, '_blank', 'noopener');
      return;
    }
    try {
      await invoke('open_ollama_keys_page');
    } catch (error) {
      reportError(error, showToast, 'Open keys page');
    }
  };
  const typeKey = (key: string) => {
    setTypedKey(key);
    void store('ollama_api_key', key, { ollama_api_key_stored: key.trim() !== '' }, 'Ollama API Key');
  };

  return (
    <details className="ai-accordion" data-testid="cloud-auth">
      <summary>Cloud &amp; Account Authentication</summary>
      <div className="ai-accordion-body">
        <span className={ready ? 'ai-badge ai-badge-ready' : 'ai-badge'} data-testid="cloud-badge">
          {ready ? '✓ Cloud Siap / Terhubung' : 'Mode Offline'}
        </span>
        <div className="ai-actions">
          <button type="button" className="btn btn-primary" disabled={!online} onClick={() => void signIn()}>
            🔑 Sign In dengan Akun Ollama (1-Click)
          </button>
          {status.is_signed_in && (
            <button type="button" className="btn btn-secondary" onClick={() => void signOut()}>
              🚪 Sign Out
            </button>
          )}
          <button type="button" className="btn btn-secondary" onClick={() => setKeyShown((shown) => !shown)} data-testid="toggle-api-key">
            {keyShown ? 'Sembunyikan API Key' : '🔑 Ollama API Key'}
          </button>
          {status.public_key !== '' && (
            <button type="button" className="btn btn-secondary" onClick={() => void copyPublicKey()}>
              {copied ? '✓ Public SSH Key Tersalin!' : '📋 Salin Public SSH Key'}
            </button>
          )}
          <button type="button" className="btn btn-secondary" onClick={() => void openKeysPage()}>
            🌐 Kelola API Key
          </button>
        </div>
        {keyShown && (
          <input
            type="password"
            className="input"
            aria-label="Ollama API Key"
            data-testid="ollama-api-key"
            autoComplete="off"
            value={typedKey}
            placeholder={keyStored ? SECRET_MASK : ''}
            onChange={(event) => typeKey(event.target.value)}
          />
        )}
      </div>
    </details>
  );
}
