import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../bridge', () => import('../snippets/test/pageBridge'));
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../test/bridgeDouble');
const { useHistoryTransfers } = await import('./useHistoryTransfers');

function transfers() {
  const showToast = vi.fn();
  const { result } = renderHook(() => useHistoryTransfers(showToast));
  return { showToast, run: (step: 'exportHistory' | 'clearHistory') => act(() => result.current[step]()) };
}

beforeEach(() => bridge.resetBridgeDouble());

describe('the history export and clearing', () => {
  it('exports to the chosen file and says how many entries went out', async () => {
    bridge.answer('plugin:dialog|save', () => '/tmp/out.txt');
    bridge.answer('export_clipboard_history_cmd', () => 12);
    const { showToast, run } = transfers();
    await run('exportHistory');
    expect(bridge.callsOf('export_clipboard_history_cmd')).toEqual([{ path: '/tmp/out.txt' }]);
    expect(showToast).toHaveBeenCalledWith('Exported 12 entries', 'success');
  });

  const decline = (): never => {
    throw 'Export cancelled by user';
  };
  it.each<[string, string | null, () => unknown]>([
    ['no file is chosen', null, () => 1],
    ['the privacy question is declined', '/tmp/out.txt', decline],
  ])('says nothing when %s', async (_, path, exported) => {
    bridge.answer('plugin:dialog|save', () => path);
    bridge.answer('export_clipboard_history_cmd', exported);
    const { showToast, run } = transfers();
    await run('exportHistory');
    expect(showToast).not.toHaveBeenCalled();
  });

  it('reports a failed export with its reason', async () => {
    bridge.answer('plugin:dialog|save', () => '/tmp/out.txt');
    bridge.answer('export_clipboard_history_cmd', () => {
      throw 'Permission denied';
    });
    const { showToast, run } = transfers();
    await run('exportHistory');
    expect(showToast).toHaveBeenCalledWith('Export failed: Permission denied', 'error');
  });

  it.each([
    [true, 1, 'Clipboard history cleared'],
    [false, 0, null],
  ])('clears everything only once confirmed (%s)', async (confirmed, clears, toast) => {
    bridge.answer('plugin:dialog|message', () => confirmed);
    bridge.answer('clear_clipboard_history', () => null);
    const { showToast, run } = transfers();
    await run('clearHistory');
    expect(bridge.callsOf('clear_clipboard_history')).toHaveLength(clears);
    if (toast) expect(showToast).toHaveBeenCalledWith(toast, 'success');
    else expect(showToast).not.toHaveBeenCalled();
  });
});
