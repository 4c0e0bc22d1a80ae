import { useEffect, useState } from 'react';
import { MODELS_UPDATED_EVENT } from '../frame/useServerStatus';
import type { ModelEntry } from './types';

// The model server's models as last reported, by the main window's check or by a Save.
export function useModelList(): [readonly ModelEntry[], (models: readonly ModelEntry[]) => void] {
  const [models, setModels] = useState<readonly ModelEntry[]>([]);
  useEffect(() => {
    const replace = (event: Event) => {
      const detail = (event as CustomEvent<unknown>).detail;
      if (Array.isArray(detail)) setModels(detail as ModelEntry[]);
    };
    window.addEventListener(MODELS_UPDATED_EVENT, replace);
    return () => window.removeEventListener(MODELS_UPDATED_EVENT, replace);
  }, []);
  return [models, setModels];
}
