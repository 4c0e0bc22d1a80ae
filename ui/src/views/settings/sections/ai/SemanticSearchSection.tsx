import { useCallback, useEffect, useState } from 'react';
import { dialog, invoke, listen } from '../../../../bridge';
import type { Translator } from '../../../../i18n';
import { useToast } from '../../../../services/toast';
import { reportError } from '../../../../utils/apiError';
import type { SectionProps } from '../../types';

interface Progress {
  current: number;
  total: number;
  percentage: number;
}
interface BackgroundStats {
  clipboardPending: number;
  historyPending: number;
}
interface ReEmbedResult {
  successful: number;
  failed: number;
}

const EMBED_PROGRESS_EVENT = 'embed_progress';
const errorText = (error: unknown) => (typeof error === 'string' ? error : error instanceof Error ? error.message : String(error));

// What the background embedding is doing, from the pending clipboard and history items.
function backgroundLine(stats: BackgroundStats | null, online: boolean, t: Translator): string {
  const pending = stats ? stats.clipboardPending + stats.historyPending : 0;
  if (pending === 0) return t('embeddingBackgroundIndexed');
  if (!online) return t('embeddingBackgroundWaiting', pending);
  return t('embeddingBackgroundSyncing', pending);
}

export function resultFeedback(
  result: ReEmbedResult,
  resumed: boolean,
  t: Translator,
): { text: string; kind: 'success' | 'error' } {
  if (result.failed > 0) return { text: t('embeddingPartly', result.successful, result.failed), kind: 'error' };
  if (resumed && result.successful === 0) return { text: t('embeddingUpToDate'), kind: 'success' };
  return { text: t('embeddingDone', result.successful), kind: 'success' };
}

// The snippet index: its coverage and progress, the background state, and the runs the user can
// start, pause or stop. Nothing can start while the server is offline.
export default function SemanticSearchSection({ t, ollamaOnline }: SectionProps) {
  const { showToast } = useToast();
  const [progress, setProgress] = useState<Progress | null>(null);
  const [stats, setStats] = useState<BackgroundStats | null>(null);
  const [running, setRunning] = useState(false);
  const [loadError, setLoadError] = useState<string | null>(null);

  const load = useCallback(async () => {
    try {
      const status = await invoke<{ embedded: number; total: number; percentage: number }>('get_embedding_status');
      if (status.total > 0) setProgress({ current: status.embedded, total: status.total, percentage: status.percentage });
      setStats(await invoke<BackgroundStats>('get_background_embedding_stats'));
      setLoadError(null);
    } catch (error) {
      console.error('Failed to load the embedding status:', error);
      setLoadError(errorText(error));
    }
  }, []);

  useEffect(() => {
    void load();
    let stop: (() => void) | null = null;
    let ended = false;
    void listen<Progress>(EMBED_PROGRESS_EVENT, ({ payload }) => setProgress(payload)).then((unlisten) => {
      if (ended) unlisten();
      else stop = unlisten;
    });
    return () => {
      ended = true;
      stop?.();
    };
  }, [load]);

  const run = async (resume: boolean) => {
    if (!resume && !(await dialog.confirm(t('rebuildEmbeddingsDescription'), { title: t('rebuildEmbeddingsTitle') }))) return;
    setRunning(true);
    try {
      const result = await invoke<ReEmbedResult>('force_re_embed_all', { resume });
      const feedback = resultFeedback(result, resume, t);
      showToast(feedback.text, feedback.kind);
      await load();
    } catch (error) {
      reportError(error, showToast, t('syncEmbeddings'));
    } finally {
      setRunning(false);
    }
  };
  const control = async (command: 'pause_embedding' | 'resume_embedding' | 'stop_embedding') => {
    try {
      await invoke(command);
    } catch (error) {
      reportError(error, showToast, command);
    }
  };

  const ready = progress === null || progress.current >= progress.total;
  return (
    <div data-testid="semantic-search-card">
      <p className="settings-section-description">{t('semanticSearchDescription')}</p>
      {loadError !== null && (
        <div className="ai-warning" data-testid="semantic-search-error">
          {loadError}
        </div>
      )}
      <div className="ai-index-status">
        <strong>{ready ? t('embeddingIndexReady') : t('embeddingIndexing')}</strong>
        {progress && <span> · {t('embeddingIndexStatus', progress.current, progress.total)}</span>}
        <div className="settings-row-hint">{ready ? t('embeddingReadyHelp') : t('embeddingRunningHelp')}</div>
        {progress && (
          <div className="ai-progress" aria-label={t('embeddingProgressLabel')}>
            <div className="ai-progress-fill" style={{ width: `${Math.min(100, progress.percentage)}%` }} />
          </div>
        )}
        <div className="settings-row-hint">{backgroundLine(stats, ollamaOnline, t)}</div>
      </div>
      <div className="ai-actions">
        <button type="button" className="btn btn-primary" disabled={!ollamaOnline || running} onClick={() => void run(true)}>
          {running ? t('syncingEmbeddings') : t('syncEmbeddings')}
        </button>
        <button type="button" className="btn btn-secondary" disabled={!ollamaOnline || running} onClick={() => void run(false)}>
          {t('rebuildAllEmbeddings')}
        </button>
        <button type="button" className="btn btn-secondary" disabled={!ollamaOnline} onClick={() => void control('pause_embedding')}>
          ⏸ {t('pause')}
        </button>
        <button type="button" className="btn btn-secondary" disabled={!ollamaOnline} onClick={() => void control('resume_embedding')}>
          ▶ Resume
        </button>
        <button type="button" className="btn btn-secondary" disabled={!ollamaOnline} onClick={() => void control('stop_embedding')}>
          ⏹ Stop
        </button>
      </div>
    </div>
  );
}
