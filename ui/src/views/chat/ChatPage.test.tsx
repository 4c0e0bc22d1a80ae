import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';

const { showToast, playSound, confirm } = vi.hoisted(() => ({ showToast: vi.fn(), playSound: vi.fn(), confirm: vi.fn() }));
vi.mock('../../bridge', async () => {
  const double = await import('../../test/bridgeDouble');
  return {
    ...double,
    dialog: { confirm },
    readFile: vi.fn(),
    getCurrentWindow: () => ({ ...double.getCurrentWindow(), onDragDrop: async () => () => {} }),
  };
});
vi.mock('../../services/toast', () => ({ useToast: () => ({ showToast }) }));
vi.mock('../../services/sound', () => ({ playSound }));
const bridge = await import('../../test/bridgeDouble');
const { default: ChatPage, OFFLINE_NOTICE } = await import('./ChatPage');

const TABLE_REPLY = '| Key | Value |\n|---|---|\n| a | 1 |';

// A reply the test settles when it wants.
function heldReplies() {
  const held: { args: Record<string, unknown>; resolve: (reply: unknown) => void; reject: (error: unknown) => void }[] = [];
  bridge.answer('chat_with_ai', (args) => new Promise((resolve, reject) => held.push({ args, resolve, reject })));
  return held;
}

beforeEach(() => {
  bridge.resetBridgeDouble();
  showToast.mockReset();
  playSound.mockReset();
  confirm.mockReset();
  bridge.answer('get_chat_history_cmd', () => [
    ['user', 'Earlier question'],
    ['assistant', '**Earlier** answer'],
  ]);
  bridge.answer('get_preference', ({ key }) => ({ ai_use_custom_prompt: 'true', ai_chat_temperature: '' })[key as string] ?? null);
  bridge.answer('get_web_search_config_cmd', () => ({ enabled: false, provider: 'searxng', max_results: 3 }));
  bridge.answer('set_preference', () => null);
  bridge.answer('cancel_ai_generation', () => null);
});

const input = () => screen.getByPlaceholderText('Ask AI to create a snippet...') as HTMLTextAreaElement;
const bubbles = () => Array.from(document.querySelectorAll('.chat-message'), (bubble) => bubble.textContent);
const flush = () => act(async () => {});

async function renderPage(ollamaOnline = true) {
  render(<ChatPage ollamaOnline={ollamaOnline} onEditSavedSnippet={vi.fn()} />);
  await flush();
}

async function typeAndEnter(text: string) {
  fireEvent.change(input(), { target: { value: text } });
  await act(async () => {
    fireEvent.keyDown(input(), { key: 'Enter' });
  });
}

