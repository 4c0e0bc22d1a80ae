import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../bridge', () => import('./test/pageBridge'));
const bridge = await import('./test/pageBridge');
const { useBlurState } = await import('./useBlurState');

beforeEach(() => {
  bridge.resetBridgeDouble();
  bridge.answer('get_blurred_items', () => [
    { item_type: 'snippet', item_id: 's1' },
    { item_type: 'clipboard', item_id: 's2' },
  ]);
});

describe('useBlurState', () => {
  it('hides only blurred snippets, and none while blurring is off', async () => {
    bridge.answer('is_blur_enabled', () => false);
    const { result } = renderHook(() => useBlurState(vi.fn()));
    expect(result.current.isHidden('s1')).toBe(false);
    await act(() => result.current.reload());
    expect([result.current.isBlurred('s1'), result.current.isBlurred('s2')]).toEqual([true, false]);
    expect(result.current.isHidden('s1')).toBe(false);

    bridge.answer('is_blur_enabled', () => true);
    await act(() => result.current.reload());
    expect(result.current.isHidden('s1')).toBe(true);
  });

  it("follows the program's answer to a toggle", async () => {
    bridge.answer('is_blur_enabled', () => true);
    const blurredNow = new Set(['s1']);
    bridge.answer('toggle_blur_item', ({ itemId }) => {
      const id = String(itemId);
      if (blurredNow.has(id)) blurredNow.delete(id);
      else blurredNow.add(id);
      return blurredNow.has(id);
    });
    const { result } = renderHook(() => useBlurState(vi.fn()));
    await act(() => result.current.reload());
    await act(() => result.current.toggle('s1'));
    await act(() => result.current.toggle('s3'));
    expect(bridge.callsOf('toggle_blur_item')).toEqual([
      { itemType: 'snippet', itemId: 's1' },
      { itemType: 'snippet', itemId: 's3' },
    ]);
    expect([result.current.isHidden('s1'), result.current.isHidden('s3')]).toEqual([false, true]);
  });

  it('reports a failed load and a failed toggle under their contexts', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const showToast = vi.fn();
    const { result } = renderHook(() => useBlurState(showToast));
    await act(() => result.current.reload());
    await act(() => result.current.toggle('s1'));
    expect(showToast.mock.calls.map(([message]) => String(message).split(':')[0])).toEqual([
      'Failed to load blur settings',
      'Failed to toggle snippet blur',
    ]);
  });
});
