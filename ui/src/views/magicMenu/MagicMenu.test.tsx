import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from '../../services/toast';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../test/bridgeDouble');
const { default: MagicMenu } = await import('./MagicMenu');

const row = (n: number, extra = {}) => ({
  uuid: `u${n}`,
  keyword: `kw${n}`,
  name: `Snippet ${n}`,
  snippet: `text ${n}`,
  is_favorite: false,
  ...extra,
});
const rows = (from: number, count: number) => Array.from({ length: count }, (_, i) => row(from + i));

// Lets the timers and the command answers they lead to run.
const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

async function openMenu(pages: (args: Record<string, unknown>) => unknown = () => rows(0, 3)) {
  bridge.answer('get_snippet_summaries_paginated', pages);
  const view = render(
    <ToastProvider>
      <MagicMenu />
    </ToastProvider>,
  );
  await advance(100);
  return view;
}

const input = () => screen.getByPlaceholderText('Search snippets…') as HTMLInputElement;
const list = () => document.querySelector('.magic-menu-results') as HTMLElement;
const toastText = () => document.querySelector('.toast')?.textContent;

beforeEach(() => {
  vi.useFakeTimers();
  bridge.resetBridgeDouble();
  bridge.answer('get_active_app_context', () => 'Notepad.EXE');
  bridge.answer('get_recommendations_cmd', () => []);
  bridge.answer('is_blur_enabled', () => true);
  bridge.answer('get_blurred_items', () => []);
  bridge.answer('hide_magic_menu', () => null);
});
afterEach(() => {
  vi.useRealTimers();
});

describe('MagicMenu start and refresh', () => {
  it('loads the first page without a query, shows the application without ".exe" and the rows', async () => {
    await openMenu();
    expect(bridge.callsOf('get_snippet_summaries_paginated')).toEqual([{ limit: 20, offset: 0 }]);
    expect(screen.getByTitle('Active application').textContent).toBe('Notepad');
    expect(document.querySelectorAll('.magic-menu-item')).toHaveLength(3);
    expect(document.getElementById('magic-item-u0')?.className).toBe('magic-menu-item magic-menu-item--selected');
    expect(document.activeElement).toBe(input());
  });

  it('refreshes once for focus signals that come together, and not after the page is gone', async () => {
    const { unmount } = await openMenu();
    expect(bridge.callsOf('get_active_app_context')).toHaveLength(1);
    act(() => {
      window.dispatchEvent(new Event('focus'));
      bridge.changeFocus(true);
      bridge.changeFocus(false);
    });
    await advance(100);
    expect(bridge.callsOf('get_active_app_context')).toHaveLength(2);

    act(() => window.dispatchEvent(new Event('focus')));
    unmount();
    await advance(100);
    expect(bridge.callsOf('get_active_app_context')).toHaveLength(2);
  });

  it('a refresh after a search clears the query and loads the unsearched rows once', async () => {
    await openMenu();
    fireEvent.change(input(), { target: { value: 'sig' } });
    await advance(200);
    act(() => window.dispatchEvent(new Event('focus')));
    await advance(20);
    await advance(500);
    expect(input().value).toBe('');
    expect(bridge.callsOf('get_snippet_summaries_paginated')).toEqual([
      { limit: 20, offset: 0 },
      { limit: 20, offset: 0, search: 'sig' },
      { limit: 20, offset: 0 },
    ]);
  });

  it('shows a failed load of the suggestions as an error toast', async () => {
    await openMenu();
    bridge.answer('get_recommendations_cmd', () => {
      throw 'Command get_recommendations_cmd is not available in this build';
    });
    act(() => window.dispatchEvent(new Event('focus')));
    await advance(100);
    expect(toastText()).toBe('Load recommendations: Command get_recommendations_cmd is not available in this build');
  });
});

