import { act, fireEvent, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderSection, toastText } from '../test/renderSection';

vi.mock('../../../bridge', async () => {
  const double = await import('../../../test/bridgeDouble');
  return { ...double, getVersion: () => double.invoke('plugin:app|version') };
});
const bridge = await import('../../../test/bridgeDouble');
const sound = await import('../../../services/sound');
const { default: InterfaceLanguageSection } = await import('./InterfaceLanguageSection');
const { SoundRows } = await import('./SoundRows');
const { default: AboutSection } = await import('../AboutSection');

const settle = () => act(async () => {});
// The sounds the page really played: its player is kept, its audio element is watched.
const played: string[] = [];

beforeEach(() => {
  bridge.resetBridgeDouble();
  sound.resetSoundsForTests();
  played.length = 0;
  vi.stubGlobal(
    'Audio',
    class {
      constructor(private readonly src: string) {}
      currentTime = 0;
      play() {
        played.push(this.src.replace('/audio/', ''));
        return Promise.resolve();
      }
    },
  );
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

describe('page-wide sound switch', () => {
  it('is heard when turning sounds off, not when turning them on, and rules the window at once', async () => {
    bridge.answer('set_preference', () => null);
    renderSection(SoundRows, { values: { audio_feedback: true } });
    const button = screen.getByTestId('global-sound-effects');
    expect(button.textContent).toBe('🔊 Enabled');

    fireEvent.click(button);
    expect(played).toEqual(['toggle_001.ogg']);
    expect(sound.isAudioFeedbackEnabled()).toBe(false);
    expect(button.textContent).toBe('🔇 Disabled');

    fireEvent.click(button);
    expect(played).toEqual(['toggle_001.ogg']);
    expect(sound.isAudioFeedbackEnabled()).toBe(true);
    await settle();
    expect(bridge.callsOf('set_preference')).toEqual([
      { key: 'audio_feedback', value: 'false' },
      { key: 'audio_feedback', value: 'true' },
    ]);
  });

  it('keeps the new state in force when it cannot be stored', async () => {
    bridge.answer('set_preference', () => {
      throw 'read-only database';
    });
    renderSection(SoundRows, { values: { audio_feedback: true } });
    fireEvent.click(screen.getByTestId('global-sound-effects'));
    await settle();
    expect(screen.getByTestId('global-sound-effects').textContent).toBe('🔇 Disabled');
    expect(sound.isAudioFeedbackEnabled()).toBe(false);
    expect(toastText()).toBe('Failed to toggle audio feedback: read-only database');
  });
});

describe('expansion sound theme', () => {
  it('offers the five themes, stores a pick silently, and keeps it shown when storing fails', async () => {
    bridge.answer('set_preference', () => null);
    renderSection(SoundRows, { values: { sound_theme: 'default' } });
    const selector = screen.getByTestId('sound-theme') as HTMLSelectElement;
    expect([...selector.options].map((option) => `${option.value}:${option.text}`)).toEqual([
      'default:Default',
      'mechanical:Mechanical',
      'glass:Glass',
      'water:Water',
      'silent:Silent',
    ]);
    fireEvent.change(selector, { target: { value: 'silent' } });
    await settle();
    expect(bridge.callsOf('set_preference')).toEqual([{ key: 'sound_theme', value: 'silent' }]);
    expect(played).toEqual([]);

    bridge.answer('set_preference', () => {
      throw 'read-only database';
    });
    fireEvent.change(selector, { target: { value: 'glass' } });
    await settle();
    expect(selector.value).toBe('glass');
    expect(toastText()).toBe('Failed to change sound theme: read-only database');
  });
});

describe('interface language', () => {
  it('changes the page and the main window before the write, and reports a failed write as "Save language"', async () => {
    let refuse: (error: unknown) => void = () => undefined;
    bridge.answer('set_preference', () => new Promise((_, reject) => (refuse = reject)));
    const section = renderSection(InterfaceLanguageSection);
    expect(screen.getByText('Application display and interface language')).toBeTruthy();

    fireEvent.change(screen.getByTestId('interface-language'), { target: { value: 'id' } });
    expect(section.onLanguageChange).toHaveBeenCalledWith('id');
    expect(screen.getByText('Bahasa tampilan antarmuka Tavrelo')).toBeTruthy();
    expect(screen.getByText('Bahasa Antarmuka')).toBeTruthy();
    expect(bridge.callsOf('set_preference')).toEqual([{ key: 'language', value: 'id' }]);

    await act(async () => refuse('database locked'));
    expect(section.values().language).toBe('id');
    expect(toastText()).toBe('Save language: database locked');
    expect(played).toEqual([]);
  });
});

describe('About', () => {
  const version = () => document.querySelector('[data-about="version"]')?.textContent;

  it('shows the framework\'s version after "...", and v0.6.0 when it cannot be had', async () => {
    let report: (version: string) => void = () => undefined;
    bridge.answer('plugin:app|version', () => new Promise((resolve) => (report = resolve)));
    const about = renderSection(AboutSection);
    expect(version()).toBe('...');
    expect(document.querySelector('[data-about="license"]')?.textContent).toBe('EULA in LICENSE');
    expect(document.querySelector('[data-about="application"]')?.textContent).toBe('Tavrelo — Smart Snippet Expander');
    await act(async () => report('1.4.2'));
    expect(version()).toBe('v1.4.2');
    about.unmount();

    bridge.answer('plugin:app|version', () => {
      throw 'not served';
    });
    renderSection(AboutSection);
    await settle();
    expect(version()).toBe('v0.6.0');
  });
});
