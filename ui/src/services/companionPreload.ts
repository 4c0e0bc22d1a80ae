import { invoke, listen } from '../bridge';
import { preloadOverlay, preloadRoute, resetPreloadCache, scheduleIdleTask } from './preload';
import { preloadSounds } from './sound';

// Short-lived caches of the companion's data, filled ahead of need and dropped when the program
// announces that the data behind them changed.

export const SESSIONS_FRESH_MS = 60_000;
export const HISTORY_FRESH_MS = 120_000;
export const PROMPTS_FRESH_MS = 60_000;
const HISTORY_LIMIT = 100;
const WARMUP_TIMEOUT_MS = 1_000;

export const COMPANION_AUDIO_CLIPS: readonly string[] = [
  'switch_001.ogg',
  'confirmation_001.ogg',
  'toggle_001.ogg',
  'error_001.ogg',
  'click_001.ogg',
  'pluck_001.ogg',
];

const COMPANION_GROUP_MARKERS: readonly string[] = [
  'ai companion',
  'ai-companion',
  'ai_companion',
  'pendamping ai',
  'ai prompt',
  'ai-prompt',
  'ai_prompt',
  'perintah ai',
];
const PROMPT_MARKER = '#{ai:prompt}';

const INVALIDATING_SURFACES: readonly string[] = [
  'snippets',
  'groups',
  'tasks',
  'mfa',
  'chat',
  'clipboard',
  'companion',
  'sessions',
];

// Groups come keyed by `uuid`.
export interface GroupRecord {
  uuid?: string;
  id?: string;
  name: string;
  [key: string]: unknown;
}

export interface SnippetSummaryRecord {
  enabled?: boolean;
  group_id?: string | null;
  snippet?: string | null;
  [key: string]: unknown;
}

// A cache of one value with the time it was filled, and the request filling it, if any.
class TimedCache<T> {
  private entry: { value: T; filledAt: number } | null = null;
  private inFlight: Promise<T> | null = null;

  constructor(private readonly freshMs: number) {}

  // The value while it is at most `freshMs` old.
  get(): T | undefined {
    if (!this.entry || Date.now() - this.entry.filledAt > this.freshMs) return undefined;
    return this.entry.value;
  }

  last(): T | undefined {
    return this.entry?.value;
  }

  fetch(force: boolean, load: () => Promise<T>): Promise<T> {
    if (!force && this.entry && Date.now() - this.entry.filledAt < this.freshMs) return Promise.resolve(this.entry.value);
    if (this.inFlight) return this.inFlight;
    const request = load().then((value) => {
      this.entry = { value, filledAt: Date.now() };
      return value;
    });
    this.inFlight = request;
    const clear = () => {
      if (this.inFlight === request) this.inFlight = null;
    };
    request.then(clear, clear);
    return request;
  }

  drop(): void {
    this.entry = null;
  }
}

const asList = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

const sessionsCache = new TimedCache<unknown[]>(SESSIONS_FRESH_MS);
const historyCaches = new Map<string, TimedCache<unknown[]>>();
const promptsCache = new TimedCache<SnippetSummaryRecord[]>(PROMPTS_FRESH_MS);

function historyCache(sessionId: string): TimedCache<unknown[]> {
  let cache = historyCaches.get(sessionId);
  if (!cache) {
    cache = new TimedCache<unknown[]>(HISTORY_FRESH_MS);
    historyCaches.set(sessionId, cache);
  }
  return cache;
}

async function withFallback<T>(
  request: Promise<T>,
  throwOnError: boolean,
  fallback: () => T,
  warning: string,
): Promise<T> {
  try {
    return await request;
  } catch (error) {
    if (throwOnError) throw error;
    console.warn(warning, error);
    return fallback();
  }
}

export function prefetchCompanionSessions(force = false, throwOnError = false): Promise<unknown[]> {
  const request = sessionsCache.fetch(force, async () => asList(await invoke('get_companion_sessions_cmd')));
  return withFallback(
    request,
    throwOnError,
    () => sessionsCache.last() ?? [],
    '[CompanionPreload] Failed to prefetch companion sessions:',
  );
}

