import { Button } from '../../../components/Button';
import { ModalDialog } from '../../../components/ModalDialog';
import type { Translator } from '../../../i18n';

interface DiscardChangesDialogProps {
  onKeepEditing: () => void;
  onDiscard: () => void;
  t: Translator;
}

// Asked before the editor closes with changes that are not saved.
export function DiscardChangesDialog({ onKeepEditing, onDiscard, t }: DiscardChangesDialogProps) {
  return (
    <ModalDialog
      title={t('discardChangesTitle')}
      className="discard-changes-dialog"
      closeLabel={t('close')}
      onClose={onKeepEditing}
    >
      <div className="modal-body">{t('discardChangesText')}</div>
      <div className="modal-footer">
        <Button variant="secondary" soundEffect="close_001.ogg" autoFocus onClick={onKeepEditing}>
          {t('keepEditing')}
        </Button>
        <Button variant="danger" soundEffect="error_001.ogg" onClick={onDiscard}>
          {t('discardChanges')}
        </Button>
      </div>
    </ModalDialog>
  );
}
