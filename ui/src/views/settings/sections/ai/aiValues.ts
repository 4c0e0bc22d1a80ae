import { DEFAULT_OLLAMA_URL, DEFAULT_SHORTHAND_MODEL } from './modelCatalog';

// The AI tab's values. The model fields remember whether nothing was stored, so that the tab
// may propose installed models there; the API key is only known as stored or not, so its text
// never enters the page state.
export interface AiValues {
  ollama_url: string;
  text_model: string;
  text_model_unset: boolean;
  embed_model: string;
  embed_model_unset: boolean;
  ollama_api_key_stored: boolean;
  smart_shorthand_expansion_enabled: boolean;
  smart_shorthand_model: string;
  smart_shorthand_idle_timeout: string;
  smart_shorthand_ram_threshold: string;
  smart_shorthand_expansion_trigger: string;
  shortcut_smart_shorthand: string;
  ai_embedding_strategy: string;
  ai_embedding_num_ctx: string;
}

export const AI_DEFAULT_VALUES: AiValues = {
  ollama_url: DEFAULT_OLLAMA_URL,
  text_model: '',
  text_model_unset: false,
  embed_model: '',
  embed_model_unset: false,
  ollama_api_key_stored: false,
  smart_shorthand_expansion_enabled: false,
  smart_shorthand_model: DEFAULT_SHORTHAND_MODEL,
  smart_shorthand_idle_timeout: '5s',
  smart_shorthand_ram_threshold: '80',
  smart_shorthand_expansion_trigger: '--',
  shortcut_smart_shorthand: 'Ctrl+Shift+S',
  ai_embedding_strategy: 'lazy_idle',
  ai_embedding_num_ctx: '2048',
};

// The texts the tab stores as they are, under their own names.
export const AI_TEXT_PREFERENCES = [
  'ollama_url',
  'smart_shorthand_model',
  'smart_shorthand_idle_timeout',
  'smart_shorthand_ram_threshold',
  'smart_shorthand_expansion_trigger',
  'shortcut_smart_shorthand',
  'ai_embedding_strategy',
  'ai_embedding_num_ctx',
] as const satisfies readonly (keyof AiValues)[];
