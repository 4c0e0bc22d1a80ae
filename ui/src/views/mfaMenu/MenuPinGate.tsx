import { forwardRef, useState, type FormEvent } from 'react';
import { invoke } from '../../bridge';
import { playSound } from '../../services/sound';

interface MenuPinGateProps {
  biometricUsable: boolean;
  onUnlocked: () => void;
}

// The menu's PIN and biometric gate.
export const MenuPinGate = forwardRef<HTMLInputElement, MenuPinGateProps>(function MenuPinGate(
  { biometricUsable, onUnlocked },
  pinField,
) {
  const [pin, setPin] = useState('');
  const [error, setError] = useState('');
  const [unlocking, setUnlocking] = useState(false);

  const attempt = async (unlock: () => Promise<boolean>, refused: string) => {
    if (unlocking) return;
    setUnlocking(true);
    setError('');
    try {
      if (await unlock()) {
        playSound('confirmation_001.ogg');
        setPin('');
        onUnlocked();
      } else {
        playSound('error_001.ogg');
        setError(refused);
      }
    } catch (failure) {
      playSound('error_001.ogg');
      setError(String(failure));
    } finally {
      setUnlocking(false);
    }
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (pin.trim() === '') return;
    // The PIN goes as typed: spaces are part of it.
    void attempt(() => invoke<boolean>('vault_unlock', { pin }), 'Incorrect PIN');
  };

  return (
    <form className="mfa-menu-gate" onSubmit={submit}>
      <div className="mfa-menu-gate-icon">🔒</div>
      <h2 className="mfa-menu-gate-title">Vault Locked</h2>
      <p className="mfa-menu-gate-text">Enter your Master PIN or use biometrics to view credentials.</p>
      <input
        ref={pinField}
        className="mfa-input mfa-menu-pin"
        type="password"
        placeholder="Master PIN"
        value={pin}
        onChange={(event) => {
          setPin(event.target.value);
          setError('');
        }}
      />
      <button type="submit" className="btn btn-primary" disabled={pin === '' || unlocking}>
        {unlocking ? '...' : 'Unlock'}
      </button>
      {biometricUsable && (
        <button
          type="button"
          className="btn btn-secondary"
          disabled={unlocking}
          onClick={() =>
            void attempt(
              () => invoke<boolean>('vault_unlock_with_biometric', { prompt: 'Unlock Tavrelo Vault Magic Menu' }),
              'Biometric verification failed',
            )
          }
        >
          <span aria-hidden="true">👤</span> Unlock with Windows Hello
        </button>
      )}
      {error && <p className="mfa-menu-gate-error">{error}</p>}
    </form>
  );
});
