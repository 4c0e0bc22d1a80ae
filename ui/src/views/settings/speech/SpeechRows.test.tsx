import { act, fireEvent, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderSection, toastText } from '../test/renderSection';
import type { SpeechSettings } from './speechSettings';

vi.mock('../../../bridge', () => import('../sections/test/sectionBridge'));
vi.mock('../../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../sections/test/sectionBridge');
const { default: AudioSection } = await import('../AudioSection');

const settle = () => act(async () => {});

const STORED: SpeechSettings = {
  selected_audio_device: null,
  active_model_id: 'whisper-tiny-gguf',
  retention_period: '24_hours',
  interaction_sounds_enabled: true,
  mute_when_dictating: true,
  trigger_mode: 'hybrid',
  soundpack: 'modern_chime',
  inference_language: 'auto',
  translation_target_lang: 'id',
  shortcut_dictate: 'CommandOrControl+Alt+D',
  shortcut_translate: 'CommandOrControl+Alt+T',
  shortcut_ask_anything: 'CommandOrControl+Alt+A',
  shortcut_read_aloud: 'CommandOrControl+Alt+R',
  personalization_enabled: true,
  smart_ram_enabled: true,
  idle_timeout: '1m',
  ram_threshold: 80,
  refinement_tone: 'neutral',
  visual_context_enabled: true,
  streaming_refinement: true,
  transcription_mode: 'smart',
  mic_gain_boost: 1.5,
  auto_gain_control: true,
  noise_suppression: true,
  echo_cancellation: true,
  tts_audio_feedback_enabled: false,
  tts_rsvp_chunk_size: 1,
  tts_rsvp_wpm: 250,
  tts_voice_id: 'auto',
  tts_language: 'auto',
};

async function openWith(stored: SpeechSettings = STORED) {
  bridge.answer('speech_get_settings', () => stored);
  bridge.answer('speech_update_settings', () => null);
  const view = renderSection(AudioSection);
  await settle();
  return view;
}

const control = (id: string) => screen.getByTestId(id) as HTMLInputElement & HTMLSelectElement;
const updates = () => bridge.callsOf('speech_update_settings').map(({ settings }) => settings as SpeechSettings);

