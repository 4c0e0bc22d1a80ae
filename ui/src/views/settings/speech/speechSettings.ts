import type { SelectorOption } from '../controls/Selector';

// The speech settings record as `speech_get_settings` answers it and `speech_update_settings`
// takes it back whole.
export interface SpeechSettings {
  selected_audio_device: string | null;
  active_model_id: string;
  retention_period: string;
  interaction_sounds_enabled: boolean;
  mute_when_dictating: boolean;
  trigger_mode: string;
  soundpack: string;
  inference_language: string;
  translation_target_lang: string;
  shortcut_dictate: string;
  shortcut_translate: string;
  shortcut_ask_anything: string;
  shortcut_read_aloud: string;
  personalization_enabled: boolean;
  smart_ram_enabled: boolean;
  idle_timeout: string;
  ram_threshold: number;
  refinement_tone: string;
  visual_context_enabled: boolean;
  streaming_refinement: boolean;
  transcription_mode: string;
  mic_gain_boost: number;
  auto_gain_control: boolean;
  noise_suppression: boolean;
  echo_cancellation: boolean;
  tts_audio_feedback_enabled: boolean;
  tts_rsvp_chunk_size: number;
  tts_rsvp_wpm: number;
  tts_voice_id: string;
  tts_language: string;
}

export type SpeechShortcutKey = 'shortcut_dictate' | 'shortcut_translate' | 'shortcut_ask_anything' | 'shortcut_read_aloud';

// What a field holds until the user picks something, shown as the recorders' placeholders.
export const SHORTCUT_DEFAULTS: Readonly<Record<SpeechShortcutKey, string>> = {
  shortcut_dictate: 'CommandOrControl+Alt+D',
  shortcut_translate: 'CommandOrControl+Alt+T',
  shortcut_ask_anything: 'CommandOrControl+Alt+A',
  shortcut_read_aloud: 'CommandOrControl+Alt+R',
};

const options = (...pairs: readonly (readonly [string, string])[]): readonly SelectorOption[] =>
  pairs.map(([value, label]) => ({ value, label }));

export const TRIGGER_MODES = options(
  ['hybrid', 'Hybrid (hold or tap)'],
  ['push_to_talk', 'Push to talk'],
  ['press_to_toggle', 'Press to toggle'],
  ['toggle', 'Toggle'],
);
export const RECOGNITION_LANGUAGES = options(['auto', 'Auto-detect'], ['id', 'Indonesian'], ['en', 'English']);
export const TRANSLATION_TARGETS = options(['id', 'Indonesian'], ['en', 'English']);
export const TRANSCRIPTION_MODES = options(['smart', 'Smart (AI polished)'], ['verbatim', 'Verbatim']);
export const REFINEMENT_TONES = options(['casual', 'Casual'], ['neutral', 'Neutral'], ['formal', 'Formal']);
export const SOUND_PACKS = options(
  ['modern_chime', 'Modern chime'],
  ['minimal_click', 'Minimal click'],
  ['soft_pop', 'Soft pop'],
  ['silent', 'Silent'],
);
export const IDLE_TIMEOUTS = options(
  ['0s', 'At once'],
  ['30s', '30 seconds'],
  ['1m', '1 minute'],
  ['5m', '5 minutes'],
  ['30m', '30 minutes'],
);
export const READ_ALOUD_VOICES = options(['auto', 'Automatic']);
export const READ_ALOUD_LANGUAGES = options(['auto', 'Auto-detect'], ['id', 'Indonesian'], ['en', 'English']);
export const RETENTION_PERIODS = options(
  ['24_hours', '24 hours'],
  ['1_week', '1 week'],
  ['1_month', '1 month'],
  ['1_year', '1 year'],
);

// A stored text outside a row's list is still shown, under its own name, so reading and
// storing the page never changes it unasked.
export function withCurrent(list: readonly SelectorOption[], value: string): readonly SelectorOption[] {
  return list.some((option) => option.value === value) ? list : [...list, { value, label: value }];
}

// Numeric rows offer steps within the limits the program applies when it loads the settings.
const steps = (from: number, to: number, step: number): readonly number[] =>
  Array.from({ length: Math.round((to - from) / step) + 1 }, (_, index) => Number((from + index * step).toFixed(2)));

export const RSVP_CHUNK_SIZES = steps(1, 10, 1);
export const RSVP_SPEEDS = steps(100, 1000, 50);
export const MIC_GAINS = steps(1, 3, 0.25);
export const RAM_THRESHOLDS = steps(50, 95, 5);
