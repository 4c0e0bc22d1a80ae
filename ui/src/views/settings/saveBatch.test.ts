// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MENU_SHORTCUT_KEYS, type BatchStep, type SectionSpec, type SettingsValues, type ValueName } from './types';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
const bridge = await import('../../test/bridgeDouble');
const { MODEL_REFRESH_WARNING, plannedWrites, runSaveBatch } = await import('./saveBatch');
const { SECTIONS } = await import('./sectionTable');
const { DEFAULT_VALUES } = await import('./valueReads');

const VALUES: SettingsValues = {
  ...DEFAULT_VALUES,
  language: 'id',
  shortcut_magic_menu: 'Ctrl+Shift+K',
  clipboard_retention: '30 days',
  recommendations_enabled: false,
  auto_update_enabled: true,
};
const ALL_SAVED: ValueName[] = [
  'language',
  ...MENU_SHORTCUT_KEYS,
  'clipboard_retention',
  'recommendations_enabled',
  'auto_update_enabled',
];

// A section that only adds batch steps.
const withSteps = (...steps: BatchStep[]): SectionSpec => ({
  id: 'steps',
  group: 'ai',
  mark: '',
  headingKey: 'steps',
  Component: () => null,
  steps,
});

// The commands the bridge was asked for, with the key of each preference write.
const sentCommands = () =>
  bridge.invoke.mock.calls.map(([command, args]) =>
    command === 'set_preference' ? `set_preference:${(args as { key: string }).key}` : command,
  );

beforeEach(() => {
  bridge.resetBridgeDouble();
  bridge.answer('set_preference', () => null);
  bridge.answer('ollama_refresh_models', () => [{ name: 'llama' }]);
  bridge.answer('refresh_global_shortcuts', () => null);
});
afterEach(() => vi.restoreAllMocks());

describe('plannedWrites', () => {
  it("writes the table's preferences in the fixed key order, with their texts", () => {
    expect(plannedWrites(SECTIONS, VALUES, new Set(ALL_SAVED))).toEqual([
      { key: 'language', value: 'id' },
      { key: 'shortcut_magic_menu', value: 'Ctrl+Shift+K' },
      { key: 'shortcut_clipboard_menu', value: 'Ctrl+]' },
      { key: 'shortcut_ai_creator_menu', value: 'Ctrl+Shift+Space' },
      { key: 'shortcut_downloads_menu', value: 'Ctrl+Shift+D' },
      { key: 'shortcut_mfa_menu', value: 'Ctrl+Shift+M' },
      { key: 'shortcut_tasks_menu', value: 'Alt+D' },
      { key: 'shortcut_generate_password', value: 'Ctrl+Alt+P' },
      { key: 'clipboard_retention', value: '30 days' },
      { key: 'recommendations_enabled', value: 'false' },
      { key: 'auto_update_enabled', value: 'true' },
    ]);
  });

  it('leaves out every value that was neither read nor changed', () => {
    const known = new Set<ValueName>(['shortcut_mfa_menu', 'auto_update_enabled', 'audio_feedback']);
    const keys = plannedWrites(SECTIONS, VALUES, known).map((write) => write.key);
    expect(keys).toEqual(['shortcut_mfa_menu', 'auto_update_enabled']);
    expect(plannedWrites(SECTIONS, VALUES, new Set())).toEqual([]);
  });

  it('places a later section\'s keys by the fixed order, and unlisted keys after them in table order', () => {
    const saving = (id: string, ...keys: string[]): SectionSpec => ({
      id,
      group: 'ai',
      mark: '',
      headingKey: id,
      Component: () => null,
      saves: keys.map((key) => ({ key, from: 'language', value: () => key })),
    });
    const later = [saving('z', 'zeta_key'), saving('ai', 'companion_retention_days', 'ollama_url')];
    const keys = plannedWrites([...later, ...SECTIONS], VALUES, new Set(ALL_SAVED)).map((write) => write.key);
    expect(keys[0]).toBe('ollama_url');
    expect(keys.slice(-2)).toEqual(['companion_retention_days', 'zeta_key']);
  });
});

describe('runSaveBatch', () => {
  const run = (sections: readonly SectionSpec[] = SECTIONS, setModels = vi.fn()) =>
    runSaveBatch(sections, new Set<ValueName>(['language', 'clipboard_retention']), { values: VALUES, setModels });

  it('writes, then runs the sections\' steps, refreshes the models and registers the shortcuts last', async () => {
    const stepRan = vi.fn(async () => {
      await Promise.resolve();
    });
    const withStep = [...SECTIONS, withSteps({ name: 'clean', run: stepRan })];
    const setModels = vi.fn();
    await run(withStep, setModels);
    expect(sentCommands()).toEqual([
      'set_preference:language',
      'set_preference:clipboard_retention',
      'ollama_refresh_models',
      'refresh_global_shortcuts',
    ]);
    expect(stepRan).toHaveBeenCalledWith({ values: VALUES, setModels });
    expect(setModels).toHaveBeenCalledWith([{ name: 'llama' }]);
  });

  it('goes on past an unreachable model server with a warning, and an empty list for a null answer', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    bridge.answer('ollama_refresh_models', () => {
      throw 'connection refused';
    });
    await run();
    expect(warn).toHaveBeenCalledWith(MODEL_REFRESH_WARNING, 'connection refused');
    expect(sentCommands().at(-1)).toBe('refresh_global_shortcuts');

    const setModels = vi.fn();
    bridge.answer('ollama_refresh_models', () => null);
    await run(SECTIONS, setModels);
    expect(setModels).toHaveBeenCalledWith([]);
  });

  it('stops at the first failed write, leaving the later writes and steps unsent', async () => {
    bridge.answer('set_preference', ({ key }) => {
      if (key === 'language') throw 'disk full';
      return null;
    });
    await expect(run()).rejects.toBe('disk full');
    expect(sentCommands()).toEqual(['set_preference:language']);
  });

  it('stops at a failed step that is not tolerant, and at a failed shortcut registration', async () => {
    const failing = [...SECTIONS, withSteps({ name: 'clean', run: () => Promise.reject(new Error('no history')) })];
    await expect(run(failing)).rejects.toThrow('no history');
    expect(sentCommands()).not.toContain('ollama_refresh_models');

    bridge.resetBridgeDouble();
    bridge.answer('set_preference', () => null);
    bridge.answer('ollama_refresh_models', () => []);
    await expect(run()).rejects.toBe('Command refresh_global_shortcuts is not available in this build');
  });
});
