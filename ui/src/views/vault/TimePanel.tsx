import { invoke } from '../../bridge';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';

export function TimePanel({ t }: { t: Translator }) {
  const { showToast } = useToast();
  const sync = async () => {
    playSound('click_001.ogg');
    try {
      const offset = await invoke<number>('mfa_sync_time');
      playSound('confirmation_001.ogg');
      showToast(`${t('mfaSyncSuccess')} (offset: ${offset}s)`, 'success');
    } catch (error) {
      showToast(error, 'error');
    }
  };
  return (
    <div className="mfa-panel mfa-time">
      <h3>{t('mfaSyncTime')}</h3>
      <p className="mfa-hint">Synchronize your system clock offset with NTP for accurate TOTP generation.</p>
      <button type="button" className="btn btn-secondary" onClick={sync}>
        Sync Time
      </button>
      <h4>Trigger Pattern</h4>
      <p className="mfa-hint">
        Type <code>mfa-alias</code> anywhere to auto-inject the OTP code. For example: <code>mfa-github</code>
      </p>
    </div>
  );
}
