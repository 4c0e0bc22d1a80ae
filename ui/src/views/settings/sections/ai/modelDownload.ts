import { invoke, listen } from '../../../../bridge';
import { hasCommandBridge } from './commandBridge';
import { DEFAULT_OLLAMA_URL, DEFAULT_SHORTHAND_MODEL } from './modelCatalog';
import { isShorthandModelName, isTagInstalled, modelNames } from './modelNames';
import { toDownloadProgress, type DownloadProgress } from './pullProgress';

export const PULL_PROGRESS_EVENT = 'ollama-pull-progress';
export const MODEL_VERSION_KEY = 'tavrelo_model_version';
export const MODEL_SHA_KEY = 'tavrelo_model_sha';
export const MODEL_VERSION = 'v1.1';
export const SERVER_NOT_RUNNING = 'Service Ollama lokal tidak aktif. Pastikan Ollama berjalan di komputer Anda.';
const PULL_FAILED = 'Gagal mengunduh model via Ollama.';
const LOG = '[ModelDownloadService]';
const STARTED_SERVER_GRACE_MS = 600;

export type DownloadResult = { success: true } | { success: false; error: string };

export interface DownloadRequest {
  tag?: string;
  serverUrl?: string;
  onProgress?: (progress: DownloadProgress) => void;
  signal?: AbortSignal;
  pause?: (ms: number) => Promise<void>;
}

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));
const errorText = (error: unknown) =>
  typeof error === 'string' ? error : error instanceof Error ? error.message : '';
const trimSlash = (url: string) => url.replace(/\/+$/, '');

// The same server under its other loopback spelling, tried when the first one does not answer.
export function otherLoopbackSpelling(url: string): string | null {
  if (url.includes('://localhost')) return url.replace('://localhost', '://127.0.0.1');
  if (url.includes('://127.0.0.1')) return url.replace('://127.0.0.1', '://localhost');
  return null;
}

async function answersTags(base: string): Promise<boolean> {
  try {
    return (await fetch(`${trimSlash(base)}/api/tags`)).ok;
  } catch {
    return false;
  }
}

async function installedByCommand(): Promise<string[] | null> {
  try {
    const models = await invoke<unknown>('ollama_models');
    return Array.isArray(models) ? modelNames(models) : null;
  } catch {
    return null;
  }
}

async function serverReachable(serverUrl: string, pause: (ms: number) => Promise<void>): Promise<boolean> {
  const other = otherLoopbackSpelling(serverUrl);
  if (await answersTags(serverUrl)) return true;
  if (other !== null && (await answersTags(other))) return true;
  try {
    const state = await invoke<string>('init_ollama');
    if (state === 'Running') return true;
    if (state === 'Started') {
      await pause(STARTED_SERVER_GRACE_MS);
      return true;
    }
  } catch {
    // Falls through to asking for the model list.
  }
  return (await installedByCommand()) !== null;
}

function recordDownloaded(tag: string): void {
  try {
    window.localStorage.setItem(MODEL_VERSION_KEY, MODEL_VERSION);
    window.localStorage.setItem(MODEL_SHA_KEY, tag);
  } catch (error) {
    console.warn(`${LOG} could not record the downloaded model:`, error);
  }
}

// Older versions of the program's own shorthand model are removed once a new one arrived; the
// default one stays, since the settings may still name it.
const isSupersededShorthand = (name: string, tag: string) =>
  isShorthandModelName(name) && name !== tag && name !== DEFAULT_SHORTHAND_MODEL;

async function reclaimOldShorthandModels(tag: string): Promise<void> {
  const installed = (await installedByCommand()) ?? [];
  for (const name of installed.filter((candidate) => isSupersededShorthand(candidate, tag))) {
    console.info(`${LOG} Reclaiming storage: Deleting old model version ${name}...`);
    try {
      await invoke('delete_ollama_model', { model: name });
    } catch (error) {
      console.warn(`${LOG} could not delete ${name}:`, error);
    }
  }
}

