import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../bridge', () => import('../../test/bridgeDouble'));
const bridge = await import('../../test/bridgeDouble');
const { opaqueSourceId, trackUiAnalytics, uiEventId } = await import('./trackUiAnalytics');

const ABC_SHA256 = 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad';

beforeEach(() => {
  bridge.resetBridgeDouble();
  bridge.answer('record_ui_analytics_event', () => true);
});
afterEach(() => vi.unstubAllGlobals());

const sentEvents = () => bridge.callsOf('record_ui_analytics_event').map((args) => args.event as Record<string, unknown>);

describe('trackUiAnalytics', () => {
  it('sends the event in the ledger form, with the defaults of every optional field', async () => {
    vi.useFakeTimers({ now: new Date('2025-03-01T10:15:30.123Z'), toFake: ['Date'] });
    try {
      await trackUiAnalytics({ feature: 'journal', action: 'journal_opened', surface: 'journal' });
    } finally {
      vi.useRealTimers();
    }
    const [event] = sentEvents();
    expect(Object.keys(event!)).toEqual([
      'event_id',
      'occurred_at',
      'feature',
      'action',
      'outcome',
      'source_id',
      'surface',
      'quantity',
      'character_count',
      'duration_ms',
      'focus_duration_ms',
      'result_count',
      'support_context',
      'legacy',
    ]);
    expect(event).toMatchObject({
      occurred_at: '2025-03-01T10:15:30.123Z',
      feature: 'journal',
      action: 'journal_opened',
      outcome: 'success',
      source_id: null,
      surface: 'journal',
      quantity: 1,
      character_count: 0,
      duration_ms: null,
      focus_duration_ms: null,
      result_count: null,
      support_context: false,
      legacy: false,
    });
    expect(event!.event_id).toMatch(/^ui:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it('hashes the raw id into the same source id the program writes, and passes given metrics on', async () => {
    await trackUiAnalytics({
      feature: 'ai_chat',
      action: 'ai_response_inserted',
      surface: 'ai_chat',
      characterCount: 42,
      durationMs: 1200,
      resultCount: 3,
      supportContext: true,
      sourceNamespace: 'snippet',
      sourceIdentifier: 'abc',
    });
    expect(sentEvents()[0]).toMatchObject({
      source_id: `snippet:${ABC_SHA256}`,
      character_count: 42,
      duration_ms: 1200,
      result_count: 3,
      support_context: true,
    });
  });

  it.each([
    ['an empty identifier', 'snippet', ''],
    ['no namespace', undefined, 'abc'],
  ])('records no source id for %s', async (_, sourceNamespace, sourceIdentifier) => {
    expect(await opaqueSourceId(sourceNamespace, sourceIdentifier)).toBeNull();
  });

  it('records no source id when the digest is missing or fails', async () => {
    vi.stubGlobal('crypto', { randomUUID: () => '00000000-0000-4000-8000-000000000000' });
    expect(await opaqueSourceId('snippet', 'abc')).toBeNull();
    vi.stubGlobal('crypto', { subtle: { digest: () => Promise.reject(new Error('no')) } });
    expect(await opaqueSourceId('snippet', 'abc')).toBeNull();
  });

  it('never fails, whatever the command answers', async () => {
    bridge.answer('record_ui_analytics_event', () => {
      throw 'ANALYTICS_SOURCE_ID_NOT_OPAQUE';
    });
    const debug = vi.spyOn(console, 'debug').mockImplementation(() => {});
    await expect(
      trackUiAnalytics({ feature: 'tasks', action: 'task_created', surface: 'main_window', sourceNamespace: 'task', sourceIdentifier: 'x' }),
    ).resolves.toBeUndefined();
    expect(debug).toHaveBeenCalled();
  });
});

describe('uiEventId without random UUIDs', () => {
  it('uses the time in base 36 and a random 32-bit value', () => {
    vi.stubGlobal('crypto', { getRandomValues: (array: Uint32Array) => array.fill(36 ** 3) });
    vi.spyOn(Date, 'now').mockReturnValue(36 ** 4);
    expect(uiEventId()).toBe('ui:10000-1000');
  });

  it('falls back to the digits of a pseudo-random fraction', () => {
    vi.stubGlobal('crypto', undefined);
    vi.spyOn(Date, 'now').mockReturnValue(35);
    vi.spyOn(Math, 'random').mockReturnValue(0.5);
    expect(uiEventId()).toBe('ui:z-i');
  });
});
