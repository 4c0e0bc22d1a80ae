import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
vi.mock('../../services/sound', () => ({ playSound: vi.fn() }));
const bridge = await import('../../test/bridgeDouble');
const { playSound } = await import('../../services/sound');
const { default: InputVariableModal } = await import('./InputVariableModal');

const field = (label: string, default_value: string | null = null) => ({ label, placeholder: null, default_value });
const session = (id: string, ...labels: ReturnType<typeof field>[]) => ({ session_id: id, labels });
const TWO_FIELDS = session('s1', field('Name', 'Ann'), field('City'));

const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const fieldAt = (index: number) => document.getElementById(`ivm-field-${index}`) as HTMLInputElement | null;
const errorAt = (index: number) => document.getElementById(`ivm-error-${index}`)?.textContent ?? null;
const polls = () => bridge.callsOf('get_pending_input_session').length;

// The program publishes the session once; after an answer or a cancel nothing is pending.
async function showForm(session: unknown = TWO_FIELDS) {
  let pending = session;
  bridge.answer('get_pending_input_session', () => {
    const published = pending;
    pending = null;
    return published;
  });
  render(<InputVariableModal />);
  await advance(20);
}

beforeEach(() => {
  vi.useFakeTimers();
  bridge.resetBridgeDouble();
  bridge.answer('cancel_input_variable_session', () => null);
});
afterEach(() => {
  vi.useRealTimers();
});

describe('InputVariableModal receiving a session', () => {
  it('polls every 200 ms until a session comes, then shows it with its defaults and focuses the first field', async () => {
    let pending: unknown = null;
    bridge.answer('get_pending_input_session', () => pending);
    render(<InputVariableModal />);
    await advance(0);
    expect(polls()).toBe(1);
    expect(screen.queryByText('Complete Snippet')).toBeNull();
    await advance(400);
    expect(polls()).toBe(3);

    pending = TWO_FIELDS;
    await advance(220);
    expect(screen.getByRole('dialog', { name: 'Fill in template variables' })).toBeTruthy();
    expect([fieldAt(0)?.value, fieldAt(1)?.value, fieldAt(1)?.placeholder]).toEqual(['Ann', '', 'Enter City…']);
    await advance(1000);
    expect(document.activeElement).toBe(fieldAt(0));
    expect(polls()).toBe(4);
  });

  it('logs a failing poll once until a poll succeeds again', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const answers = ['fail', 'fail', 'fail', 'none', 'fail', 'fail'];
    bridge.answer('get_pending_input_session', () => {
      if (answers.shift() === 'fail') throw 'Database not initialized';
      return null;
    });
    render(<InputVariableModal />);
    await advance(1100);
    const logged = errors.mock.calls.filter(([text]) => text === '[INPUT MODAL] Failed to read pending input session:');
    expect(logged).toEqual([
      ['[INPUT MODAL] Failed to read pending input session:', 'Database not initialized'],
      ['[INPUT MODAL] Failed to read pending input session:', 'Database not initialized'],
    ]);
  });

  it('an event replaces the fields on display, typed text included', async () => {
    await showForm();
    fireEvent.change(fieldAt(0)!, { target: { value: 'Bob' } });
    act(() => bridge.deliver('input-variable-session-ready', session('s2', field('Day', 'Monday'))));
    expect([fieldAt(0)?.value, fieldAt(1)]).toEqual(['Monday', null]);
  });
});