export function getCachedCompanionSessions(): unknown[] | undefined {
  return sessionsCache.get();
}

export function prefetchSessionHistory(sessionId: string, force = false, throwOnError = false): Promise<unknown[]> {
  if (!sessionId) return Promise.resolve([]);
  const cache = historyCache(sessionId);
  const request = cache.fetch(force, async () =>
    asList(await invoke('get_companion_chat_history_cmd', { sessionId, limit: HISTORY_LIMIT })),
  );
  return withFallback(
    request,
    throwOnError,
    () => cache.last() ?? [],
    `[CompanionPreload] Failed to prefetch history for session ${sessionId}:`,
  );
}

export function getCachedSessionHistory(sessionId: string): unknown[] | undefined {
  return historyCaches.get(sessionId)?.get();
}

const isCompanionGroup = (group: GroupRecord) => {
  const name = String(group.name ?? '').toLowerCase();
  return COMPANION_GROUP_MARKERS.some((marker) => name.includes(marker));
};

// The enabled snippets of a companion group, and those that ask for the AI prompt themselves.
export function selectCompanionPrompts(
  groups: readonly GroupRecord[],
  summaries: readonly SnippetSummaryRecord[],
): SnippetSummaryRecord[] {
  const companionGroupIds = new Set(groups.filter(isCompanionGroup).map((group) => group.uuid ?? group.id));
  return summaries.filter((summary) => {
    if (summary.enabled === false) return false;
    if (summary.group_id && companionGroupIds.has(summary.group_id)) return true;
    return (summary.snippet ?? '').toLowerCase().includes(PROMPT_MARKER);
  });
}

export function prefetchCompanionPrompts(force = false): Promise<SnippetSummaryRecord[]> {
  const request = promptsCache.fetch(force, async () => {
    const [groups, summaries] = await Promise.all([invoke('get_groups'), invoke('get_snippet_summaries')]);
    return selectCompanionPrompts(asList<GroupRecord>(groups), asList<SnippetSummaryRecord>(summaries));
  });
  return withFallback(
    request,
    false,
    () => promptsCache.last() ?? [],
    '[CompanionPreload] Failed to prefetch companion prompts:',
  );
}

export function getCachedCompanionPrompts(): SnippetSummaryRecord[] | undefined {
  return promptsCache.get();
}

// With a session id: that session's history and the session list; without: everything.
export function invalidateCompanionCache(sessionId?: string): void {
  sessionsCache.drop();
  if (sessionId) {
    historyCaches.delete(sessionId);
    return;
  }
  historyCaches.clear();
  promptsCache.drop();
}

export function handleCacheInvalidated(payload: unknown): void {
  const surface = (payload as { surface?: unknown } | null)?.surface;
  if (typeof surface !== 'string' || !INVALIDATING_SURFACES.includes(surface)) return;
  invalidateCompanionCache();
  try {
    resetPreloadCache();
  } catch {
    // Forgetting started fetches is best effort.
  }
}

export const CACHE_INVALIDATED_EVENT = 'cache:invalidated';

void listen(CACHE_INVALIDATED_EVENT, ({ payload }) => handleCacheInvalidated(payload)).catch(() => undefined);

export function preloadCompanionAudio(): void {
  preloadSounds(COMPANION_AUDIO_CLIPS);
}

// Warms up everything the companion opens with, once the web view has a moment to spare.
export function smartWarmupCompanion(): () => void {
  return scheduleIdleTask(() => {
    void preloadRoute('companion');
    for (const overlay of ['floating-icon', 'floating-sidebar', 'ai-chatbot']) void preloadOverlay(overlay);
    preloadCompanionAudio();
    void prefetchCompanionSessions().catch(() => undefined);
    void prefetchCompanionPrompts().catch(() => undefined);
  }, WARMUP_TIMEOUT_MS);
}

// For tests: a freshly loaded page's caches.
export function resetCompanionCachesForTests(): void {
  sessionsCache.drop();
  historyCaches.clear();
  promptsCache.drop();
}
