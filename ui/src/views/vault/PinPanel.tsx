import { useState } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';
import type { VaultLockState } from './vaultTypes';

interface PinPanelProps {
  lock: VaultLockState;
  currentPin: string;
  setCurrentPin: (pin: string) => void;
  requirePin: boolean;
  onRequirePin: (on: boolean) => void;
  reloadLock: () => Promise<void>;
}

const statusIsError = (status: string) => status.includes('Incorrect') || status.includes('Error');

// The Master PIN: set or change it, unlock and lock, and whether the pop-up menu asks for it.
export function PinPanel({ lock, currentPin, setCurrentPin, requirePin, onRequirePin, reloadLock }: PinPanelProps) {
  const [newPin, setNewPin] = useState('');
  const [status, setStatus] = useState('');
  const badge = !lock.has_pin ? ['No PIN Configured', 'neutral'] : lock.is_unlocked ? ['Unlocked', 'success'] : ['Locked', 'error'];

  // PINs go as typed; only the blank checks trim.
  const setPin = async () => {
    try {
      await invoke('vault_set_pin', lock.has_pin ? { pin: newPin, currentPin } : { pin: newPin });
      playSound('confirmation_001.ogg');
      setStatus('Vault PIN configured and unlocked');
      setNewPin('');
      setCurrentPin('');
      await reloadLock();
    } catch (error) {
      playSound('error_001.ogg');
      setStatus(String(error));
    }
  };

  const unlock = async () => {
    try {
      if (await invoke<boolean>('vault_unlock', { pin: currentPin })) {
        playSound('confirmation_001.ogg');
        setStatus('Vault unlocked');
        setCurrentPin('');
      } else {
        playSound('error_001.ogg');
        setStatus('Incorrect PIN');
      }
      await reloadLock();
    } catch (error) {
      setStatus(String(error));
    }
  };

  const lockVault = async () => {
    try {
      await invoke('vault_lock');
      playSound('click_001.ogg');
      setStatus('Vault locked');
      await reloadLock();
    } catch (error) {
      setStatus(String(error));
    }
  };

  return (
    <div className="mfa-panel mfa-pin-panel">
      <div className="mfa-panel-head">
        <h3>Vault Master PIN</h3>
        <span className={`mfa-badge mfa-badge--${badge[1]}`}>{badge[0]}</span>
      </div>
      <p className="mfa-hint">
        Master PIN gates access to passwords, custom secret fields, and 2FA tokens; the secrets themselves stay sealed
        with your user account&apos;s key.
      </p>
      {lock.has_pin && (
        <label className="mfa-field">
          <span className="mfa-field-label">Current Master PIN</span>
          <input
            className="mfa-input"
            type="password"
            placeholder="Enter current Master PIN"
            value={currentPin}
            onChange={(event) => setCurrentPin(event.target.value)}
          />
        </label>
      )}
      <label className="mfa-field">
        <span className="mfa-field-label">{lock.has_pin ? 'New Master PIN' : 'App PIN'}</span>
        <input
          className="mfa-input"
          type="password"
          placeholder={lock.has_pin ? 'Enter new Master PIN' : 'Create Master PIN (min 4 chars)'}
          value={newPin}
          onChange={(event) => setNewPin(event.target.value)}
        />
      </label>
      <div className="mfa-button-row">
        <button
          type="button"
          className="btn btn-primary"
          disabled={newPin.trim() === '' || (lock.has_pin && currentPin.trim() === '')}
          onClick={setPin}
        >
          Set PIN
        </button>
        {lock.has_pin && (
          <>
            <button
              type="button"
              className="btn btn-secondary"
              disabled={currentPin.trim() === '' || lock.is_unlocked}
              onClick={unlock}
            >
              Unlock
            </button>
            <button type="button" className="btn btn-secondary" disabled={!lock.is_unlocked} onClick={lockVault}>
              Lock
            </button>
          </>
        )}
      </div>
      {status && <p className={`mfa-status${statusIsError(status) ? ' mfa-status--error' : ''}`}>{status}</p>}
      {lock.has_pin && (
        <label className="mfa-switch-row">
          <input
            type="checkbox"
            role="switch"
            checked={requirePin}
            // Changing who may open the codes without a PIN needs the vault open.
            disabled={!lock.is_unlocked}
            onChange={(event) => onRequirePin(event.target.checked)}
          />
          <span>
            <strong>Require PIN for Magic Menu</strong>
            <span className="mfa-hint">
              When disabled, the global shortcut opens Magic Menu instantly without asking for Master PIN.
            </span>
          </span>
        </label>
      )}
    </div>
  );
}
