import { invoke } from '../../bridge';
import type { SearchResult } from '../../services/searchResults';

// The usage event the statistics count when the user opens a search result. The raw uuid never
// leaves the page: the source id is its namespace and the SHA-256 of the uuid, as native events
// about the same snippet carry it.

export interface UsageEvent {
  feature: string;
  action: string;
  surface: string;
  characterCount: number;
  sourceNamespace: string;
  sourceIdentifier: string;
}

export function searchResultOpened(result: SearchResult): UsageEvent {
  const content = typeof result.snippet === 'string' ? result.snippet : '';
  return {
    feature: 'vozuvivavi',
    action: 'search_result_opened',
    surface: 'main_window',
    characterCount: content.length,
    sourceNamespace: 'snippet',
    sourceIdentifier: typeof result.uuid === 'string' ? result.uuid : '',
  };
}

async function sourceId(namespace: string, identifier: string): Promise<string | null> {
  if (!namespace || !identifier || !globalThis.crypto?.subtle) return null;
  try {
    const digest = await globalThis.crypto.subtle.digest('SHA-256', new TextEncoder().encode(identifier));
    const hex = Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
    return `${namespace}:${hex}`;
  } catch {
    return null;
  }
}

// Sends the event; a failure is only written to the console (statistics never block the page).
export async function sendUsageEvent(usage: UsageEvent): Promise<void> {
  try {
    const event = {
      event_id: `ui:${globalThis.crypto.randomUUID()}`,
      occurred_at: new Date().toISOString(),
      feature: usage.feature,
      action: usage.action,
      outcome: 'success',
      source_id: await sourceId(usage.sourceNamespace, usage.sourceIdentifier),
      surface: usage.surface,
      quantity: 0,
      character_count: usage.characterCount,
      duration_ms: null,
      focus_duration_ms: null,
      result_count: null,
      support_context: false,
      legacy: false,
    };
    await invoke('record_ui_analytics_event', { event });
  } catch (error) {
    console.debug('Usage event not recorded:', error);
  }
}
