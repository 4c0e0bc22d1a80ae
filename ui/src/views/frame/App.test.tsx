import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

// The main frame against a stand-in program: commands answered from a table, events delivered
// by hand, the window's commands recorded.
const fake = vi.hoisted(() => {
  const listeners = new Map<string, Set<(event: { event: string; payload: unknown }) => void>>();
  const answers: Record<string, (args: Record<string, unknown>) => unknown> = {};
  const calls: { command: string; args: Record<string, unknown> }[] = [];
  const windowCalls: string[] = [];
  return {
    listeners,
    answers,
    calls,
    windowCalls,
    emit(event: string, payload: unknown) {
      for (const handler of listeners.get(event) ?? []) handler({ event, payload });
    },
  };
});

vi.mock('../../bridge', () => {
  const record = (name: string) => async () => {
    fake.windowCalls.push(name);
  };
  return {
    invoke: vi.fn(async (command: string, args: Record<string, unknown> = {}) => {
      fake.calls.push({ command, args });
      const answer = fake.answers[command];
      if (!answer) throw `Command ${command} not found`;
      return answer(args);
    }),
    listen: vi.fn(async (event: string, handler: (event: { event: string; payload: unknown }) => void) => {
      const forEvent = fake.listeners.get(event) ?? new Set();
      forEvent.add(handler);
      fake.listeners.set(event, forEvent);
      return () => forEvent.delete(handler);
    }),
    getVersion: vi.fn(async () => {
      fake.calls.push({ command: 'plugin:app|version', args: {} });
      const answer = fake.answers['plugin:app|version'];
      if (!answer) throw 'no version';
      return answer({});
    }),
    getCurrentWindow: () => ({
      label: 'main',
      show: record('show'),
      unminimize: record('unminimize'),
      setFocus: record('set_focus'),
      onFocusChanged: vi.fn(async () => () => undefined),
    }),
    windowByLabel: (label: string) => ({ close: record(`close ${label}`) }),
    checkForUpdate: vi.fn(async () => null),
    downloadAndInstallUpdate: vi.fn(),
    relaunch: vi.fn(),
    dialog: { confirm: vi.fn() },
  };
});
// jsdom lays nothing out; the split only needs to be able to watch sizes.
vi.stubGlobal(
  'ResizeObserver',
  class {
    observe() {}
    unobserve() {}
    disconnect() {}
  },
);
vi.mock('../../services/sound', () => ({ playSound: vi.fn(), preloadSounds: vi.fn() }));
// The settings page is tested on its own; here it only has to be the page shown.
vi.mock('../settings/SettingsPanel', () => ({ default: () => <div data-page="settings" /> }));
// Likewise the chat page, which talks to the assistant as soon as it shows.
vi.mock('../chat/ChatPage', () => ({ default: () => <div data-page="chat" /> }));
// And the clipboard page, here only the page a draft is opened from: its large module, fetched on
// the first visit, took longer than a wait on a loaded machine.
vi.mock('../clipboardPage/ClipboardPage', () => ({ default: () => <div data-page="clipboard" /> }));
// The frame hands the snippets page its editor state; what the page and the editor do with it is
// tested with them (and in the browser), so the page here only shows that state.
vi.mock('../snippets/SnippetsPage', () => ({
  default: ({ showForm, editingSnippet }: { showForm: boolean; editingSnippet: Record<string, unknown> | null }) => (
    <div data-page="snippets">
      {showForm && (
        <section aria-label="Snippet editor">
          <p>Snippet editor open</p>
          <pre>{String(editingSnippet?.snippet ?? editingSnippet?.name ?? 'New snippet')}</pre>
        </section>
      )}
    </div>
  ),
}));

const { playSound } = await import('../../services/sound');
const { ToastProvider } = await import('../../services/toast');
const { resetEvictionSafetyForTests } = await import('../../services/evictionSafety');
const { default: App } = await import('./App');

function answerDefaults() {
  for (const key of Object.keys(fake.answers)) delete fake.answers[key];
  Object.assign(fake.answers, {
    init_ollama: () => 'Running',
    ollama_status: () => false,
    get_preference: () => null,
    'plugin:app|version': () => '1.2.3',
    clean_old_companion_history_cmd: () => null,
    eviction_safety_generation: () => 4,
    report_eviction_safety: () => ({ accepted: true, staleGeneration: false }),
  });
}

