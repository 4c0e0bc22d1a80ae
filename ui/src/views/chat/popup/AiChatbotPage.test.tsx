import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';

const { showToast, windowOps } = vi.hoisted(() => ({
  showToast: vi.fn(),
  windowOps: { show: vi.fn(async () => {}), setFocus: vi.fn(async () => {}), close: vi.fn(async () => {}) },
}));
vi.mock('../../../bridge', async () => {
  const double = await import('../../../test/bridgeDouble');
  return { ...double, getCurrentWindow: () => ({ ...double.getCurrentWindow(), ...windowOps }) };
});
vi.mock('../../../services/toast', () => ({ useToast: () => ({ showToast }) }));
const bridge = await import('../../../test/bridgeDouble');
const { default: AiChatbotPage } = await import('./AiChatbotPage');

const SCREEN = 'data:image/png;base64,U0NSRUVO';
const SUMMARIZE = { prompt: 'Summarize what I am looking at.', keyword: ':sum', name: 'Summarize Context', imageData: null };

// Replies of chat_with_companion, settled by the test.
function heldAnswers() {
  const held: { args: Record<string, unknown>; resolve: (answer: unknown) => void }[] = [];
  bridge.answer('chat_with_companion', (args) => new Promise((resolve) => held.push({ args, resolve })));
  return held;
}

beforeEach(() => {
  bridge.resetBridgeDouble();
  showToast.mockReset();
  Object.values(windowOps).forEach((operation) => operation.mockClear());
  bridge.answer('take_pending_ai_prompt', () => null);
  bridge.answer('simulate_copy', () => null);
  bridge.answer('capture_screen_base64', () => SCREEN);
  bridge.answer('get_active_app_context', () => 'notepad.exe');
  bridge.answer('get_clipboard_text', () => 'Quarterly numbers');
  bridge.answer('ollama_models', () => [{ name: 'nomic-embed-text' }, { name: 'llama3.2' }, { name: 'qwen2.5' }]);
  bridge.answer('get_preference', ({ key }) => (key === 'text_model' ? 'qwen2.5' : null));
  bridge.answer('set_preference', () => null);
  bridge.answer('cancel_ai_generation', () => null);
  bridge.answer('record_ui_analytics_event', () => null);
});

const flush = () => act(async () => {});
const bubbles = () => Array.from(document.querySelectorAll('.chat-message'), (bubble) => bubble.textContent);
const input = () => screen.getByPlaceholderText('Ask about the captured context...') as HTMLTextAreaElement;

async function renderPopup() {
  render(<AiChatbotPage />);
  await flush();
  await flush();
}

async function upload(file: File) {
  await act(async () => {
    fireEvent.change(screen.getByTestId('popup-upload'), { target: { files: [file] } });
  });
  await flush();
}

