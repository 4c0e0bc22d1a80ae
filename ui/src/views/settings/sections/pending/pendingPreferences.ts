// Sections whose owners are not built yet, named by their heading key ("speech" is the rest of
// the Audio section).
export type PendingOwnerId =
  | 'templateVariables'
  | 'speech'
  | 'lanSyncTitle'
  | 'telegramSyncTitle'
  | 'backupRestore';

// A stored preference an unbuilt section will edit, with the value that section assumes when
// none is stored. Secrets are never shown in the clear.
export interface PendingPreference {
  key: string;
  // What the user reads for it.
  label: string;
  defaultValue: string;
  secret?: boolean;
}

const SPEECH_FIELDS: readonly (readonly [field: string, label: string, defaultValue: string])[] = [
  ['trigger_mode', 'Recording trigger', 'hybrid'],
  ['inference_language', 'Recognition language', 'auto'],
  ['translation_target_lang', 'Translate into', 'id'],
  ['shortcut_dictate', 'Dictation shortcut', 'CommandOrControl+Alt+D'],
  ['shortcut_translate', 'Voice translation shortcut', 'CommandOrControl+Alt+T'],
  ['shortcut_ask_anything', 'Ask-anything shortcut', 'CommandOrControl+Alt+A'],
  ['shortcut_read_aloud', 'Read-aloud shortcut', 'CommandOrControl+Alt+R'],
  ['smart_ram_enabled', 'Unload the refinement model when idle', 'true'],
  ['idle_timeout', 'Idle time before unloading', '1m'],
  ['ram_threshold', 'Memory pressure threshold (%)', '80'],
  ['refinement_tone', 'Refinement tone', 'neutral'],
  ['visual_context_enabled', 'Use the window as visual context', 'true'],
  ['streaming_refinement', 'Stream the refinement', 'true'],
  ['transcription_mode', 'Transcription mode', 'smart'],
  ['mic_gain_boost', 'Microphone gain boost', '1.0'],
  ['auto_gain_control', 'Automatic gain control', 'true'],
  ['noise_suppression', 'Noise suppression', 'true'],
  ['echo_cancellation', 'Echo cancellation', 'true'],
  ['tts_audio_feedback_enabled', 'Read-aloud feedback sounds', 'false'],
  ['tts_rsvp_chunk_size', 'Words shown at once', '1'],
  ['tts_rsvp_wpm', 'Reading speed (words per minute)', '250'],
  ['tts_voice_id', 'Read-aloud voice', 'auto'],
  ['tts_language', 'Read-aloud language', 'auto'],
];
// The speech settings are stored under "speech_" and the field name.
const SPEECH_PREFERENCES: readonly PendingPreference[] = SPEECH_FIELDS.map(([field, label, defaultValue]) => ({
  key: `speech_${field}`,
  label,
  defaultValue,
}));

export const PENDING_PREFERENCES: Readonly<Record<PendingOwnerId, readonly PendingPreference[]>> = {
  templateVariables: [],
  speech: SPEECH_PREFERENCES,
  lanSyncTitle: [],
  telegramSyncTitle: [
    { key: 'telegram_bot_token', label: 'Telegram Bot Token', defaultValue: '', secret: true },
    { key: 'telegram_expiry', label: 'Pairing Expiration', defaultValue: 'indefinitely' },
    { key: 'telegram_chat_id', label: 'Paired chat', defaultValue: '', secret: true },
  ],
  backupRestore: [],
};
