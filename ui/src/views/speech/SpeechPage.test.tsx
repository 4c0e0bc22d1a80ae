import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from '../../services/toast';

// The native dialogs answer through the double's command table under their framework names.
vi.mock('../../bridge', async () => {
  const double = await import('../../test/bridgeDouble');
  return {
    ...double,
    dialog: {
      ask: async (message: string) => Boolean(await double.invoke('plugin:dialog|message', { message })),
      open: async (options: Record<string, unknown>) => double.invoke('plugin:dialog|open', { options }),
    },
  };
});
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../test/bridgeDouble');
const { default: SpeechPage } = await import('./SpeechPage');

const row = (id: number, extra = {}) => ({
  id,
  entry_type: 'dictation',
  transcription_text: `heard ${id}`,
  result_text: `Refined ${id}.`,
  duration_ms: 4000,
  word_count: 2,
  wpm: 30,
  category: 'Other',
  target_lang: null,
  timestamp: 1_765_000_000_000 - id,
  saved: false,
  ...extra,
});

const voice = (id: string, is_preset: boolean) => ({
  id,
  name: `Voice ${id}`,
  is_preset,
  gender: 'neutral',
  description: '',
  sample_audio_path: null,
  created_at: 0,
  tags: [],
});

const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const settle = () => advance(0);
const texts = (selector: string) => [...document.querySelectorAll(selector)].map((each) => each.textContent);
const click = async (element: Element) => {
  fireEvent.click(element);
  await settle();
};

async function openPage(history = [row(1), row(2, { saved: true })], hasMore = false) {
  bridge.answer('speech_get_history', ({ page }) => ({
    entries: page === 1 ? history : [row(90)],
    total: history.length + (hasMore ? 1 : 0),
    page,
    limit: 20,
    has_more: hasMore && page === 1,
  }));
  const setPage = vi.fn();
  render(
    <ToastProvider>
      <SpeechPage language="en" setPage={setPage} onDraftSnippet={vi.fn()} />
    </ToastProvider>,
  );
  await settle();
  return { setPage };
}

beforeEach(() => {
  vi.useFakeTimers();
  bridge.resetBridgeDouble();
  bridge.answer('speech_get_personalization_report', () => ({
    overall_percentage: 66,
    is_enabled: true,
    total_learning_points: 1,
    category_breakdown: [{ category: 'Messaging', count: 1, word_count: 3, percentage: 100 }],
  }));
});

describe('speech history', () => {
  it('asks again with the search once typing pauses, and with the chosen type', async () => {
    await openPage();
    expect(texts('.history-entry-text')).toEqual(['Refined 1.', 'Refined 2.']);
    fireEvent.change(document.getElementById('speech-search-input')!, { target: { value: 'invoice' } });
    await advance(400);
    fireEvent.change(screen.getByLabelText('Entry type'), { target: { value: 'ask_anything' } });
    await settle();
    expect(bridge.callsOf('speech_get_history').at(-2)).toMatchObject({ search: 'invoice', page: 1 });
    expect(bridge.callsOf('speech_get_history').at(-1)).toMatchObject({ search: 'invoice', filterType: 'ask_anything' });
  });

  it('bookmarks by the answered state, deletes one entry and asks before deleting all', async () => {
    await openPage();
    bridge.answer('speech_toggle_history_saved', () => true);
    bridge.answer('speech_delete_history_entry', () => null);
    bridge.answer('speech_delete_all_history', () => null);
    const [first] = screen.getAllByRole('button', { name: 'Bookmark' });
    await click(first!);
    expect(bridge.callsOf('speech_toggle_history_saved')).toEqual([{ id: 1 }]);
    expect(document.querySelector('[data-entry-id="1"] .history-bookmark')?.getAttribute('aria-pressed')).toBe('true');

    await click(screen.getAllByRole('button', { name: 'Delete entry' })[1]!);
    expect(bridge.callsOf('speech_delete_history_entry')).toEqual([{ id: 2 }]);
    expect(texts('.history-entry-text')).toEqual(['Refined 1.']);

    bridge.answer('plugin:dialog|message', () => false);
    await click(screen.getByRole('button', { name: 'Delete all' }));
    expect(bridge.callsOf('speech_delete_all_history')).toEqual([]);
    bridge.answer('plugin:dialog|message', () => true);
    fireEvent.click(screen.getByLabelText('Include bookmarked'));
    await click(screen.getByRole('button', { name: 'Delete all' }));
    expect(bridge.callsOf('speech_delete_all_history')).toEqual([{ includeSaved: true }]);
  });

  it('appends the next page on request', async () => {
    await openPage([row(1)], true);
    await click(screen.getByRole('button', { name: 'Load more' }));
    expect(bridge.callsOf('speech_get_history').at(-1)).toMatchObject({ page: 2 });
    expect(texts('.history-entry-text')).toEqual(['Refined 1.', 'Refined 90.']);
    expect(screen.queryByRole('button', { name: 'Load more' })).toBeNull();
  });

  it('shows a failed load in the toast', async () => {
    bridge.answer('speech_get_history', () => {
      throw 'Database not initialized';
    });
    render(
      <ToastProvider>
        <SpeechPage language="en" setPage={vi.fn()} onDraftSnippet={vi.fn()} />
      </ToastProvider>,
    );
    await settle();
    expect(document.querySelector('.toast')?.textContent).toContain('Database not initialized');
  });
});

