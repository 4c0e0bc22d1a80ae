import { ModalDialog } from '../../components/ModalDialog';
import { useBackdropDismiss } from '../../components/useBackdropDismiss';
import type { Translator } from '../../i18n';
import type { VaultAccountSummary } from './vaultTypes';

function accountLabel(account: VaultAccountSummary | undefined): string {
  if (!account) return 'this account';
  return account.alias === '' ? account.account_name : `mfa-${account.alias}`;
}

export function TrashDialog({ t, account, onClose, onConfirm }: {
  t: Translator;
  account: VaultAccountSummary | undefined;
  onClose: () => void;
  onConfirm: () => void;
}) {
  const backdrop = useBackdropDismiss(onClose);
  return (
    <ModalDialog
      title={`🗑️ ${t('mfaDeleteTitle')}`}
      className="mfa-trash-dialog"
      closeLabel="×"
      onClose={onClose}
      backdropHandlers={backdrop}
    >
      <div className="modal-body mfa-trash-body">
        <p>{t('mfaDeleteConfirm')}</p>
        <p className="mfa-trash-account">{accountLabel(account)}</p>
        <p className="mfa-trash-warning">⚠️ {t('mfaDeleteWarning')}</p>
      </div>
      <div className="modal-footer">
        <button type="button" className="btn btn-secondary" onClick={onClose}>
          {t('cancel')}
        </button>
        <button type="button" className="btn btn-danger" onClick={onConfirm}>
          {`${t('confirm')} — ${t('mfaDeleteAction')}`}
        </button>
      </div>
    </ModalDialog>
  );
}
