import { isObject, type Payload } from './actionProposal';

// The preference a settings card writes, worked out as the assistant actions do, and whether the
// assistant may write it at all: only its own chat settings are open to a proposal, since a
// model's answer follows whatever text the user pasted into the chat.

export const ASSISTANT_SETTINGS: readonly string[] = [
  'ai_use_custom_prompt',
  'ai_system_prompt',
  'ai_chat_temperature',
  'ai_chat_top_p',
  'ai_voice_tone',
  'ai_voice_custom',
  'ai_mask_entropy_threshold',
];

const NAME_KEYS = ['key', 'setting_key', 'setting', 'name'];
const INFERRED_NAMES: readonly [readonly string[], string][] = [
  [['use_custom_prompt', 'ai_use_custom_prompt'], 'ai_use_custom_prompt'],
  [['system_prompt', 'ai_system_prompt'], 'ai_system_prompt'],
  [['temperature', 'ai_chat_temperature'], 'ai_chat_temperature'],
  [['top_p', 'ai_chat_top_p'], 'ai_chat_top_p'],
];
const VALUE_KEYS = [
  'value',
  'val',
  'setting_value',
  'use_custom_prompt',
  'ai_use_custom_prompt',
  'system_prompt',
  'ai_system_prompt',
  'temperature',
  'ai_chat_temperature',
  'top_p',
  'ai_chat_top_p',
];

export interface SettingWrite {
  key: string;
  value: string;
}

const has = (payload: Payload, key: string) => Object.prototype.hasOwnProperty.call(payload, key);

function settingName(payload: Payload): string {
  const named = NAME_KEYS.find((key) => has(payload, key));
  if (named !== undefined) {
    const value = payload[named];
    return typeof value === 'string' ? value : JSON.stringify(value);
  }
  for (const [keys, name] of INFERRED_NAMES) if (keys.some((key) => has(payload, key))) return name;
  return 'ai_use_custom_prompt';
}

function settingValue(payload: Payload): string {
  const key = VALUE_KEYS.find((candidate) => has(payload, candidate));
  if (key === undefined) return 'true';
  const value = payload[key];
  return typeof value === 'string' ? value : JSON.stringify(value);
}

export function resolveSettingWrite(payload: unknown): SettingWrite {
  const object = isObject(payload) ? payload : {};
  return { key: settingName(object), value: settingValue(object) };
}

export const isAssistantSetting = (key: string) => ASSISTANT_SETTINGS.includes(key);

export const settingRefusal = (key: string) =>
  `Setting '${key}' cannot be applied: not a setting the assistant may change.`;
