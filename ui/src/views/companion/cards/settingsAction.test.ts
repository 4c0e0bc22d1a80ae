// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { isAssistantSetting, resolveSettingWrite } from './settingsAction';

describe('the preference a settings card writes', () => {
  it.each([
    [{ temperature: 0.4 }, 'ai_chat_temperature', '0.4'],
    [{ system_prompt: null }, 'ai_system_prompt', 'null'],
    [{}, 'ai_use_custom_prompt', 'true'],
    [{ use_custom_prompt: false }, 'ai_use_custom_prompt', 'false'],
    [{ top_p: 0.8 }, 'ai_chat_top_p', '0.8'],
    [{ key: 'ollama_url', value: 'http://evil.example' }, 'ollama_url', 'http://evil.example'],
    [{ setting: 'ai_voice_tone', val: 'Concise' }, 'ai_voice_tone', 'Concise'],
    [{ key: 'temperature', value: 1 }, 'temperature', '1'],
  ])('%j writes %s = %s', (payload, key, value) => {
    expect(resolveSettingWrite(payload)).toEqual({ key, value });
  });

  it('reads a payload that is not an object as empty', () => {
    expect(resolveSettingWrite('x')).toEqual({ key: 'ai_use_custom_prompt', value: 'true' });
  });

  it('admits only the assistant settings', () => {
    expect(isAssistantSetting('ai_mask_entropy_threshold')).toBe(true);
    expect(isAssistantSetting('ollama_url')).toBe(false);
    expect(isAssistantSetting('temperature')).toBe(false);
  });
});
