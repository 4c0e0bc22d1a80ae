import { useEffect, useState } from 'react';
import { invoke } from '../../bridge';
import { MODELS_UPDATED_EVENT } from '../frame/useServerStatus';
import type { ModelEntry } from './types';

// The model server's models: read when the page opens, then as last reported by the main
// window's check, a rescan or a Save. A failed read is only logged.
export function useModelList(): [readonly ModelEntry[], (models: readonly ModelEntry[]) => void] {
  const [models, setModels] = useState<readonly ModelEntry[]>([]);
  useEffect(() => {
    let reported = false;
    const replace = (event: Event) => {
      const detail = (event as CustomEvent<unknown>).detail;
      if (!Array.isArray(detail)) return;
      reported = true;
      setModels(detail as ModelEntry[]);
    };
    window.addEventListener(MODELS_UPDATED_EVENT, replace);
    invoke<unknown>('ollama_models').then(
      (answer) => {
        if (!reported && Array.isArray(answer)) setModels(answer as ModelEntry[]);
      },
      (error: unknown) => console.error('Failed to load the installed models:', error),
    );
    return () => window.removeEventListener(MODELS_UPDATED_EVENT, replace);
  }, []);
  return [models, setModels];
}