describe('InputVariableModal answering', () => {
  it.each([
    ['Enter in a field', () => fireEvent.submit(fieldAt(0)!.form!)],
    ['Tab in the last field', () => fireEvent.keyDown(fieldAt(1)!, { key: 'Tab' })],
    ['the Insert button', () => fireEvent.click(screen.getByText('Insert ↵'))],
  ])('%s sends the values in field order and closes the form', async (_, answerForm) => {
    bridge.answer('resolve_input_variable_session', () => null);
    await showForm();
    fireEvent.change(fieldAt(0)!, { target: { value: '' } });
    fireEvent.change(fieldAt(1)!, { target: { value: 'Oslo' } });
    const pollsBefore = polls();
    answerForm();
    await advance(0);
    expect(bridge.callsOf('resolve_input_variable_session')).toEqual([
      { payload: { session_id: 's1', values: ['', 'Oslo'] } },
    ]);
    expect(fieldAt(0)).toBeNull();
    expect(polls()).toBe(pollsBefore + 1);
  });

  it('Tab in an earlier field and Shift+Tab in the last one do not answer', async () => {
    await showForm();
    const tabs = [fireEvent.keyDown(fieldAt(0)!, { key: 'Tab' }), fireEvent.keyDown(fieldAt(1)!, { key: 'Tab', shiftKey: true })];
    expect(tabs).toEqual([true, true]);
    expect(bridge.callsOf('resolve_input_variable_session')).toEqual([]);
  });

  it('shows a refused answer under the first field, disables the form meanwhile, and clears the error on typing', async () => {
    let refuse: (error: string) => void = () => {};
    bridge.answer('resolve_input_variable_session', () => new Promise((_, reject) => (refuse = reject)));
    await showForm();
    fireEvent.keyDown(fieldAt(1)!, { key: 'Tab' });
    await advance(0);
    expect(screen.getByText('Inserting…')).toBeTruthy();
    expect([fieldAt(0)?.disabled, screen.getByText('Inserting…').closest('button')?.disabled]).toEqual([true, true]);

    await act(async () => refuse('No pending input session'));
    expect([errorAt(0), errorAt(1)]).toEqual(['No pending input session', null]);
    expect(screen.getByRole('alert').textContent).toBe('No pending input session');
    expect([fieldAt(0)?.disabled, screen.getByText('Insert ↵').closest('button')?.disabled]).toEqual([false, false]);
    expect(fieldAt(0)?.getAttribute('aria-invalid')).toBe('true');

    fireEvent.change(fieldAt(0)!, { target: { value: 'Ann B' } });
    expect(errorAt(0)).toBeNull();
  });
});

describe('InputVariableModal cancelling', () => {
  it.each([
    ['Escape', () => fireEvent.keyDown(fieldAt(1)!, { key: 'Escape' }), []],
    ['the Cancel button', () => fireEvent.click(screen.getByText('Cancel')), ['back_001.ogg']],
  ])('%s cancels the session, ignoring its error, and empties the form', async (_, cancelForm, sounds) => {
    bridge.answer('cancel_input_variable_session', () => {
      throw 'ignored';
    });
    await showForm();
    cancelForm();
    await advance(0);
    expect(bridge.callsOf('cancel_input_variable_session')).toEqual([{ sessionId: 's1' }]);
    expect(fieldAt(0)).toBeNull();
    expect(vi.mocked(playSound).mock.calls.map(([file]) => file)).toEqual(sounds);
  });

  it('Escape cancels while an answer is being sent', async () => {
    bridge.answer('resolve_input_variable_session', () => new Promise(() => {}));
    await showForm();
    fireEvent.submit(fieldAt(0)!.form!);
    await advance(0);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    await advance(0);
    expect(bridge.callsOf('cancel_input_variable_session')).toEqual([{ sessionId: 's1' }]);
    expect(fieldAt(0)).toBeNull();
  });

  it('waits for the program to let the session go before it looks for the next one', async () => {
    let pending: unknown = TWO_FIELDS;
    let letGo: () => void = () => {};
    bridge.answer('get_pending_input_session', () => pending);
    bridge.answer(
      'cancel_input_variable_session',
      () => new Promise<null>((resolve) => (letGo = () => ((pending = null), resolve(null)))),
    );
    render(<InputVariableModal />);
    await advance(20);
    fireEvent.keyDown(fieldAt(0)!, { key: 'Escape' });
    await advance(500);
    await act(async () => letGo());
    await advance(500);
    expect(fieldAt(0)).toBeNull();
  });
});
