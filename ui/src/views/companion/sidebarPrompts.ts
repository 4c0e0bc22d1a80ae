import { emit } from '../../bridge';
import type { SnippetSummaryRecord } from '../../services/companionPreload';
import { showCompanionChat } from '../../services/companionWindows';

// The sidebar's companion prompts: the search over them and the hand-over of one to the chat
// window.

export const PENDING_PROMPT_KEY = 'tavrelo_pending_companion_prompt';
export const PENDING_SESSION_KEY = 'tavrelo_pending_companion_session_id';
export const PROMPT_TRIGGER_EVENT = 'ai-prompt-trigger';
export const RESUME_SESSION_EVENT = 'tavrelo:resume-companion-session';

export interface CompanionPrompt {
  name: string;
  keyword: string;
  text: string;
}

const field = (record: SnippetSummaryRecord, key: string) => (typeof record[key] === 'string' ? (record[key] as string) : '');

export function toCompanionPrompt(record: SnippetSummaryRecord): CompanionPrompt {
  return { name: field(record, 'name'), keyword: field(record, 'keyword'), text: field(record, 'snippet') };
}

// What a prompt is found by: its name, else its keyword, else its text.
const searchedText = (prompt: CompanionPrompt) => prompt.name || prompt.keyword || prompt.text;

export function filterPrompts(prompts: readonly CompanionPrompt[], query: string): CompanionPrompt[] {
  const wanted = query.toLowerCase();
  return prompts.filter((prompt) => searchedText(prompt).toLowerCase().includes(wanted));
}

export function promptWithKeyword(prompts: readonly CompanionPrompt[], query: string): CompanionPrompt | undefined {
  const wanted = query.trim().toLowerCase();
  if (!wanted) return undefined;
  return prompts.find((prompt) => prompt.keyword.trim().toLowerCase() === wanted);
}

// Leaves the hand-over where the chat window looks: this window's session storage, and the
// storage the windows share (a chat window still starting never hears the event).
function leave(key: string, value: string): void {
  for (const storage of [window.sessionStorage, window.localStorage]) {
    try {
      storage.setItem(key, value);
    } catch {
      // Storage full or unavailable: the event still carries it.
    }
  }
}

export async function triggerPrompt(prompt: CompanionPrompt): Promise<void> {
  const payload = { name: prompt.name, prompt: prompt.text, keyword: prompt.keyword };
  leave(PENDING_PROMPT_KEY, JSON.stringify(payload));
  await showCompanionChat();
  await emit(PROMPT_TRIGGER_EVENT, payload).catch(() => undefined);
}

export async function resumeSession(sessionId: string): Promise<void> {
  leave(PENDING_SESSION_KEY, sessionId);
  await showCompanionChat();
  await emit(RESUME_SESSION_EVENT, { sessionId }).catch(() => undefined);
}