describe('MagicMenu paging and search', () => {
  it.each([
    [20, true],
    [19, false],
  ])('a first page of %i rows allows a further load: %s', async (count, loadsMore) => {
    await openMenu(({ offset }) => (offset === 0 ? rows(0, count) : rows(count, 5)));
    fireEvent.scroll(list());
    await advance(0);
    const offsets = bridge.callsOf('get_snippet_summaries_paginated').map((args) => args.offset);
    expect(offsets).toEqual(loadsMore ? [0, 20] : [0]);
    expect(document.querySelectorAll('.magic-menu-item')).toHaveLength(loadsMore ? 25 : 19);
  });

  it('loads more when the selection reaches the last three rows, at the offset of the rows shown', async () => {
    await openMenu(({ offset }) => (offset === 0 ? rows(0, 20) : rows(20, 20)));
    for (let step = 0; step < 16; step += 1) fireEvent.keyDown(input(), { key: 'ArrowDown' });
    await advance(0);
    expect(bridge.callsOf('get_snippet_summaries_paginated').map((args) => args.offset)).toEqual([0]);
    fireEvent.keyDown(input(), { key: 'ArrowDown' });
    await advance(0);
    expect(bridge.callsOf('get_snippet_summaries_paginated').map((args) => args.offset)).toEqual([0, 20]);
    expect(document.getElementById('magic-item-u17')?.classList).toContain('magic-menu-item--selected');
  });

  it('searches once, 150 ms after the last key, and selects the first row', async () => {
    await openMenu(({ search }) => (search ? [row(7, { name: 'Signature' })] : rows(0, 3)));
    fireEvent.keyDown(input(), { key: 'ArrowDown' });
    for (const text of ['s', 'si', 'sig']) {
      fireEvent.change(input(), { target: { value: text } });
      await advance(100);
    }
    expect(bridge.callsOf('get_snippet_summaries_paginated')).toHaveLength(1);
    await advance(49);
    expect(bridge.callsOf('get_snippet_summaries_paginated')).toHaveLength(1);
    await advance(1);
    expect(bridge.callsOf('get_snippet_summaries_paginated')).toEqual([
      { limit: 20, offset: 0 },
      { limit: 20, offset: 0, search: 'sig' },
    ]);
    expect(document.getElementById('magic-item-u7')?.classList).toContain('magic-menu-item--selected');
  });

  it('says why the list is empty', async () => {
    await openMenu(() => []);
    expect(screen.getByText('No snippets available.')).toBeTruthy();
    fireEvent.change(input(), { target: { value: 'zz' } });
    expect(screen.getByText('No snippets match.')).toBeTruthy();
  });
});

