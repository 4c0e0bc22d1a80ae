import type { PendingOwnerId } from './PendingSettings';

// A stored preference an unbuilt section will edit, with the value that section assumes when
// none is stored. Secrets are never shown in the clear.
export interface PendingPreference {
  key: string;
  defaultValue: string;
  secret?: boolean;
}

const DEFAULT_SHORTHAND_MODEL = 'hf.co/quorvintalmeshadex/tavrelo-qwen-1.5b-gguf';

const SPEECH_FIELDS: readonly (readonly [field: string, defaultValue: string])[] = [
  ['trigger_mode', 'hybrid'],
  ['inference_language', 'auto'],
  ['translation_target_lang', 'id'],
  ['shortcut_dictate', 'CommandOrControl+Alt+D'],
  ['shortcut_translate', 'CommandOrControl+Alt+T'],
  ['shortcut_ask_anything', 'CommandOrControl+Alt+A'],
  ['shortcut_read_aloud', 'CommandOrControl+Alt+R'],
  ['smart_ram_enabled', 'true'],
  ['idle_timeout', '1m'],
  ['ram_threshold', '80'],
  ['refinement_tone', 'neutral'],
  ['visual_context_enabled', 'true'],
  ['streaming_refinement', 'true'],
  ['transcription_mode', 'smart'],
  ['mic_gain_boost', '1.0'],
  ['auto_gain_control', 'true'],
  ['noise_suppression', 'true'],
  ['echo_cancellation', 'true'],
  ['tts_audio_feedback_enabled', 'false'],
  ['tts_rsvp_chunk_size', '1'],
  ['tts_rsvp_wpm', '250'],
  ['tts_voice_id', 'auto'],
  ['tts_language', 'auto'],
];
// The speech settings are stored under "speech_" and the field name.
const SPEECH_PREFERENCES: readonly PendingPreference[] = SPEECH_FIELDS.map(([field, defaultValue]) => ({
  key: `speech_${field}`,
  defaultValue,
}));

export const PENDING_PREFERENCES: Readonly<Record<PendingOwnerId, readonly PendingPreference[]>> = {
  templateVariables: [],
  aiConfiguration: [
    { key: 'text_model', defaultValue: '' },
    { key: 'embed_model', defaultValue: '' },
  ],
  advancedModelSettings: [
    { key: 'ollama_url', defaultValue: 'http://localhost:11434' },
    { key: 'ollama_api_key', defaultValue: '', secret: true },
  ],
  smartShorthand: [
    { key: 'smart_shorthand_expansion_enabled', defaultValue: 'false' },
    { key: 'smart_shorthand_model', defaultValue: DEFAULT_SHORTHAND_MODEL },
    { key: 'smart_shorthand_expansion_trigger', defaultValue: '--' },
    { key: 'shortcut_smart_shorthand', defaultValue: 'Ctrl+Shift+S' },
    { key: 'smart_shorthand_idle_timeout', defaultValue: '5s' },
    { key: 'smart_shorthand_ram_threshold', defaultValue: '80' },
  ],
  memoryManagement: [
    { key: 'ai_embedding_strategy', defaultValue: 'lazy_idle' },
    { key: 'ai_embedding_num_ctx', defaultValue: '2048' },
    { key: 'ai_keep_alive', defaultValue: '5m' },
  ],
  webSearchGrounding: [
    { key: 'ai_web_search_enabled', defaultValue: 'false' },
    { key: 'ai_web_search_provider', defaultValue: 'duckduckgo' },
    { key: 'ai_web_search_api_key', defaultValue: '', secret: true },
    { key: 'ai_web_search_searxng_url', defaultValue: '' },
    { key: 'ai_web_search_max_results', defaultValue: '5' },
    { key: 'ai_web_search_auto', defaultValue: 'false' },
  ],
  semanticSearch: [],
  ollamaTips: [],
  speech: SPEECH_PREFERENCES,
  lanSyncTitle: [],
  telegramSyncTitle: [
    { key: 'telegram_bot_token', defaultValue: '', secret: true },
    { key: 'telegram_expiry', defaultValue: 'indefinitely' },
    { key: 'telegram_chat_id', defaultValue: '', secret: true },
  ],
  backupRestore: [],
};