describe('the chat page', () => {
  it('opens on the stored turns, shows "Thinking..." while a reply is pending and renders its table', async () => {
    const held = heldReplies();
    await renderPage();
    expect(bubbles()).toEqual(['Earlier question', 'Earlier answer']);
    expect(document.querySelector('.chat-message-assistant strong')?.textContent).toBe('Earlier');

    await typeAndEnter('  Show my tags  ');
    expect(input().value).toBe('');
    expect(screen.getByText('Thinking...')).toBeTruthy();
    expect(playSound).toHaveBeenCalledWith('bong_001.ogg');
    expect(held).toHaveLength(1);
    expect(held[0]!.args).toEqual({ message: 'Show my tags', imageData: null, requestId: expect.stringMatching(/^[0-9a-f-]{36}$/) });

    await act(async () => held[0]!.resolve(TABLE_REPLY));
    expect(screen.queryByText('Thinking...')).toBeNull();
    expect(Array.from(document.querySelectorAll('.chat-md-table td'), (cell) => cell.textContent)).toEqual(['a', '1']);
  });

  it('turns the first fenced JSON proposal of an answer into its card', async () => {
    const held = heldReplies();
    await renderPage();
    await typeAndEnter('Remind me to call Ann');
    const proposal = '```json\n{"type": "task", "title": "Call Ann", "priority": 2}\n```';
    await act(async () => held[0]!.resolve(`Task drafted.\n\n${proposal}`));
    const answer = document.querySelectorAll('.chat-message-assistant')[1]!;
    expect(answer.querySelector('.companion-card-task')?.textContent).toContain('Call Ann');
    expect(answer.textContent).toContain('Task drafted.');
    expect(answer.textContent).not.toContain('"priority"');
  });

  it('does not send a quick prompt, only puts it into the input', async () => {
    heldReplies();
    await renderPage();
    fireEvent.click(screen.getByText('🛠️ Diagnostics'));
    expect(input().value).toBe('Run system and Ollama diagnostics check');
    expect(bridge.callsOf('chat_with_ai')).toHaveLength(0);
  });

  it('on Escape restores the text, removes the bubble, cancels the request and drops its late reply', async () => {
    const held = heldReplies();
    await renderPage();
    await typeAndEnter('Summarize my journal');
    const { requestId } = held[0]!.args;

    await act(async () => {
      fireEvent.keyDown(window, { key: 'Escape' });
    });
    expect(input().value).toBe('Summarize my journal');
    expect(bubbles()).toEqual(['Earlier question', 'Earlier answer']);
    expect(bridge.callsOf('cancel_ai_generation')).toEqual([{ requestId }]);
    expect(showToast).toHaveBeenCalledWith('AI generation cancelled', 'info');

    await act(async () => held[0]!.resolve('too late'));
    expect(bubbles()).toEqual(['Earlier question', 'Earlier answer']);
    expect(screen.queryByText('Thinking...')).toBeNull();
  });

  it('shows a failed turn as the classified message, in the list and as a toast', async () => {
    const held = heldReplies();
    await renderPage();
    await typeAndEnter('hello');
    await act(async () => held[0]!.reject('Ollama API error (status 503): Service Unavailable'));
    const unavailable =
      '📶 AI Service Unavailable: Unable to connect to the AI model daemon. Please verify that Ollama or your local AI service is running.';
    expect(bubbles().at(-1)).toBe(unavailable);
    expect(showToast).toHaveBeenCalledWith(unavailable, 'error');
  });

  it('sends an attached image as its data address with the image note', async () => {
    const held = heldReplies();
    await renderPage();
    const image = new File([new Uint8Array([1, 2, 3])], 'shot.png', { type: 'image/png' });
    await act(async () => {
      fireEvent.paste(document.querySelector('.chat-page')!, { clipboardData: { files: [image] } });
    });
    await flush();
    expect(document.querySelector('.chat-pending-attachment img')?.getAttribute('src')).toBe('data:image/png;base64,AQID');

    await typeAndEnter('Make a snippet of this');
    expect(held[0]!.args.imageData).toBe('data:image/png;base64,AQID');
    expect(held[0]!.args.message).toMatch(/^Make a snippet of this\n\n\[SYSTEM NOTE: The user has successfully attached an image/);
    await act(async () => held[0]!.resolve('Done'));
    expect(document.querySelector('.chat-pending-attachment')).toBeNull();
  });

  it('asks for text before sending an attachment alone', async () => {
    heldReplies();
    await renderPage();
    const file = new File(['a,b'], 'table.csv', { type: 'text/csv' });
    await act(async () => {
      fireEvent.paste(document.querySelector('.chat-page')!, { clipboardData: { files: [file] } });
    });
    await typeAndEnter('   ');
    expect(showToast).toHaveBeenCalledWith('Tambahkan teks dulu sebelum mengirim.', 'error');
    expect(bridge.callsOf('chat_with_ai')).toHaveLength(0);
  });

  it('clears both histories and the list; the clear request asks first and only with messages shown', async () => {
    bridge.answer('clear_chat_history_cmd', () => null);
    bridge.answer('clear_companion_chat_history_cmd', () => {
      throw 'no companion';
    });
    await renderPage();
    confirm.mockResolvedValueOnce(false);
    await act(async () => {
      window.dispatchEvent(new Event('tavrelo:clear-chat'));
    });
    expect(confirm).toHaveBeenCalledWith('Clear all chat history?');
    expect(bubbles()).toHaveLength(2);

    fireEvent.click(screen.getByText('🗑 Clear Chat'));
    await flush();
    expect(bridge.callsOf('clear_companion_chat_history_cmd')).toEqual([{ sessionId: 'default' }]);
    expect(bridge.callsOf('clear_chat_history_cmd')).toHaveLength(1);
    expect(showToast).toHaveBeenCalledWith('Chat cleared', 'success');
    expect(screen.getByText('Start a conversation')).toBeTruthy();

    await act(async () => {
      window.dispatchEvent(new Event('tavrelo:clear-chat'));
    });
    expect(confirm).toHaveBeenCalledTimes(1);
  });

  it('keeps the conversation when the assistant history cannot be cleared', async () => {
    bridge.answer('clear_chat_history_cmd', () => {
      throw 'Database not initialized';
    });
    await renderPage();
    fireEvent.click(screen.getByText('🗑 Clear Chat'));
    await flush();
    expect(bubbles()).toHaveLength(2);
    expect(showToast).toHaveBeenCalledWith('Clear chat history: Database not initialized', 'error');
  });

  it('while the model server is offline says so and disables input and send', async () => {
    await renderPage(false);
    expect(screen.getByText(OFFLINE_NOTICE)).toBeTruthy();
    expect(input().disabled).toBe(true);
    expect((screen.getByTitle('Send message (Enter)') as HTMLButtonElement).disabled).toBe(true);
  });

  it('saves the whole web search configuration with the switch flipped', async () => {
    bridge.answer('save_web_search_config_cmd', () => null);
    await renderPage();
    fireEvent.click(screen.getByTitle('Web Search Grounding: OFF (Click to enable)'));
    await flush();
    expect(bridge.callsOf('save_web_search_config_cmd')).toEqual([{ config: { enabled: true, provider: 'searxng', max_results: 3 } }]);
    expect(showToast).toHaveBeenCalledWith('Web Search Grounding enabled', 'success');
    expect(screen.getByTitle('Web Search Grounding: ON (Click to disable)')).toBeTruthy();
  });

  it('shows the stored settings with their defaults and saves a slider when released', async () => {
    await renderPage();
    fireEvent.click(document.querySelector('.chat-settings-toggle')!);
    expect(screen.getByText('✅ Enabled')).toBeTruthy();
    const temperature = screen.getByLabelText(/Temperature/) as HTMLInputElement;
    expect(temperature.value).toBe('0.7');
    expect((screen.getByLabelText(/Top P/) as HTMLInputElement).value).toBe('0.9');
    fireEvent.change(temperature, { target: { value: '1.3' } });
    fireEvent.pointerUp(temperature);
    await flush();
    expect(bridge.callsOf('set_preference')).toEqual([{ key: 'ai_chat_temperature', value: '1.3' }]);
  });
});
