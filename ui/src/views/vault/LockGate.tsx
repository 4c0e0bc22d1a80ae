import { useState, type FormEvent } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';

// The accounts and add tabs' gate before any PIN exists: there is nothing to enter yet, only a PIN
// to choose in the settings tab.
export function NoPinGate({ onOpenSettings }: { onOpenSettings: () => void }) {
  return (
    <div className="mfa-gate">
      <div className="mfa-gate-icon">🔐</div>
      <h2 className="mfa-gate-title">Set Up the Vault</h2>
      <p className="mfa-gate-text">
        No PIN has been set yet. Choose one in the Settings tab: it protects your credentials, passwords, and 2FA
        tokens.
      </p>
      <button className="btn btn-primary mfa-gate-submit" type="button" onClick={onOpenSettings}>
        ⚙️ Set a PIN
      </button>
    </div>
  );
}

// The accounts and add tabs' gate while the vault is locked behind its PIN.
export function LockGate({ onUnlocked }: { onUnlocked: () => void }) {
  const { showToast } = useToast();
  const [pin, setPin] = useState('');
  const [message, setMessage] = useState('');

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (pin.trim() === '') return;
    try {
      // The PIN goes as typed: spaces are part of it.
      if (await invoke<boolean>('vault_unlock', { pin })) {
        setPin('');
        setMessage('');
        playSound('confirmation_001.ogg');
        showToast('Vault unlocked', 'success');
        onUnlocked();
      } else {
        setMessage('Incorrect PIN');
        playSound('error_001.ogg');
      }
    } catch (error) {
      setMessage(String(error));
      playSound('error_001.ogg');
    }
  };

  return (
    <form className="mfa-gate" onSubmit={submit}>
      <div className="mfa-gate-icon">🔒</div>
      <h2 className="mfa-gate-title">Vault is Locked</h2>
      <p className="mfa-gate-text">Enter your master PIN to access credentials, passwords, and 2FA tokens.</p>
      <input
        className="mfa-input mfa-gate-input"
        type="password"
        placeholder="Enter App PIN"
        autoFocus
        value={pin}
        onChange={(event) => {
          setPin(event.target.value);
          setMessage('');
        }}
      />
      {message && <p className="mfa-gate-error">{message}</p>}
      <button className="btn btn-primary mfa-gate-submit" type="submit" disabled={pin.trim() === ''}>
        🔓 Unlock Vault
      </button>
    </form>
  );
}

export function CheckingLock() {
  return (
    <div className="mfa-gate">
      <div className="mfa-gate-icon">🔒</div>
      <h2 className="mfa-gate-title">Checking Vault security…</h2>
      <p className="mfa-gate-text">Verifying whether the Vault is unlocked.</p>
    </div>
  );
}
