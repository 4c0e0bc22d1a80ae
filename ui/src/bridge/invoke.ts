import { windowToken } from './identity';

// The one place that knows how a command reaches the program: POST /ipc/<command> with the
// window token in a header. The program answers 200 with the JSON result (bytes, such as a
// file's, come as application/octet-stream and are handed back as an ArrayBuffer), or an error
// status with the error text as a JSON string, which is passed on to the caller unchanged.

export const WINDOW_TOKEN_HEADER = 'X-Tavrelo-Window';
const COMMAND_PATH = '/ipc/';
const BYTES_TYPE = 'application/octet-stream';

export type CommandArgs = Record<string, unknown> | Uint8Array | ArrayBuffer;

function requestBody(args: CommandArgs | undefined): { body: BodyInit; contentType: string } {
  if (args instanceof Uint8Array || args instanceof ArrayBuffer) {
    return { body: args as BodyInit, contentType: BYTES_TYPE };
  }
  return { body: JSON.stringify(args ?? {}), contentType: 'application/json' };
}

function parseJson(text: string): { ok: true; value: unknown } | { ok: false } {
  try {
    return { ok: true, value: text === '' ? null : JSON.parse(text) };
  } catch {
    return { ok: false };
  }
}

// The error text of a failed call: the JSON string the program sent, else the body as it came.
function errorText(status: number, body: string): string {
  const parsed = parseJson(body);
  if (parsed.ok && typeof parsed.value === 'string') return parsed.value;
  return body || `Command failed with status ${status}`;
}

function isBytesReply(response: Response): boolean {
  return (response.headers.get('Content-Type') ?? '').startsWith(BYTES_TYPE);
}

export async function invoke<T = unknown>(command: string, args?: CommandArgs): Promise<T> {
  const { body, contentType } = requestBody(args);
  const headers: Record<string, string> = { 'Content-Type': contentType };
  const token = windowToken();
  if (token) headers[WINDOW_TOKEN_HEADER] = token;
  const response = await fetch(COMMAND_PATH + encodeURIComponent(command), { method: 'POST', headers, body });
  if (response.ok && isBytesReply(response)) return (await response.arrayBuffer()) as T;
  const text = await response.text();
  if (!response.ok) throw errorText(response.status, text);
  const parsed = parseJson(text);
  if (!parsed.ok) throw `Invalid reply to ${command}`;
  return parsed.value as T;
}

// A framework command, named "plugin:<plugin>|<command>" like the program's permission table.
export function invokePlugin<T = unknown>(plugin: string, command: string, args?: CommandArgs): Promise<T> {
  return invoke<T>(`plugin:${plugin}|${command}`, args);
}
