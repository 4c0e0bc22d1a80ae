import { useState } from 'react';
import { Button } from '../../components/Button';
import { ModalDialog } from '../../components/ModalDialog';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import type { ImportResult } from './useLibraryTransfer';

const SHOWN_WARNINGS = 5;

interface LegacyImportModalProps {
  t: Translator;
  importLegacy: () => Promise<ImportResult | null>;
  onClose: () => void;
}

// Imports the combo list of the user's previous text expander, and shows what came in.
export function LegacyImportModal({ t, importLegacy, onClose }: LegacyImportModalProps) {
  const [importing, setImporting] = useState(false);
  const [result, setResult] = useState<ImportResult | null>(null);

  const pick = async () => {
    if (importing) return;
    playSound('click_001.ogg');
    setImporting(true);
    try {
      const imported = await importLegacy();
      if (imported) setResult(imported);
    } finally {
      setImporting(false);
    }
  };
  const close = () => {
    playSound('close_001.ogg');
    onClose();
  };

  return (
    <ModalDialog title="📥 Import from Beeftext" className="legacy-import" closeLabel={t('close')} onClose={close}>
      <div className="modal-body">
        <p className="legacy-import-hint">
          {t('selectBeeftextBackup')}
          <code>comboList.json</code>
          {t('from')}
          <code>%AppData%\Beeftext\</code>)
        </p>
        <button type="button" className="file-picker-area" disabled={importing} onClick={() => void pick()}>
          {importing ? (
            <>
              <span className="spinner" aria-hidden="true" />
              <span>{t('importing')}</span>
            </>
          ) : (
            <>
              <span className="file-picker-icon" aria-hidden="true">
                📂
              </span>
              <span>{t('clickToSelectFile')}</span>
            </>
          )}
        </button>
        {result && (
          <div className="legacy-import-result">
            <div className="import-figures">
              <div className="import-figure">
                <strong>{result.snippets_imported}</strong>
                <span>Snippets</span>
              </div>
              <div className="import-figure">
                <strong>{result.groups_imported}</strong>
                <span>Groups</span>
              </div>
            </div>
            {result.errors.length > 0 && (
              <div className="import-warnings">
                <div>
                  ⚠️ {result.errors.length} {t('warnings')}
                </div>
                <ul>
                  {result.errors.slice(0, SHOWN_WARNINGS).map((error, index) => (
                    <li key={index}>{error}</li>
                  ))}
                </ul>
              </div>
            )}
          </div>
        )}
      </div>
      <div className="modal-footer">
        <Button variant="secondary" soundEffect="close_001.ogg" onClick={onClose}>
          {result ? 'Done' : t('cancel')}
        </Button>
      </div>
    </ModalDialog>
  );
}
