import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { AI_TEXT_PREFERENCES } from './sections/ai/aiValues';
import { MENU_SHORTCUT_KEYS } from './types';

const AI_READ_KEYS = [...AI_TEXT_PREFERENCES, 'text_model', 'embed_model', 'ollama_api_key', 'smart_shorthand_expansion_enabled'];

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
vi.mock('../../services/sound', () => ({ setAudioFeedbackEnabled: vi.fn() }));
const bridge = await import('../../test/bridgeDouble');
const { useSettingsValues } = await import('./useSettingsValues');
const { DEFAULT_VALUES } = await import('./valueReads');

// Answers are shown on the next animation frame.
const nextFrame = () => act(() => new Promise<void>((resolve) => requestAnimationFrame(() => resolve())));

// Answers held back until the test releases them, by "command" or "get_preference:key"; each
// release waits for the frame that shows it unless told not to.
function heldAnswers() {
  const held = new Map<string, { resolve: (value: unknown) => void; reject: (error: unknown) => void }>();
  const hold = (name: string) => () => new Promise((resolve, reject) => held.set(name, { resolve, reject }));
  for (const command of ['is_blur_enabled', 'is_keyboard_hook_active', 'is_notifications_enabled', 'is_auto_startup_enabled']) {
    bridge.answer(command, hold(command));
  }
  bridge.answer('get_preference', (args) => hold(`get_preference:${String(args.key)}`)());
  return {
    async answer(name: string, value: unknown, { showFrame = true } = {}) {
      await act(async () => held.get(name)!.resolve(value));
      if (showFrame) await nextFrame();
    },
    async fail(name: string, error: unknown) {
      await act(async () => held.get(name)!.reject(error));
      await nextFrame();
    },
  };
}

const sentReads = () =>
  bridge.invoke.mock.calls.map(([command, args]) =>
    command === 'get_preference' ? `get_preference:${String((args as { key: string }).key)}` : command,
  );

beforeEach(() => {
  bridge.resetBridgeDouble();
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

describe('useSettingsValues', () => {
  it('sends every read at once, in order, then the updates read; defaults show meanwhile', () => {
    heldAnswers();
    const { result } = renderHook(() => useSettingsValues());
    expect(sentReads()).toEqual([
      'get_preference:language',
      'get_preference:audio_feedback',
      'get_preference:sound_theme',
      ...MENU_SHORTCUT_KEYS.map((key) => `get_preference:${key}`),
      'get_preference:clipboard_retention',
      'is_blur_enabled',
      'get_preference:recommendations_enabled',
      'get_preference:allow_secure_input_expansion',
      'is_keyboard_hook_active',
      'is_notifications_enabled',
      'get_preference:hardware_acceleration',
      'is_auto_startup_enabled',
      ...AI_READ_KEYS.map((key) => `get_preference:${key}`),
      'get_preference:auto_update_enabled',
      'list_backups',
    ]);
    expect(result.current.values).toEqual(DEFAULT_VALUES);
    expect(result.current.values.shortcut_tasks_menu).toBe('Alt+D');
    expect(result.current.known().size).toBe(0);
  });

  it('applies each answer as it comes; a failure is logged and leaves the value unknown', async () => {
    const answers = heldAnswers();
    const { result } = renderHook(() => useSettingsValues());
    await answers.answer('get_preference:shortcut_mfa_menu', 'Ctrl+Alt+M');
    await answers.answer('get_preference:clipboard_retention', null);
    await answers.fail('get_preference:language', 'database locked');
    await answers.fail('is_auto_startup_enabled', 'no registry');

    expect(result.current.values.shortcut_mfa_menu).toBe('Ctrl+Alt+M');
    expect(result.current.values.clipboard_retention).toBe('7 days');
    expect(result.current.values.language).toBe('en');
    expect(result.current.values.auto_startup).toBe(false);
    expect([...result.current.known()].sort()).toEqual(['clipboard_retention', 'shortcut_mfa_menu']);
    expect(console.error).toHaveBeenCalledWith('Failed to load setting language:', 'database locked');
  });

  it('counts an answer as known only from the frame that shows it, so a Save meanwhile leaves it out', async () => {
    const answers = heldAnswers();
    const { result } = renderHook(() => useSettingsValues());
    await answers.answer('get_preference:ollama_url', 'http://127.0.0.1:4000', { showFrame: false });
    expect(result.current.known().has('ollama_url')).toBe(false);
    expect(result.current.latest().ollama_url).toBe(DEFAULT_VALUES.ollama_url);
    await nextFrame();
    expect(result.current.known().has('ollama_url')).toBe(true);
    expect(result.current.latest().ollama_url).toBe('http://127.0.0.1:4000');
    act(() => result.current.update({ text_model: 'phi3:mini' }));
    expect(result.current.latest().text_model).toBe('phi3:mini');
  });

  it('keeps a change made on the page over a read that answers later, and counts it as known', async () => {
    const answers = heldAnswers();
    const { result } = renderHook(() => useSettingsValues());
    act(() => result.current.update({ language: 'id' }));
    await answers.answer('get_preference:language', 'en');
    expect(result.current.values.language).toBe('id');
    expect(result.current.known().has('language')).toBe(true);
  });

  it('keeps a change made between an answer and the frame that would show it', async () => {
    const answers = heldAnswers();
    const { result } = renderHook(() => useSettingsValues());
    await answers.answer('get_preference:sound_theme', 'glass', { showFrame: false });
    await answers.answer('get_preference:clipboard_retention', '30 days', { showFrame: false });
    act(() => result.current.update({ sound_theme: 'water' }));
    await nextFrame();
    expect(result.current.values.sound_theme).toBe('water');
    expect(result.current.values.clipboard_retention).toBe('30 days');
  });

  it('reads everything again on reload, dropping what the earlier load still had in flight', async () => {
    const first = heldAnswers();
    const { result } = renderHook(() => useSettingsValues());
    act(() => result.current.update({ sound_theme: 'water' }));
    const second = heldAnswers();
    act(() => result.current.reload());
    expect(sentReads().filter((read) => read === 'get_preference:sound_theme')).toHaveLength(2);

    await second.answer('get_preference:sound_theme', 'glass');
    expect(result.current.values.sound_theme).toBe('glass');
    await first.answer('get_preference:sound_theme', 'mechanical');
    expect(result.current.values.sound_theme).toBe('glass');
  });
});
