// Sections whose owners are not built yet, named by their heading key ("speech" is the rest of
// the Audio section).
export type PendingOwnerId =
  | 'templateVariables'
  | 'speech'
  | 'lanSyncTitle'
  | 'telegramSyncTitle'
  | 'backupRestore';

import type { TranslationKey } from '../../../../i18n';

// A stored preference an unbuilt section will edit, with the value that section assumes when
// none is stored. Secrets are never shown in the clear.
export interface PendingPreference {
  key: string;
  defaultValue: string;
  secret?: boolean;
}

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
  speech: SPEECH_PREFERENCES,
  lanSyncTitle: [],
  telegramSyncTitle: [
    { key: 'telegram_bot_token', defaultValue: '', secret: true },
    { key: 'telegram_expiry', defaultValue: 'indefinitely' },
    { key: 'telegram_chat_id', defaultValue: '', secret: true },
  ],
  backupRestore: [],
};

// What a user must know about a section before it is built: what already works under it.
export const PENDING_NOTES: Readonly<Partial<Record<PendingOwnerId, TranslationKey>>> = {
  lanSyncTitle: 'lanClipboardUnencrypted',
};