describe('dictionary', () => {
  it('lists by tab, adds a manual entry and approves or deletes a learned one, reading the list again', async () => {
    await openPage();
    let entries = [{ id: 5, word: 'tavro', replacement: 'Tavrelo', is_auto: true, confidence: 0.92, original_heard: 'tavro', hit_count: 3, created_at: 1 }];
    bridge.answer('speech_get_dictionary', () => entries);
    bridge.answer('speech_add_dictionary_entry', () => 6);
    bridge.answer('speech_approve_auto_dictionary', () => null);
    await click(screen.getByRole('tab', { name: 'Dictionary' }));
    await click(screen.getByRole('tab', { name: 'Learned' }));
    expect(bridge.callsOf('speech_get_dictionary').at(-1)).toEqual({ tab: 'auto' });
    expect(texts('.dict-entry-meta')).toEqual(['Learned · 92% · 3 hits']);

    fireEvent.change(screen.getByLabelText('Heard word'), { target: { value: ' lap top ' } });
    fireEvent.change(screen.getByLabelText('Replacement'), { target: { value: 'laptop' } });
    await click(screen.getByRole('button', { name: 'Add' }));
    expect(bridge.callsOf('speech_add_dictionary_entry')).toEqual([{ targetWord: ' lap top ', replacement: 'laptop', isManual: true }]);
    expect((screen.getByLabelText('Heard word') as HTMLInputElement).value).toBe('');

    const loads = bridge.callsOf('speech_get_dictionary').length;
    entries = [{ ...entries[0]!, is_auto: false, confidence: 1 }];
    await click(screen.getByRole('button', { name: 'Approve' }));
    expect(bridge.callsOf('speech_approve_auto_dictionary')).toEqual([{ id: 5 }]);
    expect(bridge.callsOf('speech_get_dictionary')).toHaveLength(loads + 1);
    expect(screen.queryByRole('button', { name: 'Approve' })).toBeNull();
  });
});

describe('voices', () => {
  it('previews as a voice preview, clones from the picked file and deletes only cloned voices', async () => {
    await openPage();
    let voices = [voice('system-default', true)];
    bridge.answer('speech_get_voice_profiles', () => voices);
    bridge.answer('speech_speak_text', () => null);
    bridge.answer('speech_clone_voice_profile', (args) => {
      voices = [...voices, voice('cloned-1', false)];
      return { ...voice('cloned-1', false), name: args.name };
    });
    bridge.answer('speech_delete_voice_profile', () => true);
    await click(screen.getByRole('tab', { name: 'Voices' }));
    expect(screen.queryByRole('button', { name: /^Delete/ })).toBeNull();

    await click(screen.getByRole('button', { name: /Preview/ }));
    expect(bridge.callsOf('speech_speak_text')[0]).toMatchObject({ options: { voice_id: 'system-default', source: 'voice_preview' } });

    fireEvent.change(screen.getByLabelText('Voice name'), { target: { value: 'Mine' } });
    bridge.answer('plugin:dialog|open', () => null);
    await click(screen.getByRole('button', { name: /Clone from audio file/ }));
    expect(bridge.callsOf('speech_clone_voice_profile')).toEqual([]);
    bridge.answer('plugin:dialog|open', () => '/home/me/sample.mp3');
    await click(screen.getByRole('button', { name: /Clone from audio file/ }));
    expect(bridge.callsOf('speech_clone_voice_profile')).toEqual([
      { name: 'Mine', gender: 'neutral', description: '', audioPath: '/home/me/sample.mp3' },
    ]);
    expect(bridge.callsOf('plugin:dialog|open').at(-1)).toMatchObject({ options: { filters: [{ extensions: ['wav', 'flac', 'ogg', 'mp3'] }] } });

    await click(screen.getByRole('button', { name: 'Delete Voice cloned-1' }));
    expect(bridge.callsOf('speech_delete_voice_profile')).toEqual([{ voiceId: 'cloned-1' }]);
  });
});

describe('cards', () => {
  it('switches learning off and reads the report again', async () => {
    await openPage();
    bridge.answer('speech_set_personalization_enabled', () => null);
    expect(document.querySelector('.personalization-percentage')?.textContent).toBe('66%');
    await click(screen.getByLabelText('Adaptive learning'));
    expect(bridge.callsOf('speech_set_personalization_enabled')).toEqual([{ enabled: false }]);
    expect(bridge.callsOf('speech_get_personalization_report')).toHaveLength(2);
  });

  it('refines a typed transcript, shows the result and lists it in the history', async () => {
    await openPage();
    bridge.answer('speech_process_dictation', () => ({
      transcription: 'um hello', final_text: 'Hello.', word_count: 1, wpm: 130, duration_ms: 0, category: 'Other', action: 'dictate',
    }));
    const loads = bridge.callsOf('speech_get_history').length;
    fireEvent.change(screen.getByLabelText('Raw transcript'), { target: { value: 'um hello' } });
    await click(screen.getByRole('button', { name: 'Process dictation' }));
    expect(bridge.callsOf('speech_process_dictation')).toEqual([{ rawTranscription: 'um hello', durationMs: 0 }]);
    expect(document.querySelector('.dictation-result-text')?.textContent).toBe('Hello.');
    expect(bridge.callsOf('speech_get_history')).toHaveLength(loads + 1);
    expect(bridge.callsOf('speech_get_personalization_report')).toHaveLength(2);
  });

  it('opens the settings page', async () => {
    const { setPage } = await openPage();
    await click(screen.getByRole('button', { name: /Speech settings/ }));
    expect(setPage).toHaveBeenCalledWith('settings');
  });
});
