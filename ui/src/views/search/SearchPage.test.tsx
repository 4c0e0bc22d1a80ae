import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { readSearchStore, resetSearchStore, updateSearchResult } from '../../services/searchResults';
import { resultView } from './searchResultView';

type Handler = (event: { event: string; payload: unknown }) => void;
const { invoke, listen, showToast, playSound } = vi.hoisted(() => ({
  invoke: vi.fn<(command: string, args?: unknown) => Promise<unknown>>(),
  listen: vi.fn<(event: string, handler: Handler) => Promise<() => void>>(),
  showToast: vi.fn(),
  playSound: vi.fn(),
}));
vi.mock('../../bridge', () => ({ invoke, listen }));
vi.mock('../../services/toast', () => ({ useToast: () => ({ showToast }) }));
vi.mock('../../services/sound', () => ({ playSound }));
const { default: SearchPage, OFFLINE_WARNING } = await import('./SearchPage');

const hello = { uuid: 'u-1', keyword: 'hi', name: 'Hello', snippet: 'Hello there', ai_generated: true, score: 0.82 };
const bye = { uuid: 'u-2', keyword: 'bye', name: '', snippet: 'See you', ai_generated: false, score: 0.4 };

let answers: Record<string, (args: unknown) => unknown>;
let pullingHandlers: Handler[];

beforeEach(() => {
  resetSearchStore();
  pullingHandlers = [];
  answers = {
    hybrid_search: () => [hello, bye],
    get_blurred_items: () => [
      { item_type: 'snippet', item_id: 'u-2' },
      { item_type: 'clipboard', item_id: 'u-1' },
    ],
    is_blur_enabled: () => true,
    toggle_blur_item: () => true,
    record_ui_analytics_event: () => true,
  };
  invoke.mockReset().mockImplementation(async (command, args) => answers[command]!(args));
  listen.mockReset().mockImplementation(async (event, handler) => {
    if (event === 'search-pulling-model') pullingHandlers.push(handler);
    return () => {};
  });
  showToast.mockReset();
  playSound.mockReset();
});
afterEach(cleanup);

const input = () => screen.getByPlaceholderText('Search by keyword, name, or describe what you need...');
const searchCalls = () => invoke.mock.calls.filter(([command]) => command === 'hybrid_search');
const cardTexts = () => Array.from(document.querySelectorAll('.search-result-card'), (card) => card.textContent);

async function renderPage(props: { ollamaOnline?: boolean; onEditSnippet?: (snippet: unknown) => void } = {}) {
  const view = render(<SearchPage ollamaOnline={props.ollamaOnline ?? true} onEditSnippet={props.onEditSnippet ?? vi.fn()} />);
  await act(async () => {});
  return view;
}

async function searchFor(text: string) {
  fireEvent.change(input(), { target: { value: text } });
  await act(async () => {
    fireEvent.keyDown(input(), { key: 'Enter' });
  });
}

describe('a search result card', () => {
  it.each([
    ['no score: no relevance', {}, null],
    ['0.71 is strong', { score: 0.71 }, { percent: '71%', strong: true }],
    ['0.7 is not', { score: 0.7 }, { percent: '70%', strong: false }],
    ['0.004 rounds to 0%', { score: 0.004 }, { percent: '0%', strong: false }],
  ])('%s', (_, extra, relevance) => {
    expect(resultView({ uuid: 'u', ...extra }).relevance).toEqual(relevance);
  });

  it('names an unnamed snippet "Untitled" and cuts the preview at 160 characters', () => {
    const long = 'é'.repeat(161);
    const view = resultView({ uuid: 'u', name: '', snippet: long, ai_generated: true });
    expect(view.name).toBe('Untitled');
    expect(view.preview).toBe('é'.repeat(160) + '...');
    expect(view.aiGenerated).toBe(true);
    expect(resultView({ snippet: 'é'.repeat(160) }).preview).toBe('é'.repeat(160));
  });
});