describe('MagicMenu keys and actions', () => {
  it.each([
    ['rows', rows(0, 3), [{ uuid: 'u1' }]],
    ['no rows', [], []],
  ])('Ctrl+C with %s copies the selected row, clears the query and hides', async (_, page, copies) => {
    bridge.answer('copy_magic_snippet', () => null);
    await openMenu(() => page);
    fireEvent.keyDown(input(), { key: 'ArrowDown' });
    fireEvent.change(input(), { target: { value: 'abc' } });
    const event = fireEvent.keyDown(input(), { key: 'c', ctrlKey: true });
    expect(event).toBe(false);
    expect(bridge.callsOf('copy_magic_snippet')).toEqual(copies);
    expect(bridge.callsOf('hide_magic_menu')).toHaveLength(1);
    expect(input().value).toBe('');
  });

  it('Escape hides once wherever the focus is; Enter inserts the selected row', async () => {
    bridge.answer('insert_magic_snippet', () => null);
    await openMenu();
    fireEvent.keyDown(input(), { key: 'Escape' });
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(bridge.callsOf('hide_magic_menu')).toHaveLength(2);

    fireEvent.keyDown(input(), { key: 'ArrowDown' });
    fireEvent.keyDown(input(), { key: 'ArrowDown' });
    fireEvent.keyDown(input(), { key: 'ArrowDown' });
    fireEvent.keyDown(input(), { key: 'Enter' });
    expect(bridge.callsOf('insert_magic_snippet')).toEqual([{ uuid: 'u2' }]);
  });

  it('a press on a row inserts it; a press on its buttons does not', async () => {
    bridge.answer('insert_magic_snippet', () => {
      throw 'Query returned no rows';
    });
    bridge.answer('copy_magic_snippet', () => null);
    await openMenu();
    const item = document.getElementById('magic-item-u1')!;
    fireEvent.mouseDown(item.querySelector('.magic-copy-btn')!);
    fireEvent.mouseDown(item.querySelector('.magic-action-btn')!);
    expect(bridge.callsOf('insert_magic_snippet')).toEqual([]);
    fireEvent.mouseDown(item);
    await advance(0);
    expect(bridge.callsOf('insert_magic_snippet')).toEqual([{ uuid: 'u1' }]);
    expect(toastText()).toBe('Failed to insert snippet: Query returned no rows');
  });

  it('the copy button shows "✓" for 1,500 ms after a copy', async () => {
    bridge.answer('copy_magic_snippet', () => null);
    await openMenu();
    const button = () => document.querySelector('#magic-item-u0 .magic-copy-btn')!;
    fireEvent.click(button());
    await advance(0);
    expect([button().textContent, button().className]).toEqual(['✓', 'magic-copy-btn copied']);
    await advance(1499);
    expect(button().textContent).toBe('✓');
    await advance(1);
    expect([button().textContent, button().className]).toEqual(['📋', 'magic-copy-btn']);
  });

  it('a favourite flips at once and flips back when the program refuses it', async () => {
    let refuse = false;
    bridge.answer('toggle_snippet_favorite', () => {
      if (refuse) throw 'database is locked';
      return null;
    });
    await openMenu();
    const star = () => document.querySelector('#magic-item-u0 .magic-item-favorite');
    const pin = () => document.querySelector('#magic-item-u0 .magic-action-btn')!;

    fireEvent.click(pin());
    expect(star()).not.toBeNull();
    await advance(0);
    expect([pin().className, pin().getAttribute('title')]).toEqual(['magic-action-btn active', 'Unpin Favorite']);

    refuse = true;
    fireEvent.click(pin());
    expect(star()).toBeNull();
    await advance(0);
    expect(star()).not.toBeNull();
    expect(bridge.callsOf('toggle_snippet_favorite')).toEqual([
      { uuid: 'u0', isFavorite: true },
      { uuid: 'u0', isFavorite: false },
    ]);
    expect(toastText()).toBe('Failed to toggle favorite: database is locked');
  });

  it('blurs the previews of blurred snippets while the blur is on', async () => {
    bridge.answer('get_blurred_items', () => [
      { item_type: 'snippet', item_id: 'u1' },
      { item_type: 'clipboard', item_id: 'u2' },
    ]);
    await openMenu(() => [row(0), row(1, { snippet: 'x'.repeat(61) }), row(2)]);
    const previews = [...document.querySelectorAll('.magic-item-preview')];
    expect(previews.map((preview) => preview.classList.contains('blurred-content'))).toEqual([false, true, false]);
    expect(previews[1]?.textContent).toBe(`${'x'.repeat(60)}…`);
  });
});

describe('MagicMenu suggestions', () => {
  const suggestion = { cluster_hash: 'c1', representative_text: 'Kind regards, Ann', occurrence_count: 4 };

  it('are hidden while a query is typed and come back when it is cleared', async () => {
    bridge.answer('get_recommendations_cmd', () => [suggestion]);
    await openMenu();
    const title = 'You have typed this 4 times, create a snippet';
    expect(screen.getByText(title)).toBeTruthy();
    fireEvent.change(input(), { target: { value: 'k' } });
    expect(screen.queryByText(title)).toBeNull();
    fireEvent.change(input(), { target: { value: '' } });
    expect(screen.getByText(title)).toBeTruthy();
  });

  it('Create hands the text to the main window, dismisses the suggestion and hides the menu', async () => {
    let remaining = [suggestion];
    bridge.answer('get_recommendations_cmd', () => remaining);
    bridge.answer('dismiss_recommendation_cmd', () => {
      remaining = [];
      return null;
    });
    await openMenu();
    fireEvent.click(screen.getByText('Create'));
    await advance(0);
    expect(bridge.emit).toHaveBeenCalledWith('tavrelo:create-snippet-from-suggestion', {
      text: 'Kind regards, Ann',
      clusterHash: 'c1',
    });
    expect(bridge.callsOf('dismiss_recommendation_cmd')).toEqual([{ clusterHash: 'c1' }]);
    expect(bridge.callsOf('hide_magic_menu')).toHaveLength(1);
    expect(screen.queryByText('Kind regards, Ann')).toBeNull();
  });
});
