import { invoke } from '../../bridge';
import { describeAttachments, type Attachment } from './attachments';

export const GENERATION_TIMEOUT_MS = 30_000;
export const GENERATION_TIMEOUT_TEXT = 'AI generation timeout';

// The text the snippet is made of, and what the model is asked about: the text followed by a
// list of the attached files.
export function generationInput(prompt: string, attachments: readonly Attachment[]) {
  const baseText = prompt.trim() || attachments[0]?.name || 'Attached File';
  return { baseText, question: baseText + describeAttachments(attachments) };
}

// The model's answer, or a failure once the time is up; the timer never outlives the request.
export async function requestMetadata(content: string, timeoutMs = GENERATION_TIMEOUT_MS): Promise<string> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timeout = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error(GENERATION_TIMEOUT_TEXT)), timeoutMs);
  });
  try {
    const answer = await Promise.race([invoke<unknown>('generate_snippet_metadata', { content }), timeout]);
    return typeof answer === 'string' ? answer : JSON.stringify(answer ?? '');
  } finally {
    clearTimeout(timer);
  }
}
