import { invoke } from '../../bridge';

// Usage events that happen only inside the pages go to the same content-free ledger as the
// program's own. The raw id of the item never leaves the page: the source id is its kind and the
// SHA-256 of the id, as the program writes it for the same item, so deleting the item removes both.

export interface UiAnalyticsOptions {
  feature: string;
  action: string;
  surface: string;
  outcome?: string;
  quantity?: number;
  characterCount?: number;
  durationMs?: number | null;
  focusDurationMs?: number | null;
  resultCount?: number | null;
  supportContext?: boolean;
  sourceNamespace?: string;
  sourceIdentifier?: string;
}

const hex = (bytes: ArrayBuffer) => Array.from(new Uint8Array(bytes), (byte) => byte.toString(16).padStart(2, '0')).join('');

export async function opaqueSourceId(namespace?: string, identifier?: string): Promise<string | null> {
  const subtle = globalThis.crypto?.subtle;
  if (!namespace || !identifier || !subtle) return null;
  try {
    return `${namespace}:${hex(await subtle.digest('SHA-256', new TextEncoder().encode(identifier)))}`;
  } catch {
    return null;
  }
}

// A random version-4 UUID where the crypto service offers one, else a time-and-random id.
export function uiEventId(): string {
  const crypto = globalThis.crypto;
  if (typeof crypto?.randomUUID === 'function') return `ui:${crypto.randomUUID()}`;
  const random =
    typeof crypto?.getRandomValues === 'function'
      ? crypto.getRandomValues(new Uint32Array(1))[0]!.toString(36)
      : Math.random().toString(36).slice(2);
  return `ui:${Date.now().toString(36)}-${random}`;
}

// Never fails: a lost statistic must not disturb the page's own action.
export async function trackUiAnalytics(options: UiAnalyticsOptions): Promise<void> {
  try {
    const event = {
      event_id: uiEventId(),
      occurred_at: new Date().toISOString(),
      feature: options.feature,
      action: options.action,
      outcome: options.outcome ?? 'success',
      source_id: await opaqueSourceId(options.sourceNamespace, options.sourceIdentifier),
      surface: options.surface,
      quantity: options.quantity ?? 1,
      character_count: options.characterCount ?? 0,
      duration_ms: options.durationMs ?? null,
      focus_duration_ms: options.focusDurationMs ?? null,
      result_count: options.resultCount ?? null,
      support_context: options.supportContext ?? false,
      legacy: false,
    };
    await invoke('record_ui_analytics_event', { event });
  } catch (error) {
    console.debug('Usage event not recorded:', error);
  }
}
