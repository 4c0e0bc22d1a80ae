import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from '../../services/toast';
import type { DownloadedFile } from './types';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../test/bridgeDouble');
const { playSound } = await import('../../services/sound');
const { default: DownloadsMagicMenu } = await import('./DownloadsMagicMenu');

const NOW = Date.UTC(2026, 5, 1, 12, 0, 0);
const file = (filename: string, extra: Partial<DownloadedFile> = {}): DownloadedFile => ({
  absolute_path: `C:\\Users\\ann\\Downloads\\${filename}`,
  filename,
  relative_path: filename,
  size_formatted: '1.5 KB',
  is_image: false,
  modified_ms: NOW - 90_000,
  ...extra,
});
const REPORT = file('report.pdf');
const PHOTO = file('photo.png', { is_image: true, size_formatted: '2.25 MB', modified_ms: NOW - 25 * 3_600_000 });
const INVOICE = file('invoice.xlsx', {
  absolute_path: 'C:\\Users\\ann\\Downloads\\bills\\invoice.xlsx',
  relative_path: 'bills\\invoice.xlsx',
});
const THREE = [REPORT, PHOTO, INVOICE];

const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const input = () => document.getElementById('downloads-search-input') as HTMLInputElement;
const rows = () => [...document.querySelectorAll('.magic-menu-item')] as HTMLElement[];
const row = (index: number) => rows()[index]!;
const names = () => rows().map((row) => row.querySelector('.downloads-file-name')?.textContent);
const selectedName = () => document.querySelector('.magic-menu-item--selected .downloads-file-name')?.textContent;
const emptyText = () => document.querySelector('.magic-menu-empty')?.textContent ?? null;
const toastText = () => document.querySelector('.toast')?.textContent ?? null;
const fetches = () => bridge.callsOf('fetch_downloads');
const press = (key: string, modifiers: Partial<KeyboardEventInit> = {}) =>
  act(() => {
    fireEvent.keyDown(window, { key, ...modifiers });
  });

async function openMenu(answer: (args: Record<string, unknown>) => unknown = () => THREE) {
  bridge.answer('fetch_downloads', answer);
  const view = render(
    <ToastProvider>
      <DownloadsMagicMenu />
    </ToastProvider>,
  );
  await advance(50);
  return view;
}