describe('the search page', () => {
  it('searches the untrimmed query on Enter and shows numbered cards', async () => {
    await renderPage();
    expect(screen.getByText('Smart Search')).toBeTruthy();
    await searchFor('  hello ');
    expect(searchCalls()).toEqual([['hybrid_search', { query: '  hello ', limit: 20 }]]);
    expect(cardTexts()).toEqual([
      '1hiHello🤖 AIHello thereRelevance82%👁️✏️ Edit',
      '2byeUntitledSee youRelevance40%🔒✏️ Edit',
    ]);
    expect(document.querySelector('.search-result-score.strong')!.textContent).toBe('82%');
    expect(document.querySelectorAll('.search-result-preview.blurred')).toHaveLength(1);
    expect(readSearchStore()).toEqual({ query: '  hello ', results: [hello, bye] });
  });

  it('sends nothing for a blank query, from Enter or the button', async () => {
    await renderPage();
    await searchFor('   ');
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Search' }));
    });
    expect(searchCalls()).toEqual([]);
  });

  it('shows the last search again after leaving the page, without asking again', async () => {
    const first = await renderPage();
    await searchFor('hello');
    first.unmount();
    await renderPage();
    expect((input() as HTMLInputElement).value).toBe('hello');
    expect(cardTexts()).toHaveLength(2);
    expect(searchCalls()).toHaveLength(1);

    updateSearchResult({ uuid: 'u-1', name: 'Hello again' });
    cleanup();
    await renderPage();
    expect(document.querySelector('.search-result-name')!.textContent).toBe('Hello again');
  });

  it('shows "Pulling Model..." while the model is fetched, and toasts a failure unchanged', async () => {
    let finish: (value: unknown) => void = () => {};
    answers.hybrid_search = () => new Promise((resolve) => (finish = resolve));
    await renderPage();
    await searchFor('hello');
    const button = () => document.querySelector<HTMLButtonElement>('.search-button')!;
    expect(button().disabled).toBe(true);
    expect(button().textContent).toBe('');
    act(() => pullingHandlers.forEach((handler) => handler({ event: 'search-pulling-model', payload: null })));
    expect(button().textContent).toBe(' Pulling Model...');
    await act(async () => finish(null));
    expect(button().textContent).toBe('Search');
    expect(screen.getByText('No results found')).toBeTruthy();

    answers.hybrid_search = () => Promise.reject('Database not initialized');
    await searchFor('again');
    expect(showToast).toHaveBeenCalledWith('Database not initialized', 'error');
  });

  it('warns when the model server is offline and still searches', async () => {
    await renderPage({ ollamaOnline: false });
    expect(screen.getByText(OFFLINE_WARNING)).toBeTruthy();
    await searchFor('hello');
    expect(cardTexts()).toHaveLength(2);
  });

  it('opens a card in the editor with a usage event, and toggles its blur', async () => {
    const onEditSnippet = vi.fn();
    await renderPage({ onEditSnippet });
    await searchFor('hello');
    await act(async () => {
      fireEvent.click(document.querySelector('.search-result-card')!);
    });
    expect(onEditSnippet).toHaveBeenCalledWith(hello);
    expect(playSound).toHaveBeenCalledWith('click_001.ogg');
    const recorded = () => invoke.mock.calls.find(([command]) => command === 'record_ui_analytics_event');
    await vi.waitFor(() => expect(recorded()).toBeDefined());
    const [, sent] = recorded()!;
    const event = (sent as { event: Record<string, unknown> }).event;
    expect(event).toMatchObject({
      feature: 'vozuvivavi',
      action: 'search_result_opened',
      surface: 'main_window',
      outcome: 'success',
      character_count: 11,
      quantity: 1,
    });
    expect(event.source_id).toMatch(/^snippet:[0-9a-f]{64}$/);

    await act(async () => {
      fireEvent.click(screen.getAllByTitle('Blur content (hide for screen-share)')[0]!);
    });
    expect(invoke).toHaveBeenCalledWith('toggle_blur_item', { itemType: 'snippet', itemId: 'u-1' });
    expect(screen.getAllByTitle('Unblur content')).toHaveLength(2);
    expect(onEditSnippet).toHaveBeenCalledTimes(1);
  });

  it('clears the query, the results and the store', async () => {
    await renderPage();
    await searchFor('hello');
    fireEvent.click(screen.getByTitle('Clear search'));
    expect((input() as HTMLInputElement).value).toBe('');
    expect(cardTexts()).toEqual([]);
    expect(readSearchStore()).toEqual({ query: '', results: [] });
  });
});
