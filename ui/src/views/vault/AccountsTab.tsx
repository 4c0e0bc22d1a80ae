import { useEffect, useRef, useState } from 'react';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import { AccountCard, type AliasEdit } from './AccountCard';
import { useAccountActions } from './useAccountActions';
import type { VaultAccounts } from './useVaultAccounts';

interface AccountsTabProps {
  t: Translator;
  list: VaultAccounts;
  search: string;
  onSearch: (search: string) => void;
  editing: { uuid: string; edit: AliasEdit } | null;
  onStartEdit: (uuid: string, alias: string) => void;
  onDelete: (uuid: string) => void;
  onAdd: () => void;
}

const LOAD_MORE_MARGIN = '200px';

export function AccountsTab({ t, list, search, onSearch, editing, onStartEdit, onDelete, onAdd }: AccountsTabProps) {
  const [blurred, setBlurred] = useState(true);
  const actions = useAccountActions(t);
  const marker = useRef<HTMLDivElement>(null);
  const more = useRef(() => {});
  more.current = () => {
    if (list.hasMore && !list.loadingMore) list.readMore(search);
  };

  // Further pages load on their own as the end of the list comes near.
  useEffect(() => {
    const target = marker.current;
    if (!target || typeof IntersectionObserver === 'undefined') return;
    const observer = new IntersectionObserver((entries) => entries.some((e) => e.isIntersecting) && more.current(), {
      rootMargin: LOAD_MORE_MARGIN,
    });
    observer.observe(target);
    return () => observer.disconnect();
  }, [list.accounts.length > 0]);

  return (
    <section className="mfa-accounts">
      <div className="mfa-toolbar">
        <input
          id="mfa-search-input"
          className="mfa-input mfa-search"
          type="search"
          autoFocus
          placeholder={t('mfaSearchPlaceholder')}
          value={search}
          onChange={(event) => onSearch(event.target.value)}
        />
        <button
          type="button"
          className="mfa-blur-toggle"
          title={blurred ? 'Show account details' : 'Hide account details'}
          aria-label={blurred ? 'Show account details' : 'Hide account details'}
          onClick={() => {
            playSound('click_001.ogg');
            setBlurred(!blurred);
          }}
        >
          {blurred ? '🔒' : '👁️'}
        </button>
      </div>
      {list.loading && list.accounts.length === 0 ? (
        <div className="mfa-spinner" aria-label="Loading" />
      ) : list.accounts.length === 0 ? (
        <div className="mfa-empty">
          <div className="mfa-empty-icon">🔒</div>
          {search.trim() === '' ? (
            <>
              <p>{t('mfaNoAccounts')}</p>
              <button
                type="button"
                className="btn btn-primary"
                onClick={() => {
                  playSound('select_001.ogg');
                  onAdd();
                }}
              >
                ➕ {t('mfaImport')}
              </button>
            </>
          ) : (
            <p>{t('mfaNoMatchingAccounts')}</p>
          )}
        </div>
      ) : (
        <div className="mfa-grid">
          {list.accounts.map((account) => (
            <AccountCard
              key={account.uuid}
              account={account}
              t={t}
              blurred={blurred}
              copied={actions.copied === account.uuid}
              edit={editing?.uuid === account.uuid ? editing.edit : null}
              onAutofill={() => void actions.autofill(account.uuid)}
              onCopyPassword={() => void actions.copyPassword(account.uuid)}
              onCopyCode={() => void actions.copyCode(account.uuid)}
              onStartEdit={() => onStartEdit(account.uuid, account.alias)}
              onDelete={() => onDelete(account.uuid)}
            />
          ))}
        </div>
      )}
      {list.total > 0 && <p className="mfa-count">{t('mfaShowingCount', list.accounts.length, list.total)}</p>}
      {list.hasMore && (
        <button
          type="button"
          className="btn btn-secondary mfa-load-more"
          disabled={list.loadingMore}
          onClick={() => {
            playSound('click_001.ogg');
            more.current();
          }}
        >
          {list.loadingMore ? (
            <>
              <span className="mfa-spinner mfa-spinner--small" /> {t('mfaLoadingMore')}
            </>
          ) : (
            t('mfaLoadMore')
          )}
        </button>
      )}
      <div ref={marker} className="mfa-load-marker" />
    </section>
  );
}