function renderFrame() {
  return render(
    <ToastProvider>
      <App />
    </ToastProvider>,
  );
}

const navTexts = () => [...document.querySelectorAll('.nav-item')].map((item) => item.textContent);
const activeText = () => document.querySelector('.nav-item.active')?.textContent;
const reports = () => fake.calls.filter((call) => call.command === 'report_eviction_safety').map((call) => call.args);

beforeEach(() => {
  fake.listeners.clear();
  fake.calls.length = 0;
  fake.windowCalls.length = 0;
  answerDefaults();
  resetEvictionSafetyForTests();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
});

describe('App (main window frame)', () => {
  it('starts on the snippets page with "..." until the version is known, offline until a check says otherwise', async () => {
    let giveVersion: (version: string) => void = () => {};
    fake.answers['plugin:app|version'] = () => new Promise<string>((resolve) => (giveVersion = resolve));
    renderFrame();
    expect(document.querySelector('[data-view="App"]')).not.toBeNull();
    expect(screen.getByText('...')).toBeTruthy();
    expect(screen.getByText('Ollama: Offline')).toBeTruthy();
    expect(navTexts()).toEqual([
      '📋Snippets', '🤖AI Chat', '🔍Smart Search', '👁️AI Companion', '📋Clipboard', '🎙️Audio', '📓Journal',
      '✅Tasks', '⏱️Pomodoro', '🛡️Vault', '📊Statistics', '📚References', '🎫Support', '⚙️Settings',
    ]);
    expect([...document.querySelectorAll('.nav-section-title')].map((title) => title.textContent)).toEqual(['Main', 'System']);
    expect(activeText()).toBe('📋Snippets');
    await waitFor(() => expect(document.querySelector('[data-page="snippets"]')).not.toBeNull());

    await act(async () => giveVersion('1.2.3'));
    expect(screen.getByText('v1.2.3')).toBeTruthy();
  });

  it('calls its start-up commands in order, cleaning companion history after 30 days for a zero preference', async () => {
    fake.answers.get_preference = ({ key }) => ({ companion_retention_days: '0', companion_enabled: 'false' })[key as string] ?? null;
    renderFrame();
    await waitFor(() => expect(fake.calls.some((call) => call.command === 'clean_old_companion_history_cmd')).toBe(true));
    const startup = fake.calls
      .filter((call) => !call.command.includes('eviction'))
      .map((call) => (call.command === 'get_preference' ? `get_preference ${call.args.key}` : call.command));
    expect(startup.slice(0, 7)).toEqual([
      'init_ollama',
      'get_preference language',
      'get_preference auto_update_enabled',
      'plugin:app|version',
      'get_preference companion_retention_days',
      'get_preference companion_enabled',
      'ollama_status',
    ]);
    expect(fake.calls.find((call) => call.command === 'clean_old_companion_history_cmd')?.args).toEqual({ days: 30 });
  });

  it('switches pages by click and by Ctrl+digit and Ctrl+,, and flips the theme on Ctrl+t but not on "T"', async () => {
    renderFrame();
    fireEvent.click(screen.getByText('Statistics'));
    expect(playSound).toHaveBeenCalledWith('pluck_001.ogg');
    // The statistics page is a module of its own, fetched on this first visit.
    await waitFor(() => expect(activeText()).toBe('📊Statistics'));
    await waitFor(() => expect(document.querySelector('[data-page="statistics"]')).not.toBeNull());

    fireEvent.keyDown(window, { key: '2', ctrlKey: true });
    await waitFor(() => expect(activeText()).toBe('🤖AI Chat'));
    fireEvent.keyDown(window, { key: ',', ctrlKey: true, shiftKey: true });
    await waitFor(() => expect(activeText()).toBe('⚙️Settings'));

    const themeLabel = () => document.querySelector('.theme-toggle')?.getAttribute('aria-label');
    const before = themeLabel();
    fireEvent.keyDown(window, { key: 'T', ctrlKey: true });
    expect(themeLabel()).toBe(before);
    fireEvent.keyDown(window, { key: 't', ctrlKey: true });
    expect(themeLabel()).not.toBe(before);
    expect([before, themeLabel()].sort()).toEqual(['Switch to dark mode', 'Switch to light mode']);
  });

  it('reports under "main": not initialised before the version is known, then clean on snippets and dirty on chat', async () => {
    let giveVersion: (version: string) => void = () => {};
    fake.answers['plugin:app|version'] = () => new Promise<string>((resolve) => (giveVersion = resolve));
    renderFrame();
    await waitFor(() => expect(reports()).toHaveLength(1));
    expect(reports()[0]).toMatchObject({ generation: 4, initialized: false, safeToEvict: false });

    await act(async () => giveVersion('1.2.3'));
    await waitFor(() => expect(reports()).toHaveLength(2));
    expect(reports()[1]).toMatchObject({ initialized: true, dirty: false, safeToEvict: true });

    fireEvent.keyDown(window, { key: '2', ctrlKey: true });
    await waitFor(() => expect(reports()).toHaveLength(3));
    expect(reports()[2]).toMatchObject({ initialized: true, dirty: true, safeToEvict: false });
    expect(reports().map((report) => report.revision)).toEqual([1, 2, 3]);
  });

  it("opens a suggestion's draft on the snippets page and brings the window forward", async () => {
    renderFrame();
    fireEvent.keyDown(window, { key: '5', ctrlKey: true });
    await waitFor(() => expect(activeText()).toBe('📋Clipboard'));
    await waitFor(() => expect(fake.listeners.get('tavrelo:create-snippet-from-suggestion')?.size).toBe(1));

    act(() => fake.emit('tavrelo:create-snippet-from-suggestion', { text: 'Kind regards, Ann', clusterHash: 'c1' }));
    await screen.findByText('Snippet editor open');
    expect(screen.getByText('Kind regards, Ann')).toBeTruthy();
    expect(activeText()).toBe('📋Snippets');
    await waitFor(() => expect(fake.windowCalls).toEqual(['show', 'unminimize', 'set_focus']));
  });

  it('opens files from a second instance as a draft, and ignores an empty list', async () => {
    renderFrame();
    await waitFor(() => expect(fake.listeners.get('file-open-request')?.size).toBe(1));
    act(() => fake.emit('file-open-request', []));
    expect(screen.queryByText('Snippet editor open')).toBeNull();
    expect(fake.windowCalls).toEqual([]);

    act(() => fake.emit('file-open-request', ['/home/ann/a.png', '/home/ann/b.txt']));
    await screen.findByText('Snippet editor open');
    expect(screen.getByText('2 files')).toBeTruthy();
    await waitFor(() => expect(fake.windowCalls).toEqual(['show', 'set_focus']));
  });

  it('shows the permission warm-up toast and the not-installed toast', async () => {
    fake.answers.init_ollama = () => 'NotInstalled';
    // Error toasts are written to the console as well.
    vi.spyOn(console, 'error').mockImplementation(() => {});
    renderFrame();
    expect(await screen.findByText(/Ollama is not installed/)).toBeTruthy();
    await waitFor(() => expect(fake.listeners.get('magic-menu-permission-warmup-started')?.size).toBe(1));
    act(() => fake.emit('magic-menu-permission-warmup-started', null));
    expect(document.querySelector('.toast')?.textContent).toMatch(/checking Windows permissions for Magic Menu/);
  });

  it('shows "Connected" and hands the models to the page once the server answers', async () => {
    fake.answers.ollama_status = () => true;
    fake.answers.ollama_models = () => ['llama3'];
    const models: unknown[] = [];
    const onModels = (event: Event) => models.push((event as CustomEvent).detail);
    window.addEventListener('ollama:models_updated', onModels);
    renderFrame();
    await screen.findByText('Ollama: Connected');
    expect(document.querySelector('.status-dot')?.className).toBe('status-dot online');
    expect(models).toEqual([['llama3']]);
    window.removeEventListener('ollama:models_updated', onModels);
  });
});
