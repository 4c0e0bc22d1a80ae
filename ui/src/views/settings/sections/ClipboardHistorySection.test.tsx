import { act, fireEvent, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderSection, toastText } from '../test/renderSection';

vi.mock('../../../bridge', () => import('../../../test/bridgeDouble'));
vi.mock('../../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../../test/bridgeDouble');
const { default: ClipboardHistorySection } = await import('./ClipboardHistorySection');

const retention = () => screen.getByTestId('select-clipboard-retention') as HTMLSelectElement;
const settle = () => act(async () => {});

beforeEach(() => bridge.resetBridgeDouble());

describe('ClipboardHistorySection', () => {
  it('offers the retention texts the program understands, labelled, and keeps an unknown stored one', () => {
    renderSection(ClipboardHistorySection, { values: { clipboard_retention: '3 days' } });
    const options = [...retention().options].map((option) => [option.value, option.textContent]);
    expect(options.slice(0, 3)).toEqual([
      ['1 day', '1 day'],
      ['7 days', '1 week'],
      ['1 month', '1 month'],
    ]);
    expect(options).toContainEqual(['1 year', '1 year']);
    expect(options).toHaveLength(15);
    expect(options.at(-1)).toEqual(['3 days', '3 days']);
    expect(retention().value).toBe('3 days');
  });

  it('keeps retention and recommendations in the page state for the Save batch', () => {
    const view = renderSection(ClipboardHistorySection);
    expect(retention().value).toBe('7 days');
    fireEvent.change(retention(), { target: { value: '6 months' } });
    fireEvent.click(screen.getByTestId('switch-recommendations'));
    expect(view.patches).toEqual([{ clipboard_retention: '6 months' }, { recommendations_enabled: false }]);
    expect(screen.getByTestId('switch-recommendations').textContent).toBe('⚪ Disabled');
    expect(bridge.invoke).not.toHaveBeenCalled();
  });

  it('stores the privacy blur at once, and shows the former state when that fails', async () => {
    bridge.answer('set_blur_enabled', () => null);
    const view = renderSection(ClipboardHistorySection);
    fireEvent.click(screen.getByTestId('switch-privacy-blur'));
    await settle();
    expect(bridge.callsOf('set_blur_enabled')).toEqual([{ enabled: true }]);
    expect(toastText()).toBe('Privacy blur enabled');
    expect(view.values().blur_enabled).toBe(true);

    bridge.answer('set_blur_enabled', () => {
      throw 'store locked';
    });
    fireEvent.click(screen.getByTestId('switch-privacy-blur'));
    await settle();
    expect(view.values().blur_enabled).toBe(true);
    expect(toastText()).toBe('Failed to toggle privacy blur: store locked');
  });
});
