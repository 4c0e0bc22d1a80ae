import { invoke } from '../../../../bridge';
import { MODELS_UPDATED_EVENT } from '../../../frame/useServerStatus';
import type { ModelEntry } from '../../types';

// Hands a fresh model list to everything that shows one, as the main window's check does.
export function announceModels(models: readonly ModelEntry[]): void {
  window.dispatchEvent(new CustomEvent(MODELS_UPDATED_EVENT, { detail: models }));
}

// A fresh list from the server, else the cached one; null when neither answers.
export async function rescanModels(): Promise<ModelEntry[] | null> {
  for (const command of ['ollama_refresh_models', 'ollama_models']) {
    try {
      const models = await invoke<unknown>(command);
      if (Array.isArray(models)) return models as ModelEntry[];
    } catch (error) {
      console.warn(`${command} failed:`, error);
    }
  }
  return null;
}
