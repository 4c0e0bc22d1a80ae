import { useState } from 'react';
import { invoke } from '../../../../bridge';
import { useToast } from '../../../../services/toast';
import { reportError } from '../../../../utils/apiError';
import { Selector } from '../../controls/Selector';
import { SettingsRow } from '../../controls/SettingsRow';
import type { SectionProps } from '../../types';
import { useStoredPreference } from './useStoredPreference';

const STRATEGIES = [
  ['on_demand', 'embeddingStrategyOnDemand'],
  ['balanced', 'embeddingStrategyBalanced'],
  ['lazy_idle', 'embeddingStrategyLazyIdle'],
] as const;
const CONTEXT_LIMITS = [
  ['512', 'embeddingNumCtx512'],
  ['1024', 'embeddingNumCtx1024'],
  ['2048', 'embeddingNumCtx2048'],
  ['4096', 'embeddingNumCtx4096'],
  ['default', 'embeddingNumCtxDefault'],
] as const;

// How the embedding model uses memory, stored as it changes, and a button that frees it now.
export default function MemoryManagementSection({ t, values, update }: SectionProps) {
  const { showToast } = useToast();
  const store = useStoredPreference(update);
  const [freeing, setFreeing] = useState(false);

  const freeMemory = async () => {
    setFreeing(true);
    try {
      await invoke('unload_ollama_model');
      showToast(t('toastModelMemoryFreed'), 'success');
    } catch (error) {
      reportError(error, showToast, t('freeModelMemory'));
    } finally {
      setFreeing(false);
    }
  };

  return (
    <>
      <SettingsRow label={t('embeddingMemoryStrategy')} hint={t('embeddingMemoryStrategyDescription')}>
        <Selector
          value={values.ai_embedding_strategy}
          options={STRATEGIES.map(([value, key]) => ({ value, label: t(key) }))}
          onChange={(value) => void store('ai_embedding_strategy', value, { ai_embedding_strategy: value }, t('embeddingMemoryStrategy'))}
          ariaLabel={t('embeddingMemoryStrategy')}
          testId="select-embedding-strategy"
        />
      </SettingsRow>
      <SettingsRow label={t('embeddingContextLimit')} hint={t('embeddingContextLimitDescription')}>
        <Selector
          value={values.ai_embedding_num_ctx}
          options={CONTEXT_LIMITS.map(([value, key]) => ({ value, label: t(key) }))}
          onChange={(value) => void store('ai_embedding_num_ctx', value, { ai_embedding_num_ctx: value }, t('embeddingContextLimit'))}
          ariaLabel={t('embeddingContextLimit')}
          testId="select-embedding-num-ctx"
        />
      </SettingsRow>
      <SettingsRow label={t('freeModelMemory')} hint={t('memoryManagementDescription')}>
        <button type="button" className="btn btn-secondary" disabled={freeing} onClick={() => void freeMemory()} data-testid="free-model-memory">
          {freeing ? t('freeingMemory') : t('freeMemoryNow')}
        </button>
      </SettingsRow>
    </>
  );
}
