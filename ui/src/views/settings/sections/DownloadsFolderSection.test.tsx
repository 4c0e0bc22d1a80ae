import { act, fireEvent, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderSection, toastKind, toastText } from '../test/renderSection';

vi.mock('../../../bridge', () => import('./test/sectionBridge'));
vi.mock('../../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('./test/sectionBridge');
const { playSound } = await import('../../../services/sound');
const { default: DownloadsFolderSection } = await import('./DownloadsFolderSection');

const field = () => document.getElementById('downloads-folder-input') as HTMLInputElement;
const resetButton = () => screen.queryByTitle('Reset to Default');
const settle = () => act(async () => {});
const sounds = () => vi.mocked(playSound).mock.calls.map(([sound]) => sound);
// The save commands in the order they were sent.
const saveCalls = () =>
  bridge.invoke.mock.calls
    .filter(([command]) => command === 'set_preference' || command === 'refresh_downloads_cache_from_settings')
    .map(([command, args]) => [command, args ?? {}]);
const savedAs = (value: string) => [
  ['set_preference', { key: 'magic_menu_download_folder', value }],
  ['refresh_downloads_cache_from_settings', {}],
];

async function openSection(stored: unknown = 'D:\\Incoming') {
  bridge.answer('get_preference', () => stored);
  const view = renderSection(DownloadsFolderSection);
  await settle();
  return view;
}

beforeEach(() => {
  bridge.resetBridgeDouble();
  vi.mocked(playSound).mockClear();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  bridge.answer('set_preference', () => null);
  bridge.answer('refresh_downloads_cache_from_settings', () => null);
});

describe('DownloadsFolderSection', () => {
  it('shows the stored folder; no value or a failed read shows an empty field without the reset', async () => {
    await openSection();
    expect(bridge.callsOf('get_preference')).toEqual([{ key: 'magic_menu_download_folder' }]);
    expect(field().value).toBe('D:\\Incoming');
    expect(field().placeholder).toBe('Auto-detect system Downloads');
    expect(resetButton()).not.toBeNull();

    for (const read of [() => null, () => Promise.reject('database locked')]) {
      document.body.innerHTML = '';
      await openSection(read());
      expect(field().value).toBe('');
      expect(resetButton()).toBeNull();
    }
  });

  it('saves each time the field loses focus, changed or not, and walks the folder again', async () => {
    await openSection();
    fireEvent.blur(field());
    await settle();
    fireEvent.change(field(), { target: { value: 'E:\\Files' } });
    fireEvent.blur(field());
    await settle();
    expect(saveCalls()).toEqual([...savedAs('D:\\Incoming'), ...savedAs('E:\\Files')]);
    expect(toastText()).toBe('Downloads folder updated');
    expect(sounds()).toEqual(['confirmation_001.ogg', 'confirmation_001.ogg']);
  });

  it('shows the error of a failed save, and does not walk after a failed write', async () => {
    await openSection();
    bridge.answer('refresh_downloads_cache_from_settings', () => {
      throw 'Downloads directory not found';
    });
    fireEvent.blur(field());
    await settle();
    expect([toastText(), toastKind()]).toEqual(['Downloads directory not found', 'error']);

    bridge.answer('set_preference', () => {
      throw 'database is locked';
    });
    bridge.invoke.mockClear();
    fireEvent.blur(field());
    await settle();
    expect(toastText()).toBe('database is locked');
    expect(saveCalls().map(([command]) => command)).toEqual(['set_preference']);
  });

  it('reset empties the field and saves the empty text, then hides itself', async () => {
    await openSection();
    fireEvent.click(resetButton()!);
    await settle();
    expect(field().value).toBe('');
    expect(saveCalls()).toEqual(savedAs(''));
    expect(resetButton()).toBeNull();
    expect(sounds()[0]).toBe('click_001.ogg');
  });

  it('browse saves a picked folder; a cancel or a picker failure changes nothing', async () => {
    await openSection('');
    const pick = (answer: () => unknown) => {
      bridge.answer('plugin:dialog|open', answer);
      fireEvent.click(screen.getByText('Browse...'));
      return settle();
    };
    await pick(() => null);
    await pick(() => {
      throw 'no display';
    });
    expect(saveCalls()).toEqual([]);
    expect(toastText()).toBeNull();
    expect(console.error).toHaveBeenCalledWith('Folder picker error:', 'no display');

    await pick(() => '/home/ann/Incoming');
    expect(bridge.callsOf('plugin:dialog|open').at(-1)).toEqual({
      options: { directory: true, multiple: false, title: 'Downloads Folder' },
    });
    expect(field().value).toBe('/home/ann/Incoming');
    expect(saveCalls()).toEqual(savedAs('/home/ann/Incoming'));
    expect(sounds().filter((sound) => sound === 'open_001.ogg')).toHaveLength(3);
  });
});
