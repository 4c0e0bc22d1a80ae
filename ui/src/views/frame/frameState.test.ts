// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { mainWindowContributions, type EditorOpenState } from './evictionContributions';
import { frameReducer, INITIAL_FRAME_STATE, savedSnippetForSearch, type FrameAction, type FrameState } from './frameState';
import type { PageId } from './pageTable';

const run = (actions: FrameAction[], from: FrameState = INITIAL_FRAME_STATE) => actions.reduce(frameReducer, from);
const onPage = (page: PageId): FrameState => ({ ...INITIAL_FRAME_STATE, page });
const snippet = { uuid: 'u-1', name: 'Greeting' };

describe('the snippet editor and the page it returns to', () => {
  it('opened from the search page returns there when closed, and only once', () => {
    const opened = run([{ type: 'open-editor', snippet, origin: 'search' }], onPage('search'));
    expect(opened).toMatchObject({ page: 'snippets', showForm: true, editingSnippet: snippet, editorOrigin: 'search' });
    const closed = run([{ type: 'close-editor' }], opened);
    expect(closed).toMatchObject({ page: 'search', showForm: false, editorOrigin: null });
    expect(run([{ type: 'show-page', page: 'snippets' }, { type: 'close-editor' }], closed).page).toBe('snippets');
  });

  it('a new snippet (Ctrl+N) and a draft return nowhere, even after a search edit', () => {
    const fromSearch = run([{ type: 'open-editor', snippet, origin: 'search' }], onPage('search'));
    expect(run([{ type: 'new-snippet' }, { type: 'close-editor' }], fromSearch)).toMatchObject({
      page: 'snippets',
      showForm: false,
      editorOrigin: null,
      editingSnippet: null,
    });
    const draft = { snippet: 'text', _autoGenerateMetadata: true };
    expect(run([{ type: 'open-editor', snippet: draft, origin: null }, { type: 'close-editor' }], onPage('clipboard'))).toMatchObject(
      { page: 'snippets', editingSnippet: draft },
    );
  });

  it("the chat's saved-snippet edit keeps the origin it found", () => {
    const fromSearch = run([{ type: 'open-editor', snippet, origin: 'search' }], onPage('search'));
    const viaChat = run([{ type: 'show-page', page: 'chat' }, { type: 'edit-keeping-origin', snippet }], fromSearch);
    expect(viaChat.editorOrigin).toBe('search');
    expect(run([{ type: 'close-editor' }], viaChat).page).toBe('search');
  });

  it('refreshes the search result only for a saved snippet with a uuid opened from the search page', () => {
    const fromSearch = run([{ type: 'open-editor', snippet, origin: 'search' }], onPage('search'));
    expect(savedSnippetForSearch(fromSearch, { uuid: 'u-1', name: 'Hi' })).toEqual({ uuid: 'u-1', name: 'Hi' });
    expect(savedSnippetForSearch(fromSearch, { uuid: '', name: 'Hi' })).toBeNull();
    expect(savedSnippetForSearch(fromSearch, null)).toBeNull();
    expect(savedSnippetForSearch(run([{ type: 'new-snippet' }]), { uuid: 'u-1' })).toBeNull();
  });
});

describe('mainWindowContributions', () => {
  const closed: EditorOpenState = { showForm: false, editingSnippet: null };
  it.each<[string, PageId, EditorOpenState, boolean, boolean, boolean]>([
    ['snippets, editor closed: clean', 'snippets', closed, false, false, false],
    ['chat: the page is dirty', 'chat', closed, false, true, false],
    ['settings: the page is dirty', 'settings', closed, false, true, false],
    ['pomodoro, timer stopped: clean', 'pomodoro', closed, false, false, false],
    ['pomodoro, timer running: dirty', 'pomodoro', closed, true, true, false],
    ['tasks, timer running elsewhere: clean', 'tasks', closed, true, false, false],
    ['editor open: the form is dirty', 'snippets', { showForm: true, editingSnippet: null }, false, false, true],
    ['a draft handed over, form closed: still dirty', 'snippets', { showForm: false, editingSnippet: {} }, false, false, true],
  ])('%s', (_name, page, editor, running, routeDirty, formDirty) => {
    expect(mainWindowContributions(page, editor, running)).toEqual({
      'main-route': { dirty: routeDirty },
      'main-editor-form': { dirty: formDirty },
    });
  });
});