beforeEach(() => {
  bridge.resetBridgeDouble();
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

describe('speech rows of the Audio section', () => {
  it('show the stored record below the sound rows, a value outside a row list included', async () => {
    await openWith({ ...STORED, trigger_mode: 'toggle', idle_timeout: '2m', mic_gain_boost: 1.3 });
    expect(screen.getByTestId('global-sound-effects')).toBeTruthy();
    expect(control('speech-trigger-mode').value).toBe('toggle');
    expect(control('speech-idle-timeout').value).toBe('2m');
    expect(control('speech-mic-gain-boost').value).toBe('1.3');
    // Stored in the accelerator form, shown as the recorder writes a shortcut.
    expect(control('speech-shortcut-dictate').value).toBe('Ctrl+Alt+D');
    expect(bridge.callsOf('speech_get_settings')).toEqual([{}]);
    expect(updates()).toEqual([]);
  });

  it('store every change at once as the whole record, later changes carrying the earlier ones', async () => {
    await openWith();
    fireEvent.change(control('speech-trigger-mode'), { target: { value: 'push_to_talk' } });
    await settle();
    fireEvent.change(control('speech-tts-rsvp-wpm'), { target: { value: '400' } });
    await settle();
    fireEvent.click(control('speech-noise-suppression'));
    await settle();
    expect(updates()).toEqual([
      { ...STORED, trigger_mode: 'push_to_talk' },
      { ...STORED, trigger_mode: 'push_to_talk', tts_rsvp_wpm: 400 },
      { ...STORED, trigger_mode: 'push_to_talk', tts_rsvp_wpm: 400, noise_suppression: false },
    ]);
    expect(typeof updates()[1]?.tts_rsvp_wpm).toBe('number');
  });

  it('send a write only after the one before it answered', async () => {
    await openWith();
    let answerFirst = () => {};
    bridge.answer('speech_update_settings', () => new Promise<null>((resolve) => (answerFirst = () => resolve(null))));
    fireEvent.change(control('speech-soundpack'), { target: { value: 'soft_pop' } });
    await settle();
    fireEvent.change(control('speech-soundpack'), { target: { value: 'silent' } });
    await settle();
    expect(updates().map((settings) => settings.soundpack)).toEqual(['soft_pop']);
    bridge.answer('speech_update_settings', () => null);
    answerFirst();
    await settle();
    expect(updates().map((settings) => settings.soundpack)).toEqual(['soft_pop', 'silent']);
  });

  it('store a recorded dictation shortcut', async () => {
    await openWith();
    const field = control('speech-shortcut-dictate');
    fireEvent.focus(field);
    fireEvent.keyDown(field, { key: 'K', code: 'KeyK', ctrlKey: true, shiftKey: true });
    await settle();
    expect(updates().map((settings) => settings.shortcut_dictate)).toEqual(['Ctrl+Shift+K']);
    expect(field.value).toBe('Ctrl+Shift+K');
  });

  it('put a refused change back and name its row', async () => {
    await openWith();
    bridge.answer('speech_update_settings', () => {
      throw 'database is locked';
    });
    fireEvent.change(control('speech-refinement-tone'), { target: { value: 'formal' } });
    expect(control('speech-refinement-tone').value).toBe('formal');
    await settle();
    expect(control('speech-refinement-tone').value).toBe('neutral');
    expect(toastText()).toContain('Failed to save Refinement Tone');
    expect(toastText()).toContain('database is locked');
  });

  it('store the retention period and learning through their own commands', async () => {
    await openWith();
    bridge.answer('speech_set_retention_period', () => null);
    bridge.answer('speech_set_personalization_enabled', () => null);
    fireEvent.change(control('speech-retention-period'), { target: { value: '1_week' } });
    fireEvent.click(control('speech-personalization-enabled'));
    await settle();
    expect(bridge.callsOf('speech_set_retention_period')).toEqual([{ period: '1_week' }]);
    expect(bridge.callsOf('speech_set_personalization_enabled')).toEqual([{ enabled: false }]);
    expect(updates()).toEqual([]);
  });

  it('purge with the shown period, and delete recordings only when confirmed', async () => {
    await openWith({ ...STORED, retention_period: '1_month' });
    bridge.answer('speech_purge_retention', () => [3, 2]);
    fireEvent.click(control('speech-purge-now'));
    await settle();
    expect(bridge.callsOf('speech_purge_retention')).toEqual([{ retentionPeriod: '1_month' }]);
    expect(toastText()).toBe('Deleted 3 history entries and 2 recordings');

    let confirmed = false;
    bridge.answer('plugin:dialog|message', () => confirmed);
    bridge.answer('speech_purge_all_recordings', () => 4);
    fireEvent.click(control('speech-delete-recordings'));
    await settle();
    expect(bridge.callsOf('speech_purge_all_recordings')).toEqual([]);
    confirmed = true;
    fireEvent.click(control('speech-delete-recordings'));
    await settle();
    expect(bridge.callsOf('speech_purge_all_recordings')).toEqual([{}]);
    expect(toastText()).toBe('Deleted 4 recordings');
  });

  it('name the folder when it cannot be opened', async () => {
    await openWith();
    bridge.answer('speech_reveal_recordings_dir', () => {
      throw 'no opener';
    });
    fireEvent.click(control('speech-open-folder'));
    await settle();
    expect(toastText()).toContain('Failed to open the recordings folder');
  });

  it('say so when the settings cannot be read, and offer no rows', async () => {
    bridge.answer('speech_get_settings', () => {
      throw 'storage unavailable';
    });
    renderSection(AudioSection);
    await settle();
    expect(screen.getByRole('alert').textContent).toBe('Speech settings could not be read: storage unavailable');
    expect(screen.queryByTestId('speech-trigger-mode')).toBeNull();
  });
});