async function reclaimOldShorthandModelsDirectly(serverUrl: string, tag: string): Promise<void> {
  try {
    const reply = (await (await fetch(`${trimSlash(serverUrl)}/api/tags`)).json()) as { models?: { name?: unknown }[] };
    const names = (reply.models ?? []).map((model) => model.name).filter((name): name is string => typeof name === 'string');
    for (const name of names.filter((candidate) => isSupersededShorthand(candidate, tag))) {
      console.info(`${LOG} Reclaiming storage: Deleting old model version ${name}...`);
      await fetch(`${trimSlash(serverUrl)}/api/delete`, {
        method: 'DELETE',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ name }),
      });
    }
  } catch (error) {
    console.warn(`${LOG} could not reclaim old shorthand models:`, error);
  }
}

function succeeded(tag: string): DownloadResult {
  recordDownloaded(tag);
  return { success: true };
}

async function pullByCommand(tag: string, onProgress?: (progress: DownloadProgress) => void): Promise<DownloadResult> {
  const stopListening = await listen(PULL_PROGRESS_EVENT, ({ payload }) => onProgress?.(toDownloadProgress(payload)));
  try {
    try {
      await invoke('pull_ollama_model', { model: tag });
    } catch (error) {
      // The stream may break after the last bytes arrived: what the server lists decides.
      console.warn(`${LOG} pull_ollama_model error, checking if model actually installed:`, error);
      const installed = await installedByCommand();
      if (!installed || !isTagInstalled(tag, installed)) return { success: false, error: errorText(error) || PULL_FAILED };
    }
    const result = succeeded(tag);
    await reclaimOldShorthandModels(tag);
    return result;
  } finally {
    stopListening();
  }
}

// Reads the server's pull stream itself, for a page running outside the program.
async function pullDirectly(request: Required<Pick<DownloadRequest, 'serverUrl'>> & DownloadRequest, tag: string): Promise<DownloadResult> {
  try {
    const response = await fetch(`${trimSlash(request.serverUrl)}/api/pull`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ name: tag, stream: true }),
      signal: request.signal,
    });
    if (!response.ok) return { success: false, error: `HTTP ${response.status} ${response.statusText}` };
    if (!response.body) return { success: false, error: 'Response body stream tidak tersedia.' };
    const reader = response.body.getReader();
    const decoder = new TextDecoder();
    let buffer = '';
    const handle = (line: string): string | null => {
      let parsed: unknown;
      try {
        parsed = JSON.parse(line);
      } catch {
        return null;
      }
      const fields = (parsed ?? {}) as Record<string, unknown>;
      if (typeof fields.error === 'string') return fields.error;
      request.onProgress?.(toDownloadProgress(parsed, false));
      return null;
    };
    for (;;) {
      const { done, value } = await reader.read();
      buffer += done ? decoder.decode() : decoder.decode(value, { stream: true });
      const lines = done ? [buffer] : buffer.split('\n');
      buffer = done ? '' : (lines.pop() ?? '');
      for (const line of lines.map((text) => text.trim()).filter(Boolean)) {
        const error = handle(line);
        if (error !== null) return { success: false, error };
      }
      if (done) break;
    }
    const result = succeeded(tag);
    await reclaimOldShorthandModelsDirectly(request.serverUrl, tag);
    return result;
  } catch (error) {
    return { success: false, error: errorText(error) || 'Gagal mengunduh model karena kesalahan koneksi.' };
  }
}

// Downloads a model to the local server, with progress, and reports whether it ended installed.
export async function downloadModel(request: DownloadRequest = {}): Promise<DownloadResult> {
  const tag = request.tag ?? DEFAULT_SHORTHAND_MODEL;
  const serverUrl = request.serverUrl || DEFAULT_OLLAMA_URL;
  const pause = request.pause ?? wait;
  if (!(await serverReachable(serverUrl, pause))) return { success: false, error: SERVER_NOT_RUNNING };
  if (!hasCommandBridge()) return pullDirectly({ ...request, serverUrl }, tag);
  const installed = await installedByCommand();
  if (installed && isTagInstalled(tag, installed)) return succeeded(tag);
  return pullByCommand(tag, request.onProgress);
}
