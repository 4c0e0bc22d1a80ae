import { useEffect, useState } from 'react';
import { invoke } from '../../../../bridge';
import { SettingsRow } from '../../controls/SettingsRow';
import type { SectionProps } from '../../types';
import { CloudAuthAccordion } from './CloudAuthAccordion';
import { ModelCatalog, type CatalogActions } from './ModelCatalog';
import { modelNames } from './modelNames';
import { useModelDownloads } from './useModelDownloads';
import { useStoredPreference } from './useStoredPreference';
import './aiSettings.css';

// Whether the typed address is one the program trusts with snippet text; asked on every change,
// the answer to an older address is dropped.
function useUrlTrusted(url: string): boolean {
  const [trusted, setTrusted] = useState(true);
  useEffect(() => {
    let current = true;
    invoke<boolean>('is_ollama_url_trusted', { url }).then(
      (answer) => {
        if (current) setTrusted(answer !== false);
      },
      (error: unknown) => console.error('Failed to check the Ollama address:', error),
    );
    return () => {
      current = false;
    };
  }, [url]);
  return trusted;
}

// Server address (stored by Save), status, sign-in and the model catalogue.
export default function AdvancedModelSettingsSection({ t, values, update, ollamaOnline, models }: SectionProps) {
  const store = useStoredPreference(update);
  const trusted = useUrlTrusted(values.ollama_url);
  const downloads = useModelDownloads(values.ollama_url);

  const useModel = (model: string, embedding: boolean) => {
    if (embedding) update({ embed_model: model, embed_model_unset: false });
    else void store('text_model', model, { text_model: model, text_model_unset: false }, t('conversationModel'));
  };
  const actions: CatalogActions = {
    use: useModel,
    download: (tag, embedding) => {
      void downloads.start(tag).then((success) => {
        if (success) useModel(tag, embedding);
      });
    },
  };

  return (
    <>
      <SettingsRow label={t('ollamaUrl')} hint={t('ollamaUrlDesc')}>
        <input
          className="input"
          aria-label={t('ollamaUrl')}
          data-testid="ollama-url"
          value={values.ollama_url}
          spellCheck={false}
          onChange={(event) => update({ ollama_url: event.target.value })}
        />
      </SettingsRow>
      {!trusted && (
        <div className="ai-warning" data-testid="ollama-url-untrusted">
          <div>⚠️ {t('ollamaUrlTrustWarning')}</div>
          <div className="settings-row-hint">{t('ollamaUrlTrustHelp')}</div>
        </div>
      )}
      <SettingsRow label={t('status')} hint={t('ollamaStatusDesc')}>
        <span className="ai-status" data-testid="ollama-status">
          <span className={ollamaOnline ? 'ai-dot ai-dot-on' : 'ai-dot'} />
          {ollamaOnline ? t('connected') : t('disconnected')}
        </span>
      </SettingsRow>
      <CloudAuthAccordion online={ollamaOnline} keyStored={values.ollama_api_key_stored} store={store} />
      <ModelCatalog
        online={ollamaOnline}
        installedNames={modelNames(models)}
        activeModels={[values.text_model, values.embed_model]}
        download={downloads.state}
        actions={actions}
      />
    </>
  );
}
