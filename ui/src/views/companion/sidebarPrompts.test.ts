import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
const bridge = await import('../../test/bridgeDouble');
const { filterPrompts, promptWithKeyword, resumeSession, triggerPrompt } = await import('./sidebarPrompts');

const PROMPTS = [
  { name: 'Summarise', keyword: 'sum', text: 'Summarise #{ai:prompt}' },
  { name: '', keyword: ':tr', text: 'Translate' },
  { name: '', keyword: '', text: 'Explain the code' },
];

beforeEach(() => {
  bridge.resetBridgeDouble();
  bridge.answer('get_preference', () => 'true');
  bridge.answer('show_companion_window', () => true);
});

describe('the sidebar prompts', () => {
  it.each([
    ['SUMM', ['Summarise']],
    ['tr', [':tr']],
    ['CODE', ['Explain the code']],
    ['', ['Summarise', ':tr', 'Explain the code']],
  ])('a search for %j finds %j (by name, else keyword, else text)', (query, found) => {
    expect(filterPrompts(PROMPTS, query).map((prompt) => prompt.name || prompt.keyword || prompt.text)).toEqual(found);
  });

  it.each([
    ['SUM', 'Summarise'],
    ['  sum ', 'Summarise'],
    ['su', undefined],
    ['Summarise', undefined],
    ['', undefined],
  ])('Enter on %j triggers %s', (query, name) => {
    expect(promptWithKeyword(PROMPTS, query)?.name).toBe(name);
  });

  it('hands a prompt to the chat window through storage and the trigger event', async () => {
    await triggerPrompt(PROMPTS[0]!);
    const payload = { name: 'Summarise', prompt: 'Summarise #{ai:prompt}', keyword: 'sum' };
    expect(JSON.parse(window.sessionStorage.getItem('tavrelo_pending_companion_prompt')!)).toEqual(payload);
    expect(JSON.parse(window.localStorage.getItem('tavrelo_pending_companion_prompt')!)).toEqual(payload);
    expect(bridge.callsOf('show_companion_window')).toEqual([{ label: 'ai-chatbot' }]);
    expect(bridge.emit).toHaveBeenCalledWith('ai-prompt-trigger', payload);
  });

  it('resumes a session the same way', async () => {
    await resumeSession('s-42');
    expect(window.localStorage.getItem('tavrelo_pending_companion_session_id')).toBe('s-42');
    expect(bridge.emit).toHaveBeenCalledWith('tavrelo:resume-companion-session', { sessionId: 's-42' });
  });
});
