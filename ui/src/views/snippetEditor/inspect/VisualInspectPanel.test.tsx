import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createTranslator } from '../../../i18n';
import type { VisualInspectPanelProps } from './VisualInspectPanel';

vi.mock('../../../bridge', () => import('../../../test/bridgeDouble'));
vi.mock('../../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../../test/bridgeDouble');
const { playSound } = await import('../../../services/sound');
const { VisualInspectPanel } = await import('./VisualInspectPanel');

const t = createTranslator('en');
const SPA_TIP = /^Tip: Tavrelo extracts content from static HTML/;

// Answers of preview_inspect_content, settled by the test in any order.
function deferredPreviews() {
  const pending: { args: Record<string, unknown>; resolve: (v: unknown) => void; reject: (e: unknown) => void }[] = [];
  bridge.answer(
    'preview_inspect_content',
    (args) => new Promise((resolve, reject) => pending.push({ args, resolve, reject })),
  );
  return pending;
}

function renderPanel(props: Partial<VisualInspectPanelProps> = {}) {
  const onInsert = vi.fn();
  const onClose = vi.fn();
  const all = { open: true, t, onInsert, onClose, ...props };
  const view = render(<VisualInspectPanel {...all} />);
  const rerender = (change: Partial<VisualInspectPanelProps>) => view.rerender(<VisualInspectPanel {...all} {...change} />);
  return { onInsert, onClose, rerender };
}

const urlField = () => screen.getByLabelText('Website URL') as HTMLInputElement;
const selectorField = () => screen.getByLabelText('CSS Selector') as HTMLInputElement;
const type = (field: HTMLInputElement, value: string) => fireEvent.change(field, { target: { value } });
const button = (name: string | RegExp) => screen.getByRole('button', { name }) as HTMLButtonElement;
const flush = () => act(async () => {});
const alertText = () => screen.queryByRole('alert')?.textContent ?? null;
const contentText = () => document.querySelector('.inspect-panel-content-text')?.textContent ?? null;

async function testWith(url: string, selector: string) {
  type(urlField(), url);
  type(selectorField(), selector);
  fireEvent.click(button('Test selector'));
  await flush();
}

beforeEach(() => {
  bridge.resetBridgeDouble();
  vi.mocked(playSound).mockClear();
});

