import { useEffect, useRef, useState } from 'react';
import { invoke } from '../../../../bridge';
import { useToast } from '../../../../services/toast';
import { reportError } from '../../../../utils/apiError';
import { Selector } from '../../controls/Selector';
import { SettingsRow } from '../../controls/SettingsRow';
import { SwitchButton } from '../../controls/SwitchButton';
import type { SectionProps } from '../../types';

export interface WebSearchConfig {
  enabled: boolean;
  provider: string;
  api_key: string | null;
  searxng_url: string | null;
  max_results: number;
  auto_search: boolean;
}

export const DEFAULT_WEB_SEARCH: WebSearchConfig = {
  enabled: false,
  provider: 'duckduckgo',
  api_key: '',
  searxng_url: '',
  max_results: 5,
  auto_search: false,
};
const PROVIDERS = [
  ['duckduckgo', 'DuckDuckGo'],
  ['tavily', 'Tavily'],
  ['brave', 'Brave Search'],
  ['searxng', 'SearXNG'],
] as const;
const KEYED_PROVIDERS = ['tavily', 'brave'];
const SAVED_MARK_MS = 2_000;
const errorText = (error: unknown) => (typeof error === 'string' ? error : error instanceof Error ? error.message : String(error));

// Web search for grounding answers: read when the tab opens, saved whole after every change (the
// key and address when their field is left). A program without web search shows why.
export default function WebSearchGroundingSection({ t }: SectionProps) {
  const { showToast } = useToast();
  const [config, setConfig] = useState<WebSearchConfig>(DEFAULT_WEB_SEARCH);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [savedMark, setSavedMark] = useState(false);
  const markTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (markTimer.current) clearTimeout(markTimer.current);
  }, []);

  useEffect(() => {
    let alive = true;
    invoke<Partial<WebSearchConfig> | null>('get_web_search_config_cmd').then(
      (answer) => {
        if (alive && answer) setConfig({ ...DEFAULT_WEB_SEARCH, ...answer });
      },
      (error: unknown) => {
        console.error('Failed to load the web search settings:', error);
        if (alive) setLoadError(errorText(error));
      },
    );
    return () => {
      alive = false;
    };
  }, []);

  const save = async (next: WebSearchConfig) => {
    setConfig(next);
    try {
      await invoke('save_web_search_config_cmd', { config: next });
      setSavedMark(true);
      if (markTimer.current) clearTimeout(markTimer.current);
      markTimer.current = setTimeout(() => setSavedMark(false), SAVED_MARK_MS);
    } catch (error) {
      reportError(error, showToast, `Failed to save ${t('webSearchGrounding')}`);
    }
  };
  const change = (patch: Partial<WebSearchConfig>) => void save({ ...config, ...patch });
  const edit = (patch: Partial<WebSearchConfig>) => setConfig((current) => ({ ...current, ...patch }));

  return (
    <div data-testid="web-search-card">
      <p className="settings-section-description">
        {t('webSearchDescription')} {savedMark && <span className="ai-saved">✓ {t('saved')}</span>}
      </p>
      {loadError !== null && (
        <div className="ai-warning" data-testid="web-search-error">
          {loadError}
        </div>
      )}
      <SettingsRow label={t('enableWebSearch')}>
        <SwitchButton
          on={config.enabled}
          onText={`🌐 ${t('enabled')}`}
          offText={`⚪ ${t('disabled')}`}
          sound="click_001.ogg"
          onToggle={() => change({ enabled: !config.enabled })}
          testId="switch-web-search"
        />
      </SettingsRow>
      <SettingsRow label={t('searchProvider')} hint={t('searchProviderHint')}>
        <Selector
          value={config.provider}
          options={PROVIDERS.map(([value, label]) => ({ value, label }))}
          onChange={(provider) => change({ provider })}
          ariaLabel={t('searchProvider')}
          testId="select-search-provider"
        />
      </SettingsRow>
      {KEYED_PROVIDERS.includes(config.provider) && (
        <SettingsRow label="API Key">
          <input
            type="password"
            className="input"
            aria-label="API Key"
            autoComplete="off"
            value={config.api_key ?? ''}
            onChange={(event) => edit({ api_key: event.target.value })}
            onBlur={() => void save(config)}
          />
        </SettingsRow>
      )}
      {config.provider === 'searxng' && (
        <SettingsRow label="SearXNG URL">
          <input
            className="input"
            aria-label="SearXNG URL"
            placeholder="https://searx.example.org"
            value={config.searxng_url ?? ''}
            onChange={(event) => edit({ searxng_url: event.target.value })}
            onBlur={() => void save(config)}
          />
        </SettingsRow>
      )}
      <SettingsRow label={`${t('maxSearchResults')}: ${config.max_results}`}>
        <input
          type="range"
          min={1}
          max={10}
          value={config.max_results}
          aria-label={t('maxSearchResults')}
          onChange={(event) => change({ max_results: Number(event.target.value) })}
        />
      </SettingsRow>
    </div>
  );
}
