import { getCurrentWindow, invoke } from '../../../bridge';
import { stripMarkdown } from '../../../markdown';
import { copyText } from '../../../services/clipboard';
import { trackUiAnalytics } from '../../../services/analytics/trackUiAnalytics';

// Copying an answer, or typing it into the application the user came from.

const INSERT_AFTER_HIDE_MS = 100;

function recordAnswerUsed(action: 'ai_response_copied' | 'ai_response_inserted', text: string, sessionId: string | null) {
  void trackUiAnalytics({
    feature: 'ai_companion',
    action,
    surface: 'ai_companion',
    characterCount: text.length,
    sourceNamespace: 'companion',
    sourceIdentifier: sessionId ?? '',
  });
}

export async function copyAnswer(answer: string, sessionId: string | null): Promise<void> {
  await copyText(answer);
  recordAnswerUsed('ai_response_copied', answer, sessionId);
}

// The answer as plain text into the previous application. When typing it fails the text is
// left on the clipboard for the user to paste.
export async function insertAnswer(answer: string, sessionId: string | null): Promise<void> {
  const text = stripMarkdown(answer);
  await getCurrentWindow().hide().catch(() => {});
  await new Promise((resolve) => setTimeout(resolve, INSERT_AFTER_HIDE_MS));
  try {
    await invoke('insert_raw_text', { text });
  } catch (error) {
    console.warn('Insert failed, the answer is left on the clipboard:', error);
    await copyText(text);
  }
  recordAnswerUsed('ai_response_inserted', text, sessionId);
}
