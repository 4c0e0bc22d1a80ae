import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from '../../services/toast';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
const bridge = await import('../../test/bridgeDouble');
const { default: GhostTextOverlay } = await import('./GhostTextOverlay');

const SUGGESTION = { text: 'Jl. Sudirman No. 5, Jakarta — a very long address that does not fit', uuid: 'u-1' };

const shownText = () => document.querySelector('.ghost-text-suggestion')?.textContent ?? null;
const toastText = () => document.querySelector('.toast')?.textContent ?? null;
const press = (key: string) => {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
  act(() => {
    window.dispatchEvent(event);
  });
  return event;
};
const settle = () => act(async () => {});

async function showOverlay() {
  render(
    <ToastProvider>
      <GhostTextOverlay />
    </ToastProvider>,
  );
  await settle();
}

beforeEach(() => {
  bridge.resetBridgeDouble();
  bridge.answer('accept_ghost_text', () => [SUGGESTION.text, SUGGESTION.uuid]);
  bridge.answer('dismiss_ghost_text', () => null);
  bridge.answer('set_clipboard_text', () => null);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe('GhostTextOverlay', () => {
  it('shows nothing until a suggestion arrives, then the pill, the text and the key hint', async () => {
    await showOverlay();
    expect(document.querySelector('.ghost-text-root')).toBeNull();
    act(() => bridge.deliver('ghost-text-suggestion', SUGGESTION));
    expect(document.querySelector('.ghost-text-pill')?.textContent).toBe('AI Suggestion');
    expect(shownText()).toBe(SUGGESTION.text);
    expect(document.querySelector('.ghost-text-hint')?.textContent).toBe('Tab accept · Enter copy · Esc dismiss');
    act(() => bridge.deliver('ghost-text-dismiss', null));
    expect(shownText()).toBeNull();
  });

  it('Tab accepts, Escape dismisses, Enter copies through the program; each clears the overlay', async () => {
    await showOverlay();
    const cases: [string, string][] = [
      ['Tab', 'accept_ghost_text'],
      ['Escape', 'dismiss_ghost_text'],
      ['Enter', 'set_clipboard_text'],
    ];
    for (const [key, command] of cases) {
      bridge.invoke.mockClear();
      act(() => bridge.deliver('ghost-text-suggestion', SUGGESTION));
      const event = press(key);
      await settle();
      expect(event.defaultPrevented, key).toBe(true);
      expect(bridge.invoke.mock.calls.map(([name]) => name), key).toEqual([command]);
      expect(bridge.callsOf('set_clipboard_text'), key).toEqual(key === 'Enter' ? [{ text: SUGGESTION.text }] : []);
      expect(shownText(), key).toBeNull();
    }
  });

  it('leaves keys alone while nothing is shown', async () => {
    await showOverlay();
    for (const key of ['Tab', 'Enter', 'Escape', 'a']) expect(press(key).defaultPrevented, key).toBe(false);
    act(() => bridge.deliver('ghost-text-suggestion', SUGGESTION));
    expect(press('a').defaultPrevented).toBe(false);
    expect(bridge.invoke).not.toHaveBeenCalled();
  });

  it('shows a failed accept or copy as a toast with its context', async () => {
    await showOverlay();
    bridge.answer('accept_ghost_text', () => {
      throw 'Command accept_ghost_text is not available in this build';
    });
    act(() => bridge.deliver('ghost-text-suggestion', SUGGESTION));
    press('Tab');
    await settle();
    expect(toastText()).toBe('Accept ghost text: Command accept_ghost_text is not available in this build');

    bridge.answer('set_clipboard_text', () => {
      throw 'Failed to set text to clipboard: denied';
    });
    act(() => bridge.deliver('ghost-text-suggestion', SUGGESTION));
    press('Enter');
    await settle();
    expect(toastText()).toContain('Copy ghost suggestion');
  });
});
