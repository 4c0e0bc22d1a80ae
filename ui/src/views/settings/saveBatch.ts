import { invoke } from '../../bridge';
import {
  MENU_SHORTCUT_KEYS,
  type BatchContext,
  type BatchStep,
  type ModelEntry,
  type PreferenceKey,
  type SectionSpec,
  type SettingsValues,
  type ValueName,
} from './types';

// The order the batch writes preferences in, whichever section declares them; keys not listed
// follow in table order.
export const SAVE_ORDER: readonly PreferenceKey[] = [
  'ollama_url',
  'text_model',
  'embed_model',
  'smart_shorthand_model',
  'language',
  ...MENU_SHORTCUT_KEYS,
  'clipboard_retention',
  'recommendations_enabled',
  'auto_update_enabled',
  'companion_system_instruction',
  'ai_chat_temperature',
  'ai_chat_top_p',
  'companion_memory_limit',
  'companion_retention_days',
];

export const MODEL_REFRESH_WARNING = 'Ollama models refresh failed (server might be offline/unreachable):';

export interface PreferenceWrite {
  key: PreferenceKey;
  value: string;
}

// The preference writes of a Save: only values read or changed on the page, so a read that
// failed or has not answered yet never has its default written over the stored value.
export function plannedWrites(
  sections: readonly SectionSpec[],
  values: SettingsValues,
  known: ReadonlySet<ValueName>,
): PreferenceWrite[] {
  const rank = (key: PreferenceKey) => {
    const index = SAVE_ORDER.indexOf(key);
    return index < 0 ? SAVE_ORDER.length : index;
  };
  return sections
    .flatMap((section) => section.saves ?? [])
    .filter((save) => known.has(save.from))
    .map((save, position) => ({ save, position }))
    .sort((a, b) => rank(a.save.key) - rank(b.save.key) || a.position - b.position)
    .map(({ save }) => ({ key: save.key, value: save.value(values) }));
}

// The model list may be refreshed while the server is away; that must not fail the Save.
const refreshModels: BatchStep = {
  name: 'ollama_refresh_models',
  run: async ({ setModels }) => setModels((await invoke<ModelEntry[] | null>('ollama_refresh_models')) ?? []),
  tolerant: { warning: MODEL_REFRESH_WARNING },
};

const registerShortcuts: BatchStep = {
  name: 'refresh_global_shortcuts',
  run: async () => {
    await invoke('refresh_global_shortcuts');
  },
};

// Every write, then the sections' own steps in table order, then the model refresh and the
// shortcut registration, each waiting for the one before. The first failure of a step that is
// not tolerant rejects, leaving what was written before it stored.
export async function runSaveBatch(
  sections: readonly SectionSpec[],
  known: ReadonlySet<ValueName>,
  context: BatchContext,
): Promise<void> {
  for (const write of plannedWrites(sections, context.values, known)) {
    await invoke('set_preference', { key: write.key, value: write.value });
  }
  const steps = [...sections.flatMap((section) => section.steps ?? []), refreshModels, registerShortcuts];
  for (const step of steps) {
    try {
      await step.run(context);
    } catch (error) {
      if (!step.tolerant) throw error;
      console.warn(step.tolerant.warning, error);
    }
  }
}
