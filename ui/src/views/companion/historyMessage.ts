// How a stored companion message is shown: a user message's captured context is folded away
// from what the user actually asked.

export interface ShownUserMessage {
  promptName: string | null;
  context: string;
  message: string;
}

const CONTEXT_LABELS = [
  'Captured context:',
  'Attached document context:',
  'Captured text:',
  'Visual context:',
  'Foreground app:',
  'Highlighted text:',
  'Page text:',
];
const SAVED_PROMPT = /Saved prompt \(([^)]*)\):\s*([\s\S]*)$/;
const QUOTED_WINDOWS_PATH = /^"?[A-Za-z]:\\[^"]*"?$/;

const isContextLine = (line: string) =>
  CONTEXT_LABELS.some((label) => line.startsWith(label)) || line.startsWith('Document "');

export function splitUserMessage(content: string): ShownUserMessage {
  const prompt = SAVED_PROMPT.exec(content);
  if (prompt) {
    return {
      promptName: `Prompt: ${prompt[1]}`,
      context: content.slice(0, prompt.index).trim(),
      message: (prompt[2] ?? '').trim(),
    };
  }
  const lines = content.split('\n');
  let seenContext = false;
  let index = 0;
  for (; index < lines.length; index += 1) {
    const line = lines[index]!.trim();
    if (isContextLine(line)) seenContext = true;
    else if (!(seenContext && (line === '' || QUOTED_WINDOWS_PATH.test(line)))) break;
  }
  return {
    promptName: null,
    context: lines.slice(0, index).join('\n').trim(),
    message: lines.slice(index).join('\n').trim(),
  };
}

// "YYYY-MM-DD HH:MM:SS" as the database writes it is UTC; other texts as the browser reads them.
export function sessionDate(text: string): Date | null {
  const utc = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})$/.exec(text);
  const date = utc ? new Date(`${utc[1]}-${utc[2]}-${utc[3]}T${utc[4]}:${utc[5]}:${utc[6]}Z`) : new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
}
