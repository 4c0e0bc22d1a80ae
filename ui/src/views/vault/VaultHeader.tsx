import type { Translator } from '../../i18n';
import { countdownFraction, countdownLevel } from './accountPresentation';
import { useRemainingSeconds } from './useRemainingSeconds';

const RADIUS = 18;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;

// The page title and the circle counting down to the next codes. The countdown's state is the
// header's own: each second's tick redraws the header, not the page.
export function VaultHeader({ t }: { t: Translator }) {
  const secondsLeft = useRemainingSeconds();
  const filled = countdownFraction(secondsLeft) * CIRCUMFERENCE;
  return (
    <header className="mfa-header">
      <h1 className="mfa-title">🔐 {t('mfa')}</h1>
      <div className={`mfa-timer mfa-timer--${countdownLevel(secondsLeft)}`} aria-label={t('mfaTimerLabel')}>
        <svg className="mfa-timer-ring" viewBox="0 0 44 44" aria-hidden="true">
          <circle className="mfa-timer-track" cx="22" cy="22" r={RADIUS} />
          <circle
            className="mfa-timer-arc"
            cx="22"
            cy="22"
            r={RADIUS}
            strokeDasharray={`${filled} ${CIRCUMFERENCE}`}
            transform="rotate(-90 22 22)"
          />
        </svg>
        <span className="mfa-timer-text">
          <strong className="mfa-timer-seconds">{secondsLeft}</strong>
          {t('mfaSecRemaining')}
        </span>
      </div>
    </header>
  );
}