describe('testing a selector', () => {
  it('sends the cleaned-up values and shows the content as text, fields taking the cleaned values', async () => {
    bridge.answer('preview_inspect_content', () => ({ content: '<b>42</b>\nUSD' }));
    renderPanel();
    expect(document.activeElement).toBe(urlField());
    await testWith(' host/page ', "$('#total')");

    expect(bridge.callsOf('preview_inspect_content')).toEqual([{ url: 'https://host/page', selector: '#total' }]);
    expect(playSound).toHaveBeenCalledWith('click_001.ogg');
    expect(urlField().value).toBe('https://host/page');
    expect(selectorField().value).toBe('#total');
    expect(contentText()).toBe('<b>42</b>\nUSD');
    expect(document.querySelector('.inspect-panel-content-text b')).toBeNull();
    expect(button('Insert inspected content').disabled).toBe(false);
  });

  it.each([
    ['', '.price', 'Please enter a valid website URL.'],
    ['   ', '.price', 'Please enter a valid website URL.'],
    ['host', '', 'Please enter a CSS selector.'],
    ['host', "$(' ')", 'Please enter a CSS selector.'],
    ['host', 'a}b', 'Please enter a CSS selector.'],
  ])('address %j with selector %j shows %j and sends nothing', async (url, selector, error) => {
    bridge.answer('preview_inspect_content', () => ({ content: 'x' }));
    renderPanel();
    await testWith(url, selector);
    expect(alertText()).toBe(error);
    expect(bridge.callsOf('preview_inspect_content')).toEqual([]);
  });

  it.each([
    ['[Inspect: No matching element found]', true],
    ['[inspect: NO MATCHING ELEMENT found]', true],
    ['[Inspect: Request timeout]', false],
  ])('the error %j shows the static-HTML tip: %s', async (error, tip) => {
    bridge.answer('preview_inspect_content', () => Promise.reject(error));
    renderPanel();
    await testWith('https://host', 'h1');
    const box = screen.getByRole('alert');
    expect(box.firstElementChild?.textContent).toBe(error);
    expect([...box.querySelectorAll('p')].some((p) => SPA_TIP.test(p.textContent ?? ''))).toBe(tip);
    expect(screen.queryByRole('button', { name: 'Insert inspected content' })).toBeNull();
  });

  it('shows "Testing..." while a test runs and a warning for empty content', async () => {
    const pending = deferredPreviews();
    renderPanel();
    await testWith('https://host', 'h1');
    expect(button('Testing...').disabled).toBe(true);
    await act(async () => pending[0]!.resolve({ content: '  \n ' }));
    expect(screen.getByText('⚠️ Matched element is empty (contains no text).')).toBeTruthy();
    expect(button('Test selector').disabled).toBe(false);
  });

  it('drops the answer of a test that a newer test replaced', async () => {
    const pending = deferredPreviews();
    renderPanel();
    await testWith('https://host', '.old');
    type(selectorField(), '.new');
    fireEvent.click(button('Test selector'));
    await flush();
    await act(async () => pending[1]!.resolve({ content: 'new' }));
    await act(async () => pending[0]!.resolve({ content: 'old' }));
    expect(contentText()).toBe('new');
    expect(selectorField().value).toBe('.new');
  });

  it.each([
    ['typing an address', () => type(urlField(), 'https://other')],
    ['typing a selector', () => type(selectorField(), 'h2')],
    ['choosing a preset', () => fireEvent.click(button('Page Title'))],
  ])('%s while a test runs discards its answer and its error', async (_edit, edit) => {
    const pending = deferredPreviews();
    renderPanel();
    await testWith('https://host', 'h1');
    edit();
    await act(async () => pending[0]!.resolve({ content: 'late' }));
    expect(contentText()).toBeNull();
    await testWith('https://host', 'h1');
    edit();
    await act(async () => pending[1]!.reject('[Inspect: Request timeout]'));
    expect(alertText()).toBeNull();
    expect(button('Test selector').disabled).toBe(false);
  });

  it('a preset fills the selector, is highlighted, and clears the content', async () => {
    bridge.answer('preview_inspect_content', () => ({ content: 'Title' }));
    renderPanel();
    await testWith('https://host', 'h1');
    fireEvent.click(button('Price Tag'));
    expect(selectorField().value).toBe("[class*='price'], .price, [data-price]");
    expect(button('Price Tag').className).toContain('active');
    expect(button('Main Heading (h1)').className).not.toContain('active');
    expect(contentText()).toBeNull();
  });
});