beforeEach(() => {
  vi.useFakeTimers({ now: NOW });
  bridge.resetBridgeDouble();
  bridge.answer('get_preference', () => null);
  for (const command of ['insert_downloaded_file', 'copy_downloaded_path', 'open_downloaded_location']) {
    bridge.answer(command, () => null);
  }
  vi.mocked(playSound).mockClear();
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('DownloadsMagicMenu start and refresh', () => {
  it('walks the folder on opening and lists the files with size, age, and folder or date', async () => {
    await openMenu();
    expect(fetches()).toEqual([{ search: null, offset: 0, limit: 100, forceRefresh: true }]);
    expect(bridge.callsOf('get_preference')).toEqual([{ key: 'language' }]);
    expect(document.activeElement).toBe(input());
    expect(input().placeholder).toBe('Search in Downloads...');
    expect(names()).toEqual(['report.pdf', 'photo.png', 'invoice.xlsx']);
    const cells = (row: HTMLElement) =>
      ['.downloads-file-subline', '.downloads-file-size', '.downloads-file-age'].map(
        (cell) => row.querySelector(cell)?.textContent,
      );
    expect(cells(row(0))).toEqual([new Date(REPORT.modified_ms).toLocaleDateString(), '1.5 KB', '1m ago']);
    expect(cells(row(1))).toEqual([new Date(PHOTO.modified_ms).toLocaleDateString(), '2.25 MB', '1d ago']);
    expect(cells(row(2))[0]).toBe('bills\\invoice.xlsx');
    expect(selectedName()).toBe('report.pdf');
    expect(screen.getByText('Ctrl+O Open')).toBeTruthy();
    expect(screen.getByText('Ctrl+Shift+C Copy')).toBeTruthy();
  });

  it('shows an image through the media route, and the type icon when it cannot be loaded', async () => {
    await openMenu();
    const thumbnail = row(1).querySelector('img') as HTMLImageElement;
    expect(thumbnail.title).toBe('Image Preview');
    expect(thumbnail.getAttribute('src')).toBe(`/media/${encodeURIComponent(PHOTO.absolute_path)}`);
    expect(row(0).querySelector('img')).toBeNull();
    expect((row(0).querySelector('.downloads-file-icon') as HTMLElement).title).toBe('PDF File');

    fireEvent.error(thumbnail);
    expect(row(1).querySelector('img')).toBeNull();
    expect((row(1).querySelector('.downloads-file-icon') as HTMLElement).title).toBe('PNG File');
  });

  it('walks again when the window gains focus, and fetches unforced when the program reports a change', async () => {
    await openMenu();
    act(() => bridge.changeFocus(true));
    await advance(50);
    act(() => bridge.deliver('downloads-updated', null));
    await advance(0);
    expect(fetches().map((args) => args.forceRefresh)).toEqual([true, true, false]);
  });

  it('keeps the newer answer when an older fetch answers late', async () => {
    let releaseWalk: (files: DownloadedFile[]) => void = () => {};
    await openMenu((args) =>
      args.forceRefresh ? new Promise((resolve) => (releaseWalk = resolve)) : [INVOICE],
    );
    fireEvent.change(input(), { target: { value: 'inv' } });
    await advance(150);
    expect(names()).toEqual(['invoice.xlsx']);
    releaseWalk(THREE);
    await advance(0);
    expect(names()).toEqual(['invoice.xlsx']);
    expect(emptyText()).toBeNull();
  });
});

describe('DownloadsMagicMenu search', () => {
  it('sends one unforced fetch 150 ms after the last change, and null for a cleared field', async () => {
    await openMenu();
    fireEvent.change(input(), { target: { value: 'rep' } });
    await advance(100);
    fireEvent.change(input(), { target: { value: 'repo' } });
    await advance(149);
    expect(fetches()).toHaveLength(1);
    await advance(1);
    expect(fetches().slice(1)).toEqual([{ search: 'repo', offset: 0, limit: 100, forceRefresh: false }]);

    fireEvent.change(input(), { target: { value: '' } });
    await advance(150);
    expect(fetches().at(-1)).toMatchObject({ search: null, forceRefresh: false });
  });

  it('puts the selection back on the first row when new files arrive', async () => {
    await openMenu();
    await press('ArrowDown');
    expect(selectedName()).toBe('photo.png');
    act(() => bridge.deliver('downloads-updated', null));
    await advance(0);
    expect(selectedName()).toBe('report.pdf');
  });

  it.each([
    ['the folder is empty', '', () => [], 'Downloads folder is empty.'],
    ['nothing matches', 'zzz', () => [], 'No matching files.'],
    [
      'the folder cannot be read',
      '',
      () => {
        throw 'Permission denied (os error 13)';
      },
      'Unable to read folder: Permission denied (os error 13)',
    ],
  ])('says so when %s', async (_what, search, answer, text) => {
    await openMenu(answer);
    if (search) {
      fireEvent.change(input(), { target: { value: search } });
      await advance(150);
    }
    expect(emptyText()).toBe(text);
  });

  it('keeps the listed files when a later fetch fails', async () => {
    await openMenu();
    bridge.answer('fetch_downloads', () => {
      throw 'Downloads directory not found';
    });
    act(() => bridge.deliver('downloads-updated', null));
    await advance(0);
    expect(names()).toEqual(['report.pdf', 'photo.png', 'invoice.xlsx']);
    expect(emptyText()).toBeNull();
  });

  it('speaks Indonesian when the language preference says "id"', async () => {
    bridge.answer('get_preference', () => 'id');
    await openMenu(() => {
      throw 'Access is denied.';
    });
    expect(input().placeholder).toBe('Cari di folder Download...');
    expect(emptyText()).toBe('Gagal membaca folder: Access is denied.');
  });
});

describe('DownloadsMagicMenu keys and actions', () => {
  it('moves the selection around the ends of the list', async () => {
    await openMenu();
    await press('ArrowUp');
    expect(selectedName()).toBe('invoice.xlsx');
    await press('ArrowDown');
    expect(selectedName()).toBe('report.pdf');
  });

  it.each([
    ['Enter', {}, 'insert_downloaded_file', false],
    ['c', { ctrlKey: true }, 'copy_downloaded_path', true],
    ['C', { ctrlKey: true, shiftKey: true }, 'copy_downloaded_path', true],
    ['O', { metaKey: true }, 'open_downloaded_location', true],
  ])('%s %o runs %s on the selected file', async (key, modifiers, command, pageHides) => {
    await openMenu();
    await press('ArrowDown');
    await press(key, modifiers);
    await advance(0);
    expect(bridge.callsOf(command)).toEqual([{ absolutePath: PHOTO.absolute_path }]);
    expect(bridge.hideWindow).toHaveBeenCalledTimes(pageHides ? 1 : 0);
  });

  it('ignores every key but Escape while no file is listed', async () => {
    await openMenu(() => []);
    for (const [key, modifiers] of [
      ['Enter', {}],
      ['ArrowDown', {}],
      ['c', { ctrlKey: true }],
      ['o', { ctrlKey: true }],
    ] as const) {
      await press(key, modifiers);
    }
    await advance(0);
    expect(bridge.invoke.mock.calls.map(([command]) => command)).toEqual(['get_preference', 'fetch_downloads']);
    await press('Escape');
    expect(bridge.hideWindow).toHaveBeenCalledTimes(1);
  });

  it('shows a failed action as an error toast and stays open', async () => {
    bridge.answer('insert_downloaded_file', () => {
      throw 'Invalid or unauthorized download path';
    });
    bridge.answer('copy_downloaded_path', () => {
      throw 'Invalid or unauthorized download path';
    });
    await openMenu();
    await press('Enter');
    await advance(0);
    expect(toastText()).toBe('Invalid or unauthorized download path');
    expect(document.querySelector('.toast')?.className).toBe('toast error');
    await press('c', { ctrlKey: true, shiftKey: true });
    await advance(0);
    expect(toastText()).toBe('Invalid or unauthorized download path');
    expect(bridge.hideWindow).not.toHaveBeenCalled();
  });

  it('inserts on a press of a row; its buttons copy or open without inserting', async () => {
    await openMenu();
    fireEvent.mouseMove(row(2), { screenX: 40, screenY: 300 });
    fireEvent.mouseMove(row(2), { screenX: 42, screenY: 301 });
    expect(selectedName()).toBe('invoice.xlsx');
    expect(row(0).querySelector('button')).toBeNull();
    fireEvent.mouseDown(screen.getByTitle('Copy file (Ctrl+Shift+C)'));
    fireEvent.mouseDown(screen.getByTitle('Open location (Ctrl+O)'));
    await advance(0);
    expect(bridge.callsOf('copy_downloaded_path')).toEqual([{ absolutePath: INVOICE.absolute_path }]);
    expect(bridge.callsOf('open_downloaded_location')).toEqual([{ absolutePath: INVOICE.absolute_path }]);
    expect(bridge.callsOf('insert_downloaded_file')).toEqual([]);

    fireEvent.mouseDown(row(0));
    await advance(0);
    expect(bridge.callsOf('insert_downloaded_file')).toEqual([{ absolutePath: REPORT.absolute_path }]);
    expect(vi.mocked(playSound).mock.calls.map(([sound]) => sound)).toEqual([
      'confirmation_001.ogg',
      'confirmation_001.ogg',
    ]);
  });
});