describe('the AI pop-up', () => {
  it('runs the parked prompt of a cold start with the captured context and shows the answer', async () => {
    bridge.answer('take_pending_ai_prompt', () => SUMMARIZE);
    const held = heldAnswers();
    await renderPopup();

    expect(held).toHaveLength(1);
    expect(bridge.callsOf('simulate_copy')).toHaveLength(1);
    const { args } = held[0]!;
    expect(args.message).toBe(
      'Captured context:\nCaptured text:\nQuarterly numbers\n\nForeground app: notepad.exe\n\nVisual context: current screen capture attached.\n\n' +
        'Saved prompt (Summarize Context):\nSummarize what I am looking at.',
    );
    expect(args.imageData).toBe(SCREEN);
    expect(args.sessionId).toMatch(/^[0-9a-f-]{36}$/);
    expect(windowOps.show).toHaveBeenCalled();
    expect(screen.getByText('Generating with Ollama...')).toBeTruthy();
    expect(screen.getByText('Prompt attached for Summarize Context')).toBeTruthy();
    expect(screen.getByText('Context attached for Summarize Context')).toBeTruthy();

    await act(async () => held[0]!.resolve('**Total**: $E=mc^2$'));
    expect(screen.queryByText('Generating with Ollama...')).toBeNull();
    expect(document.querySelector('.chat-message-assistant strong')?.textContent).toBe('Total');
  });

  it('runs a trigger that arrives while open with its own image and document, and a stale clipboard text drops out', async () => {
    const held = heldAnswers();
    await renderPopup();
    const payload = { ...SUMMARIZE, imageData: 'QkFTRTY0', documentContext: 'Agenda', documentName: 'meeting.md' };
    await act(async () => bridge.deliver('ai-prompt-trigger', payload));
    await flush();
    expect(held[0]!.args.imageData).toBe('QkFTRTY0');
    expect(held[0]!.args.message).toMatch(
      /^Attached document context:\nDocument "meeting.md":\nAgenda\n\nCaptured context:\nCaptured text:\nQuarterly numbers\n\n.*Visual context: snippet attachment image loaded\./s,
    );
    await act(async () => held[0]!.resolve('ok'));

    // The same clipboard text a minute later is not context any more.
    const later = Date.now() + 61_000;
    vi.spyOn(Date, 'now').mockReturnValue(later);
    await act(async () => bridge.deliver('ai-prompt-trigger', SUMMARIZE));
    await flush();
    vi.restoreAllMocks();
    expect(held[1]!.args.message).not.toContain('Quarterly numbers');
    expect(held[1]!.args.imageData).toBe(SCREEN);
  });

  it('answers a PDF upload itself and sends nothing; a text file goes out as document context', async () => {
    const held = heldAnswers();
    await renderPopup();
    await upload(new File(['%PDF'], 'report.pdf', { type: 'application/pdf' }));
    expect(bubbles()).toEqual(['PDF uploads are not supported yet. Please upload an image, .md, or .txt file.CopyInsert into active window']);

    await upload(new File(['- item'], 'list.md', { type: '' }));
    expect(screen.getByText('📄 list.md')).toBeTruthy();
    fireEvent.change(input(), { target: { value: 'Sort this' } });
    await act(async () => {
      fireEvent.keyDown(input(), { key: 'Enter' });
    });
    expect(held[0]!.args.message).toBe('Sort this\n\nAttached document context:\nDocument "list.md":\n- item');
    expect(held[0]!.args.imageData).toBeNull();
    expect(bubbles().at(-2)).toBe('[Attached: list.md]Sort this');
  });

  it('inserts the plain answer after hiding, and leaves it on the clipboard when typing fails', async () => {
    bridge.answer('take_pending_ai_prompt', () => SUMMARIZE);
    const held = heldAnswers();
    await renderPopup();
    await act(async () => held[0]!.resolve('## Result\n**42** items'));
    bridge.answer('insert_raw_text', () => null);
    bridge.answer('set_clipboard_text', () => null);

    await act(async () => {
      fireEvent.click(screen.getByText('Insert into active window'));
      await new Promise((resolve) => setTimeout(resolve, 150));
    });
    expect(bridge.hideWindow).toHaveBeenCalled();
    expect(bridge.callsOf('insert_raw_text')).toEqual([{ text: 'Result\n42 items' }]);

    bridge.answer('insert_raw_text', () => {
      throw 'Failed to insert text';
    });
    await act(async () => {
      fireEvent.click(screen.getByText('Insert into active window'));
      await new Promise((resolve) => setTimeout(resolve, 150));
    });
    expect(bridge.callsOf('set_clipboard_text')).toEqual([{ text: 'Result\n42 items' }]);
    expect(bridge.callsOf('set_preference').filter(({ key }) => key === 'clipboard_temp')).toEqual([]);
    await vi.waitFor(() => expect(bridge.callsOf('record_ui_analytics_event')).toHaveLength(2));
    const events = bridge.callsOf('record_ui_analytics_event').map(({ event }) => event as Record<string, unknown>);
    expect(events.map(({ action }) => action)).toEqual(['ai_response_inserted', 'ai_response_inserted']);
    expect(events[0]).toMatchObject({ feature: 'ai_companion', surface: 'ai_companion', character_count: 15 });
    expect(events[0]!.source_id).toMatch(/^companion:[0-9a-f]{64}$/);
  });

  it('copies an answer and says so for two seconds', async () => {
    bridge.answer('take_pending_ai_prompt', () => SUMMARIZE);
    const held = heldAnswers();
    await renderPopup();
    await act(async () => held[0]!.resolve('Copy me'));
    bridge.answer('set_clipboard_text', () => null);
    await act(async () => {
      fireEvent.click(screen.getByText('Copy'));
    });
    expect(bridge.callsOf('set_clipboard_text')).toEqual([{ text: 'Copy me' }]);
    expect(screen.getByText('Copied!')).toBeTruthy();
  });

  it('cancels on Enter while generating: the request is cancelled and the text comes back', async () => {
    const held = heldAnswers();
    await renderPopup();
    fireEvent.change(input(), { target: { value: 'What is this?' } });
    await act(async () => {
      fireEvent.keyDown(input(), { key: 'Enter' });
    });
    await act(async () => {
      fireEvent.keyDown(input(), { key: 'Enter' });
    });
    expect(bridge.callsOf('cancel_ai_generation')).toEqual([{ requestId: held[0]!.args.requestId }]);
    expect(input().value).toBe('What is this?');
    expect(bubbles()).toEqual([]);
    await act(async () => held[0]!.resolve('late'));
    expect(bubbles()).toEqual([]);
  });

  it('resumes a session the sidebar left in storage, answers shown as the companion', async () => {
    window.localStorage.setItem('tavrelo_pending_companion_session_id', 'session-7');
    bridge.answer('get_companion_chat_history_cmd', () => [
      ['user', 'Hi'],
      ['assistant', 'Hello'],
    ]);
    await renderPopup();
    expect(bridge.callsOf('get_companion_chat_history_cmd')).toEqual([{ sessionId: 'session-7', limit: 50 }]);
    expect(document.querySelectorAll('.chat-message-assistant')).toHaveLength(1);
    expect(window.localStorage.getItem('tavrelo_pending_companion_session_id')).toBeNull();
  });

  it('offers the chat models with the stored choice and closes when the companion is switched off', async () => {
    await renderPopup();
    const picker = screen.getByLabelText('Model') as HTMLSelectElement;
    expect(Array.from(picker.options, (option) => option.value)).toEqual(['llama3.2', 'qwen2.5']);
    expect(picker.value).toBe('qwen2.5');
    fireEvent.change(picker, { target: { value: 'llama3.2' } });
    expect(bridge.callsOf('set_preference')).toEqual([{ key: 'text_model', value: 'llama3.2' }]);

    await act(async () => bridge.deliver('tavrelo:companion-enabled-changed', false));
    expect(windowOps.close).toHaveBeenCalled();
  });
});
