import { useState } from 'react';
import { Button } from '../../components/Button';
import type { Translator } from '../../i18n';

interface EditorFooterProps {
  editing: boolean;
  saving: boolean;
  onDelete: () => void;
  onCancel: () => void;
  onSave: () => void;
  t: Translator;
}

export function EditorFooter({ editing, saving, onDelete, onCancel, onSave, t }: EditorFooterProps) {
  const [confirmingDelete, setConfirmingDelete] = useState(false);
  return (
    <div className="modal-footer snippet-editor-footer">
      <div className="snippet-editor-footer-left">
        {editing &&
          (confirmingDelete ? (
            <span className="snippet-delete-confirm">
              <span>{t('confirmDeleteSnippetText')}</span>
              <Button variant="danger" size="sm" soundEffect="error_001.ogg" onClick={onDelete}>
                {t('confirm')}
              </Button>
              <Button variant="ghost" size="sm" soundEffect="close_001.ogg" onClick={() => setConfirmingDelete(false)}>
                {t('cancel')}
              </Button>
            </span>
          ) : (
            <Button
              id="snippet-delete-btn"
              variant="danger"
              soundEffect="error_001.ogg"
              onClick={() => setConfirmingDelete(true)}
            >
              {t('delete')}
            </Button>
          ))}
      </div>
      <Button id="snippet-cancel-btn" variant="secondary" soundEffect="close_001.ogg" onClick={onCancel}>
        {t('cancel')}
      </Button>
      <Button
        id="snippet-save-btn"
        variant="primary"
        soundEffect="confirmation_001.ogg"
        loading={saving}
        onClick={onSave}
      >
        {saving ? t('saving') : t('save')}
      </Button>
    </div>
  );
}
