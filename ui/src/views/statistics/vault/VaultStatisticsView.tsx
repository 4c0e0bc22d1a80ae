import { useState } from 'react';
import { playSound } from '../../../services/sound';
import type { PageText } from '../labels';
import { Bar } from '../widgets/Bar';
import { CircularGauge } from '../widgets/CircularGauge';
import { Section } from '../widgets/Section';
import { CardGrid, StatCard } from '../widgets/StatCard';
import { activeAccounts, primaryMethod, shares, type MfaStatistics, type Share } from './vaultFigures';

const RANKING_PREVIEW = 5;

function ShareList({ entries, empty }: { entries: readonly Share[]; empty: string }) {
  if (entries.length === 0) return <p className="stats-empty-line">{empty}</p>;
  return (
    <ul className="stats-share-list">
      {entries.map((entry) => (
        <li key={entry.name}>
          <span className="stats-share-name">{entry.name}</span>
          <span className="stats-share-count">{entry.count}</span>
          <span className="stats-share-percent">{`${entry.percent}%`}</span>
          <Bar percent={entry.percent} />
        </li>
      ))}
    </ul>
  );
}

export function VaultStatisticsView({ text, statistics }: { text: PageText; statistics: MfaStatistics }) {
  const [showAllRanking, setShowAllRanking] = useState(false);
  const [blurred, setBlurred] = useState(true);
  const methods = shares(statistics.methodCounts);
  const primary = primaryMethod(methods);
  const { active, percent } = activeAccounts(statistics);
  const ranking = statistics.accountTriggerRanking ?? [];
  const shownRanking = showAllRanking ? ranking : ranking.slice(0, RANKING_PREVIEW);
  const largest = Math.max(1, ...ranking.map((entry) => entry.triggerCount));
  const inRange = text('activeAccountsInRange', 'Active accounts in selected range');
  const primaryShare =
    primary && statistics.mfaAccounts > 0 ? Math.round((primary.count / statistics.mfaAccounts) * 100) : 0;

  return (
    <div className="stats-vault">
      <h2 className="stats-tab-title">{text('mfaStatisticsTitle', 'Vault Statistics')}</h2>
      <Section title={text('vaultOverview', 'Vault Overview')}>
        <CardGrid columns={4}>
          <StatCard label={text('vaultTotalAccounts', 'Total accounts')} value={statistics.totalAccounts} />
          <StatCard label={text('vaultFavoriteAccounts', 'Favorite accounts')} value={statistics.favoriteAccounts} />
          <StatCard label={text('vaultTrashedAccounts', 'In trash')} value={statistics.trashedAccounts} />
          <StatCard label={text('vaultUnprotectedAccounts', 'Without password or MFA')} value={statistics.unprotectedAccounts} />
        </CardGrid>
      </Section>
      <Section title={text('vaultPasswordSecurity', 'Password Security')}>
        <CardGrid columns={4}>
          <StatCard label={text('vaultPasswordAccounts', 'Password protected')} value={statistics.passwordAccounts} />
          <StatCard label={text('vaultPasswordOnlyAccounts', 'Password only')} value={statistics.passwordOnlyAccounts} />
          <StatCard label="Password + MFA" value={statistics.passwordAndMfaAccounts} />
          <StatCard label={text('vaultPasswordHistoryAccounts', 'With password history')} value={statistics.passwordHistoryAccounts} />
        </CardGrid>
      </Section>
      <Section title={text('vaultMfaSecurity', 'MFA Security')}>
        <div className="stats-vault-mfa">
          <div className="stats-card">
            <div className="stats-card-label">{text('totalMfaAccounts', 'Vault Accounts')}</div>
            <div className="stats-vault-accounts">
              <CircularGauge size={72} percent={percent} label="Active">
                <span className="stats-gauge-small">Active</span>
              </CircularGauge>
              <span className="stats-card-value">{`${active} / ${statistics.mfaAccounts}`}</span>
            </div>
            <div className="stats-card-subtitle">{inRange}</div>
          </div>
          <div className="stats-card stats-vault-methods">
            <div className="stats-card-label">{text('mfaMethods', 'Authentication Methods')}</div>
            {primary && <div className="stats-vault-primary">{`★ Primary: ${primary.name}`}</div>}
            <div className="stats-chips">
              <span className="stats-chip">{primary ? `🔒 ${primary.name} Secured` : '🔒 No Protocol'}</span>
              <span className="stats-chip">{`${methods.length} ${methods.length === 1 ? 'Method Type' : 'Method Types'}`}</span>
            </div>
            <ShareList entries={methods} empty="No methods found" />
            {primary && (
              <p className="stats-note">
                {`💡 ${primary.count} of ${statistics.mfaAccounts} accounts use ${primary.name} (${primaryShare}%).`}
              </p>
            )}
          </div>
          <div className="stats-card">
            <div className="stats-card-label">{text('providerBreakdown', 'Provider Breakdown')}</div>
            <ShareList entries={shares(statistics.providerBreakdown)} empty="No providers found" />
          </div>
        </div>
        <CardGrid columns={4}>
          <StatCard label={text('vaultTotalMfaTriggers', 'MFA triggers')} value={statistics.totalMfaTriggers} subtitle={inRange} />
          <StatCard label={text('vaultMfaOnlyAccounts', 'MFA only')} value={statistics.mfaOnlyAccounts} />
          <StatCard label={text('vaultNotesAccounts', 'With notes')} value={statistics.notesAccounts} />
          <StatCard label={text('vaultCustomFieldAccounts', 'With custom fields')} value={statistics.customFieldAccounts} />
        </CardGrid>
      </Section>
      <Section
        title={text('triggerFrequency', 'Trigger Frequency by Account')}
        aside={
          <button
            type="button"
            className="btn btn-ghost btn-sm"
            title={blurred ? 'Show account details' : 'Hide account details'}
            onClick={() => {
              playSound('toggle_001.ogg');
              setBlurred(!blurred);
            }}
          >
            {blurred ? '🔒' : '👁️'}
          </button>
        }
      >
        {ranking.length === 0 ? (
          <p className="stats-empty-line">No MFA triggers in this time range</p>
        ) : (
          <ol className="stats-ranking">
            {shownRanking.map((entry, index) => (
              <li key={entry.uuid || index}>
                <span className="stats-ranking-position">{`#${index + 1}`}</span>
                <span className={`stats-ranking-name${blurred ? ' blurred-content' : ''}`}>
                  {entry.issuer ? `${entry.accountName} (${entry.issuer})` : entry.accountName}
                </span>
                <Bar percent={(entry.triggerCount / largest) * 100} />
                <span className="stats-ranking-count">{entry.triggerCount}</span>
              </li>
            ))}
          </ol>
        )}
        {ranking.length > RANKING_PREVIEW && (
          <button
            type="button"
            className="btn btn-ghost btn-sm"
            onClick={() => {
              playSound(showAllRanking ? 'close_001.ogg' : 'open_001.ogg');
              setShowAllRanking(!showAllRanking);
            }}
          >
            {showAllRanking ? 'Show top 5' : `Show all (${ranking.length})`}
          </button>
        )}
      </Section>
    </div>
  );
}
