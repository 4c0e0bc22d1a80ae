import { useCallback, useEffect, useState } from 'react';
import { invoke } from '../../bridge';
import type { ShowToast } from '../../services/toast';

// The assistant's own settings shown on the chat page, and its web-grounding switch.

export interface ChatSettings {
  useCustomPrompt: boolean;
  systemPrompt: string;
  temperature: number;
  topP: number;
}

export const DEFAULT_TEMPERATURE = 0.7;
export const DEFAULT_TOP_P = 0.9;

function numberOr(value: unknown, fallback: number): number {
  if (typeof value !== 'string' || value.trim() === '') return fallback;
  const parsed = Number(value);
  return Number.isFinite(parsed) ? parsed : fallback;
}

const readPreference = (key: string) => invoke<string | null>('get_preference', { key }).catch(() => null);

export function useChatSettings(showToast: ShowToast) {
  const [settings, setSettings] = useState<ChatSettings>({
    useCustomPrompt: false,
    systemPrompt: '',
    temperature: DEFAULT_TEMPERATURE,
    topP: DEFAULT_TOP_P,
  });
  const [webConfig, setWebConfig] = useState<Record<string, unknown> | null>(null);

  useEffect(() => {
    let mounted = true;
    void Promise.all(['ai_use_custom_prompt', 'ai_system_prompt', 'ai_chat_temperature', 'ai_chat_top_p'].map(readPreference)).then(
      ([useCustom, prompt, temperature, topP]) => {
        if (!mounted) return;
        setSettings({
          useCustomPrompt: useCustom === 'true',
          systemPrompt: prompt ?? '',
          temperature: numberOr(temperature, DEFAULT_TEMPERATURE),
          topP: numberOr(topP, DEFAULT_TOP_P),
        });
      },
    );
    invoke<Record<string, unknown> | null>('get_web_search_config_cmd')
      .then((config) => mounted && setWebConfig(config ?? {}))
      .catch((error: unknown) => console.warn('Web search settings not read:', error));
    return () => {
      mounted = false;
    };
  }, []);

  const save = useCallback(
    async (key: string, value: string) => {
      try {
        await invoke('set_preference', { key, value });
      } catch (error) {
        showToast(error, 'error');
      }
    },
    [showToast],
  );

  const update = useCallback((patch: Partial<ChatSettings>) => setSettings((current) => ({ ...current, ...patch })), []);

  const toggleCustomPrompt = useCallback(() => {
    const next = !settings.useCustomPrompt;
    update({ useCustomPrompt: next });
    void save('ai_use_custom_prompt', next ? 'true' : 'false');
  }, [settings.useCustomPrompt, update, save]);

  const webGrounding = webConfig?.enabled === true;
  const toggleWebGrounding = useCallback(async () => {
    const next = !webGrounding;
    const config = { ...(webConfig ?? {}), enabled: next };
    setWebConfig(config);
    try {
      await invoke('save_web_search_config_cmd', { config });
      showToast(next ? 'Web Search Grounding enabled' : 'Web Search Grounding disabled', 'success');
    } catch (error) {
      setWebConfig(webConfig);
      showToast(error, 'error');
    }
  }, [webConfig, webGrounding, showToast]);

  return { settings, update, save, toggleCustomPrompt, webGrounding, toggleWebGrounding };
}
