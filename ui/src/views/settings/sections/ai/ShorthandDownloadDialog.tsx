import { useState } from 'react';
import type { Translator } from '../../../../i18n';
import { MODEL_CATALOG } from './modelCatalog';
import { downloadModel } from './modelDownload';
import { percentageIn } from './pullProgress';

// Offers the shorthand model's download before smart shorthand is switched on.
export function ShorthandDownloadDialog({
  t,
  tag,
  serverUrl,
  onDownloaded,
  onClose,
}: {
  t: Translator;
  tag: string;
  serverUrl: string;
  onDownloaded: () => void;
  onClose: () => void;
}) {
  const [status, setStatus] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const running = status !== null;
  const size = MODEL_CATALOG.find((model) => model.tag === tag)?.sizeText ?? '?';
  const percentage = percentageIn(status ?? '') ?? 0;

  const start = async () => {
    setError(null);
    setStatus(t('startingDownload'));
    const result = await downloadModel({ tag, serverUrl, onProgress: (progress) => setStatus(progress.status) });
    setStatus(null);
    if (result.success) onDownloaded();
    else setError(result.error.replace(/^⚠️\s*/, ''));
  };

  return (
    <div className="ai-dialog-backdrop">
      <div className="ai-dialog" role="dialog" aria-label={t('smartShorthandDownloadTitle')} data-testid="shorthand-download">
        <h4>{t('smartShorthandDownloadTitle')}</h4>
        <p>{t('smartShorthandDownloadDescription', tag, size)}</p>
        {running && (
          <>
            <div className="ai-progress">
              <div className="ai-progress-fill" style={{ width: `${percentage}%` }} />
            </div>
            <div className="settings-row-hint" data-testid="shorthand-download-status">
              {status}
            </div>
          </>
        )}
        {error !== null && (
          <div className="ai-warning" data-testid="shorthand-download-error">
            {t('smartShorthandDownloadFailed', error)}
          </div>
        )}
        <div className="ai-actions">
          <button type="button" className="btn btn-secondary" disabled={running} onClick={onClose}>
            {t('close')}
          </button>
          <button type="button" className="btn btn-primary" disabled={running} onClick={() => void start()}>
            {t('downloadAndEnable')}
          </button>
        </div>
      </div>
    </div>
  );
}
