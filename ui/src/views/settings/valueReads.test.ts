import { describe, expect, it, vi } from 'vitest';
import { SECTION_READS, VALUE_READS } from './valueReads';

vi.mock('../../services/sound', () => ({ setAudioFeedbackEnabled: vi.fn() }));
const sound = await import('../../services/sound');

const readOf = (name: string) => [...VALUE_READS, ...SECTION_READS].find((read) => read.name === name)!;

describe('what each answer means', () => {
  it.each<[string, unknown, object]>([
    ['language', 'id', { language: 'id' }],
    ['language', 'en', { language: 'en' }],
    ['language', '', {}],
    ['language', null, {}],
    ['audio_feedback', null, { audio_feedback: true }],
    ['audio_feedback', 'true', { audio_feedback: true }],
    ['audio_feedback', 'yes', { audio_feedback: false }],
    ['sound_theme', 'glass', { sound_theme: 'glass' }],
    ['sound_theme', '', {}],
    ['shortcut_tasks_menu', null, {}],
    ['shortcut_magic_menu', 'Ctrl+Shift+K', { shortcut_magic_menu: 'Ctrl+Shift+K' }],
    ['clipboard_retention', '', {}],
    ['blur_enabled', true, { blur_enabled: true }],
    ['recommendations_enabled', null, { recommendations_enabled: true }],
    ['recommendations_enabled', 'false', { recommendations_enabled: false }],
    ['allow_secure_input_expansion', null, { allow_secure_input_expansion: false }],
    ['allow_secure_input_expansion', 'true', { allow_secure_input_expansion: true }],
    ['keyboard_hook_active', false, { keyboard_hook_active: false }],
    ['notifications_enabled', true, { notifications_enabled: true }],
    ['hardware_acceleration', null, { hardware_acceleration: true }],
    ['hardware_acceleration', 'false', { hardware_acceleration: false }],
    ['auto_startup', 1, { auto_startup: true }],
    ['auto_startup', null, { auto_startup: false }],
    ['auto_update_enabled', 'false', { auto_update_enabled: false }],
    ['auto_update_enabled', null, { auto_update_enabled: true }],
  ])('%s answered %j', (name, answer, patch) => {
    expect(readOf(name).apply(answer)).toEqual(patch);
  });

  it('hands the sound switch to the window, and makes a failed sign-in read mean off', () => {
    const audio = readOf('audio_feedback');
    audio.after?.(audio.apply(null));
    expect(sound.setAudioFeedbackEnabled).toHaveBeenCalledWith(true);
    expect(readOf('auto_startup').onFailure).toEqual({ auto_startup: false });
    expect(readOf('language').onFailure).toBeUndefined();
  });
});
