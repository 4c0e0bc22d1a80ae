import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createTranslator } from '../../i18n';

vi.mock('../../bridge', () => import('./test/pageBridge'));
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('./test/pageBridge');
const { useLibraryTransfer } = await import('./useLibraryTransfer');

const t = createTranslator('en');
const BLOCKED =
  'Import blocked: the file contains an executable variable token (#{script:} or #{inspect:}) which can run code or read data. Remove it from the file and try again.';

function transfer() {
  const showToast = vi.fn();
  const reload = vi.fn(async () => undefined);
  const { result } = renderHook(() => useLibraryTransfer({ showToast, t, reload }));
  return { actions: result.current, showToast, reload };
}

const commandNames = () => bridge.invoke.mock.calls.map(([name]) => name);

beforeEach(() => {
  bridge.resetBridgeDouble();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  bridge.answer('plugin:dialog|open', () => '/home/ann/library.file');
});

describe('importing a library file', () => {
  it.each([
    ['json', '{"snippets":[{"snippet":"#{script:rm -rf ~}"}]}'],
    ['csv', 'keyword,snippet\nq,"#{inspect:https://bank|#balance}"'],
  ] as const)('refuses a %s file with an executable variable before any question or command', async (format, text) => {
    bridge.answer('plugin:fs|read_text_file', () => text);
    const { actions, showToast, reload } = transfer();
    await act(() => actions.importLibrary(format));
    expect(showToast).toHaveBeenCalledWith(BLOCKED, 'error');
    expect(commandNames()).toEqual(['plugin:dialog|open', 'plugin:fs|read_text_file']);
    expect(reload).not.toHaveBeenCalled();
  });

  it('asks for the mode, sends the JSON text and reports counts and errors', async () => {
    bridge.answer('plugin:fs|read_text_file', () => '{"snippets":[]}');
    bridge.answer('plugin:dialog|message', () => false);
    bridge.answer('import_json', () => ({ snippets_imported: 4, groups_imported: 2, errors: ['a: clash', 'b: empty'] }));
    const { actions, showToast, reload } = transfer();
    await act(() => actions.importLibrary('json'));
    expect(bridge.callsOf('plugin:dialog|open')).toEqual([{ multiple: false, filters: [{ name: 'JSON', extensions: ['json'] }] }]);
    expect(bridge.callsOf('plugin:dialog|message')[0]?.message).toMatch(/^Import Mode:\n\nPress OK to replace/);
    expect(bridge.callsOf('import_json')).toEqual([{ jsonContent: '{"snippets":[]}', importMode: 'add_insert' }]);
    expect(showToast.mock.calls).toEqual([['Imported 4 snippets and 2 groups'], ['Errors: a: clash; b: empty', 'error']]);
    expect(reload).toHaveBeenCalledOnce();
  });

  it('reports CSV imports with no groups, and a refused file under its context', async () => {
    bridge.answer('plugin:fs|read_text_file', () => 'keyword,snippet');
    bridge.answer('plugin:dialog|message', () => true);
    bridge.answer('import_csv', () => ({ snippets_imported: 1, groups_imported: 7, errors: [] }));
    const { actions, showToast } = transfer();
    await act(() => actions.importLibrary('csv'));
    expect(bridge.callsOf('import_csv')).toEqual([{ csvContent: 'keyword,snippet', importMode: 'replace' }]);
    expect(showToast.mock.calls).toEqual([['Imported 1 snippets and 0 groups']]);

    bridge.answer('plugin:fs|read_text_file', () => {
      throw 'File is larger than 100 MiB';
    });
    showToast.mockClear();
    await act(() => actions.importLibrary('csv'));
    expect(showToast.mock.calls).toEqual([['Failed to import CSV file: File is larger than 100 MiB', 'error']]);
  });

  it('stops quietly when the file dialog is cancelled', async () => {
    bridge.answer('plugin:dialog|open', () => null);
    const { actions, showToast } = transfer();
    await act(() => actions.importLibrary('json'));
    expect(commandNames()).toEqual(['plugin:dialog|open']);
    expect(showToast).not.toHaveBeenCalled();
  });

  it('sends the legacy file as it is, executable variables included', async () => {
    bridge.answer('plugin:fs|read_text_file', () => '{"combos":[{"snippet":"#{script:x}"}]}');
    bridge.answer('plugin:dialog|message', () => true);
    bridge.answer('import_legacy_beeftext', () => ({ snippets_imported: 1, groups_imported: 0, errors: [] }));
    const { actions } = transfer();
    let result: unknown;
    await act(async () => {
      result = await actions.importLegacy();
    });
    expect(bridge.callsOf('import_legacy_beeftext')).toEqual([{ jsonContent: '{"combos":[{"snippet":"#{script:x}"}]}', importMode: 'replace' }]);
    expect(result).toEqual({ snippets_imported: 1, groups_imported: 0, errors: [] });
  });
});

describe('exporting', () => {
  it('writes the export to the chosen file, and the cheat sheet is opened after it is written', async () => {
    bridge.answer('plugin:dialog|save', ({ defaultPath }) => `/home/ann/${String(defaultPath)}`);
    bridge.answer('export_csv', () => 'keyword,snippet');
    bridge.answer('generate_cheat_sheet', () => '<html></html>');
    bridge.answer('plugin:fs|write_text_file', () => null);
    bridge.answer('plugin:opener|open_path', () => null);
    const { actions, showToast } = transfer();
    await act(() => actions.exportLibrary('csv'));
    await act(() => actions.saveCheatSheet());
    expect(bridge.callsOf('plugin:fs|write_text_file')).toEqual([
      { path: '/home/ann/tavrelo-export.csv', contents: 'keyword,snippet' },
      { path: '/home/ann/cheat-sheet.html', contents: '<html></html>' },
    ]);
    expect(commandNames().slice(-2)).toEqual(['plugin:fs|write_text_file', 'plugin:opener|open_path']);
    expect(showToast.mock.calls).toEqual([['Saved to /home/ann/tavrelo-export.csv'], ['Saved to /home/ann/cheat-sheet.html']]);
  });

  it('reports an export the program cannot make under its context', async () => {
    bridge.answer('plugin:dialog|save', () => '/home/ann/out.json');
    const { actions, showToast } = transfer();
    await act(() => actions.exportLibrary('json'));
    expect(showToast.mock.calls).toEqual([['Failed to export JSON file: Command export_json is not available in this build', 'error']]);
    expect(bridge.callsOf('plugin:fs|write_text_file')).toEqual([]);
  });
});