describe('inserting', () => {
  it('enables inspect variables, hands back the cleaned values with the content, then closes', async () => {
    bridge.answer('preview_inspect_content', () => ({ content: '42' }));
    bridge.answer('set_inspect_enabled', () => null);
    const { onInsert, onClose } = renderPanel();
    await testWith('https://host', 'a|b');
    fireEvent.click(button('Insert inspected content'));
    await flush();
    expect(bridge.callsOf('set_inspect_enabled')).toEqual([{ enabled: true }]);
    expect(onInsert.mock.calls).toEqual([[{ url: 'https://host', selector: 'a|b', content: '42' }]]);
    expect(playSound).toHaveBeenLastCalledWith('confirmation_001.ogg');
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('inserts even when enabling fails, and shows an insertion failure without closing', async () => {
    bridge.answer('preview_inspect_content', () => ({ content: '42' }));
    const { onInsert, onClose } = renderPanel();
    onInsert.mockImplementationOnce(() => {
      throw new Error('Editor is gone');
    });
    await testWith('https://host', 'h1');
    fireEvent.click(button('Insert inspected content'));
    await flush();
    expect(bridge.callsOf('set_inspect_enabled')).toHaveLength(1);
    expect(alertText()).toBe('Editor is gone');
    expect(onClose).not.toHaveBeenCalled();
    expect(button('Insert inspected content').disabled).toBe(false);
  });

  it('Enter in a field tests without content and inserts once there is content', async () => {
    bridge.answer('preview_inspect_content', () => ({ content: '42' }));
    bridge.answer('set_inspect_enabled', () => null);
    const { onInsert } = renderPanel();
    type(urlField(), 'host');
    type(selectorField(), 'h1');
    fireEvent.keyDown(selectorField(), { key: 'Enter' });
    await flush();
    expect(bridge.callsOf('preview_inspect_content')).toHaveLength(1);
    expect(playSound).toHaveBeenLastCalledWith('click_001.ogg');

    fireEvent.keyDown(urlField(), { key: 'Enter' });
    fireEvent.keyDown(urlField(), { key: 'Enter' });
    await flush();
    expect(onInsert.mock.calls).toEqual([[{ url: 'https://host', selector: 'h1', content: '42' }]]);
    expect(playSound).toHaveBeenLastCalledWith('confirmation_001.ogg');
  });
});

describe('opening, picking and closing', () => {
  it('opens with the given address and selector, and from the toolbar with an empty selector', async () => {
    const { rerender } = renderPanel({ open: false });
    expect(screen.queryByRole('dialog')).toBeNull();
    rerender({ open: true, initialUrl: 'https://host', initialSelector: 'a|b' });
    expect(urlField().value).toBe('https://host');
    expect(selectorField().value).toBe('a|b');
    rerender({ open: false });
    rerender({ open: true, initialUrl: undefined, initialSelector: undefined });
    expect(urlField().value).toBe('');
    expect(selectorField().value).toBe('');
  });

  it('a choice on the live page fills the fields over typed values, even while hidden', async () => {
    const { rerender } = renderPanel();
    await flush();
    type(urlField(), 'typed');
    type(selectorField(), 'typed');
    act(() => bridge.deliver('tavrelo:inspect-element-selected', { url: 'https://a/b', selector: '#p', content: 'Picked' }));
    expect([urlField().value, selectorField().value, contentText()]).toEqual(['https://a/b', '#p', 'Picked']);
    expect(playSound).toHaveBeenLastCalledWith('confirmation_001.ogg');

    rerender({ open: false });
    act(() => bridge.deliver('tavrelo:inspect-element-selected', { url: 'https://c', selector: '#q', content: 'Later' }));
    rerender({ open: true });
    expect(urlField().value).toBe('https://c');
  });

  it('Select from Website opens the picker with the cleaned address and shows its error', async () => {
    bridge.answer('open_visual_inspect_picker', () => Promise.reject('Invalid URL: empty host'));
    renderPanel();
    expect(button('Select from Website').disabled).toBe(true);
    type(urlField(), 'http://host');
    fireEvent.click(button('Select from Website'));
    expect(button('Opening webpage picker...').disabled).toBe(true);
    await flush();
    expect(bridge.callsOf('open_visual_inspect_picker')).toEqual([{ url: 'https://host' }]);
    expect(alertText()).toBe('Invalid URL: empty host');
    expect(button('Select from Website').disabled).toBe(false);
  });

  it.each([
    ['Escape', () => fireEvent.keyDown(urlField(), { key: 'Escape' })],
    ['the close button', () => fireEvent.click(button('Close'))],
    ['Cancel', () => fireEvent.click(button('Cancel'))],
    [
      'a click outside',
      () => {
        const backdrop = document.querySelector('.inspect-panel-overlay')!;
        fireEvent.mouseDown(backdrop);
        fireEvent.click(backdrop);
      },
    ],
  ])('%s closes with a sound, and a test still running is dropped', async (_closer, close) => {
    const pending = deferredPreviews();
    const { onClose, rerender } = renderPanel();
    await testWith('https://host', 'h1');
    close();
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(playSound).toHaveBeenLastCalledWith('close_001.ogg');
    rerender({ open: false });
    await act(async () => pending[0]!.resolve({ content: 'late' }));
    rerender({ open: true });
    expect(contentText()).toBeNull();
    expect(selectorField().value).toBe('');
  });
});
