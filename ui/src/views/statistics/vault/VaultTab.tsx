import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../../bridge';
import type { PageText } from '../labels';
import type { StatsRange } from '../statisticsTypes';
import { useProgramEvent } from '../../../services/useProgramEvent';
import { VAULT_LOCKED_ERROR, type MfaStatistics } from './vaultFigures';
import { VaultStatisticsView } from './VaultStatisticsView';

type VaultView = { kind: 'loading' } | { kind: 'locked' } | { kind: 'error'; message: string } | { kind: 'loaded'; statistics: MfaStatistics };

interface VaultTabProps {
  text: PageText;
  range: StatsRange;
  onNavigateToVault: () => void;
}

const isLockPayload = (payload: unknown) => {
  const state = payload as { has_pin?: unknown; is_unlocked?: unknown } | null;
  return state?.has_pin === true && state?.is_unlocked === false;
};

export function VaultTab({ text, range, onNavigateToVault }: VaultTabProps) {
  const [view, setView] = useState<VaultView>({ kind: 'loading' });
  // Only the newest request's outcome is applied; a lock event outdates every request in flight.
  const sequence = useRef(0);

  const load = useCallback(() => {
    const request = ++sequence.current;
    setView((current) => (current.kind === 'loaded' ? current : { kind: 'loading' }));
    invoke<MfaStatistics>('mfa_get_statistics', { range }).then(
      (statistics) => {
        if (request === sequence.current) setView({ kind: 'loaded', statistics });
      },
      (error: unknown) => {
        if (request !== sequence.current) return;
        const message = error instanceof Error ? error.message : String(error);
        if (message === VAULT_LOCKED_ERROR) {
          setView({ kind: 'locked' });
          return;
        }
        console.error('Failed to fetch MFA statistics:', error);
        setView({ kind: 'error', message });
      },
    );
  }, [range]);

  useEffect(load, [load]);
  useProgramEvent('mfa-accounts-updated', load);
  useProgramEvent('vault-lock-state-changed', (payload) => {
    if (!isLockPayload(payload)) return;
    sequence.current += 1;
    setView({ kind: 'locked' });
  });

  switch (view.kind) {
    case 'loading':
      return (
        <div className="stats-loading">
          <span className="spinner" aria-hidden="true" />
        </div>
      );
    case 'locked':
      return (
        <div className="stats-vault-locked">
          <span className="stats-vault-lock-icon" aria-hidden="true">
            🔒
          </span>
          <h2>{text('vaultStatisticsLockedTitle', 'Vault statistics are locked')}</h2>
          <p>{text('vaultStatisticsLockedDescription', 'Unlock your vault to view statistics.')}</p>
          <button type="button" className="btn btn-primary" onClick={onNavigateToVault}>
            {text('vaultStatisticsOpenVault', 'Open Vault')}
          </button>
        </div>
      );
    case 'error':
      return <p className="stats-error">{`Error: ${view.message}`}</p>;
    case 'loaded':
      return <VaultStatisticsView text={text} statistics={view.statistics} />;
  }
}
