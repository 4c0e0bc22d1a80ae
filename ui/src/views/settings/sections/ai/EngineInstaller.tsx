import { useEffect, useRef, useState } from 'react';
import { invoke, listen } from '../../../../bridge';

const INSTALL_PROGRESS_EVENT = 'ollama-install-progress';
const DONE_SHOWN_MS = 3_000;
const FAILURE_SHOWN_MS = 5_000;
const errorText = (error: unknown) => (typeof error === 'string' ? error : error instanceof Error ? error.message : String(error));

// Shown while the server does not answer: installs and starts it with one click.
export function EngineInstaller() {
  const [running, setRunning] = useState(false);
  const [message, setMessage] = useState('');
  const clearTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (clearTimer.current) clearTimeout(clearTimer.current);
  }, []);
  const showFor = (text: string, ms: number) => {
    setMessage(text);
    clearTimer.current = setTimeout(() => setMessage(''), ms);
  };

  const install = async () => {
    setRunning(true);
    setMessage('Menyiapkan instalasi otomatis Ollama...');
    const stop = await listen<{ status?: unknown }>(INSTALL_PROGRESS_EVENT, ({ payload }) => {
      if (typeof payload?.status === 'string') setMessage(payload.status);
    });
    try {
      await invoke('install_ollama_engine');
      stop();
      showFor('Ollama berhasil diinstal & aktif!', DONE_SHOWN_MS);
    } catch (error) {
      stop();
      showFor(`Gagal memasang Ollama: ${errorText(error)}`, FAILURE_SHOWN_MS);
    } finally {
      setRunning(false);
    }
  };

  return (
    <div className="ai-installer" data-testid="engine-installer">
      <div className="ai-warning">⚠️ Ollama Engine Belum Berjalan / Terpasang</div>
      <button type="button" className="btn btn-primary" disabled={running} onClick={() => void install()}>
        {running ? 'Memasang Ollama...' : '🚀 Pasang & Jalankan Ollama Otomatis'}
      </button>
      {message !== '' && <div className="settings-row-hint" data-testid="engine-install-status">{message}</div>}
    </div>
  );
}
