import { useEffect, useRef } from 'react';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import { hasCode, urlWithoutScheme } from './accountPresentation';
import type { VaultAccountSummary } from './vaultTypes';

export interface AliasEdit {
  text: string;
  setText: (text: string) => void;
  save: () => void;
  cancel: () => void;
}

interface AccountCardProps {
  account: VaultAccountSummary;
  t: Translator;
  blurred: boolean;
  copied: boolean;
  // Present while this card's alias is being edited.
  edit: AliasEdit | null;
  onAutofill: () => void;
  onCopyPassword: () => void;
  onCopyCode: () => void;
  onStartEdit: () => void;
  onDelete: () => void;
}

function CardButton({ title, onClick, disabled, children }: { title: string; onClick: () => void; disabled?: boolean; children: string }) {
  return (
    <button
      type="button"
      className="mfa-card-button"
      title={title}
      aria-label={title}
      disabled={disabled}
      onClick={() => {
        playSound('click_001.ogg');
        onClick();
      }}
    >
      {children}
    </button>
  );
}

export function AccountCard({ account, t, blurred, copied, edit, ...actions }: AccountCardProps) {
  const code = hasCode(account);
  const editField = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (edit) editField.current?.focus();
  }, [edit !== null]);
  const blur = blurred ? ' mfa-blurred' : '';

  return (
    <article className={`mfa-card${account.is_healthy ? '' : ' mfa-card--corrupt'}`} data-uuid={account.uuid}>
      <div className="mfa-card-main">
        {edit ? (
          <div className="mfa-alias-edit">
            {code && <span className="mfa-alias-prefix">mfa-</span>}
            <input
              ref={editField}
              className="mfa-input mfa-alias-input"
              aria-label={t('vaultEditAlias')}
              value={edit.text}
              onChange={(event) => edit.setText(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === 'Enter') edit.save();
                if (event.key === 'Escape') {
                  event.stopPropagation();
                  edit.cancel();
                }
              }}
            />
          </div>
        ) : (
          <div className="mfa-card-alias">{code ? `mfa-${account.alias}` : account.alias}</div>
        )}
        <div className="mfa-card-details">
          {account.issuer && <span className={`mfa-card-issuer${blur}`}>{account.issuer}</span>}
          <span className={`mfa-card-name${blur}`}>{account.account_name}</span>
          {account.username && <span className={`mfa-card-username${blur}`}>👤 {account.username}</span>}
          {account.url && <span className="mfa-card-url">🔗 {urlWithoutScheme(account.url)}</span>}
        </div>
        <div className="mfa-card-badges">
          {!account.is_healthy && <span className="mfa-badge mfa-badge--corrupt">{t('mfaCorrupt')}</span>}
          {account.has_password && <span className="mfa-badge">🔑 Pass</span>}
          {account.has_mfa && <span className="mfa-badge">🛡️ 2FA</span>}
          <span className="mfa-badge mfa-badge--uses">×{account.usage_count}</span>
        </div>
      </div>
      <div className="mfa-card-actions">
        {account.has_password && (
          <>
            <CardButton title={t('vaultAutofillCredentials')} onClick={actions.onAutofill}>
              ⚡
            </CardButton>
            <CardButton title={t('vaultCopyPassword')} onClick={actions.onCopyPassword}>
              🔑
            </CardButton>
          </>
        )}
        {edit ? (
          <CardButton title={t('vaultSaveAlias')} onClick={edit.save}>
            💾
          </CardButton>
        ) : (
          <CardButton title={t('vaultEditAlias')} onClick={actions.onStartEdit}>
            ✏️
          </CardButton>
        )}
        {code && (
          <CardButton title={t('vaultCopyOtp')} onClick={actions.onCopyCode} disabled={!account.is_healthy}>
            {copied ? '✅' : '📋'}
          </CardButton>
        )}
        <button
          type="button"
          className="mfa-card-button mfa-card-button--danger"
          title={t('delete')}
          aria-label={t('delete')}
          onClick={() => {
            playSound('error_001.ogg');
            actions.onDelete();
          }}
        >
          🗑️
        </button>
      </div>
    </article>
  );
}
