// @vitest-environment node
import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../bridge', () => ({ invoke: vi.fn() }));
const { invoke } = await import('../bridge');
const {
  EvictionSafetyRegistry,
  EvictionSafetyReporter,
  FAIL_SAFE_REPORT,
  isCleanMainRoute,
} = await import('./evictionSafety');

const invokeMock = vi.mocked(invoke);
const SAFE = { initialized: true, dirty: false, busy: false, pending: false, safeToEvict: true };
const DIRTY = { initialized: true, dirty: true, busy: false, pending: false, safeToEvict: false };

// A program that answers the generation and records every report it is sent.
function fakeProgram(options: { generations?: unknown[]; acks?: object[] } = {}) {
  const generations = [...(options.generations ?? [4])];
  const acks = [...(options.acks ?? [])];
  const reports: Record<string, unknown>[] = [];
  let generationRequests = 0;
  invokeMock.mockImplementation(async (command: string, args?: unknown) => {
    if (command === 'eviction_safety_generation') {
      generationRequests += 1;
      const next = generations.length > 1 ? generations.shift() : generations[0];
      if (next instanceof Error) throw next;
      return next;
    }
    if (command === 'report_eviction_safety') {
      reports.push(args as Record<string, unknown>);
      const ack = acks.shift() ?? { accepted: true, staleGeneration: false };
      if (ack instanceof Error) throw ack;
      return ack;
    }
    throw new Error(`unexpected ${command}`);
  });
  return { reports, generationRequests: () => generationRequests };
}

describe('EvictionSafetyRegistry', () => {
  const aiNames = ['ai-draft', 'ai-generation', 'ai-attachments', 'ai-save'];

  it('gives the fail-safe report while empty or while a required name is missing', () => {
    const registry = EvictionSafetyRegistry.forWindow('ai-creator-menu');
    registry.markInitialized();
    expect(registry.snapshot()).toEqual(FAIL_SAFE_REPORT);
    for (const name of aiNames.slice(0, 3)) registry.setContribution(name, {});
    expect(registry.missingRequired()).toEqual(['ai-save']);
    expect(registry.snapshot()).toEqual(FAIL_SAFE_REPORT);
    registry.setContribution('ai-save', {});
    expect(registry.snapshot()).toEqual(SAFE);
  });

  it.each([
    ['nothing set', [{}, {}], true, SAFE],
    ['one dirty', [{ dirty: true }, {}], true, DIRTY],
    ['busy and pending', [{ busy: true }, { pending: true }], true, { ...SAFE, busy: true, pending: true, safeToEvict: false }],
    ['not initialized', [{}, {}], false, { ...SAFE, initialized: false, safeToEvict: false }],
  ])('folds the contributions: %s', (_, [route, editor], initialized, expected) => {
    const registry = EvictionSafetyRegistry.forWindow('main');
    registry.setContribution('main-route', route!);
    registry.setContribution('main-editor-form', editor!);
    if (initialized) registry.markInitialized();
    expect(registry.snapshot()).toEqual(expected);
  });

  it('needs nothing for other labels, and reset drops the contributions and the mark', () => {
    const registry = EvictionSafetyRegistry.forWindow('magic-menu');
    registry.setContribution('anything', {});
    registry.markInitialized();
    expect(registry.isReady()).toBe(true);
    registry.reset();
    expect(registry.isReady()).toBe(false);
    expect(registry.snapshot()).toEqual(FAIL_SAFE_REPORT);
  });

  it('counts only clean pages as clean', () => {
    const clean = ['snippets', 'statistics', 'clipboard', 'references', 'support', 'mfa', 'tasks', 'pomodoro'];
    expect(clean.filter(isCleanMainRoute)).toEqual(clean);
    expect(['chat', 'search', 'settings', 'companion', '', null, undefined].some(isCleanMainRoute)).toBe(false);
  });
});

describe('EvictionSafetyReporter', () => {
  beforeEach(() => {
    invokeMock.mockReset();
  });

  it('numbers reports from 1 under the fetched generation and skips a repeat of the last accepted one', async () => {
    const program = fakeProgram();
    const reporter = new EvictionSafetyReporter();
    await Promise.all([reporter.initialize(), reporter.initialize()]);
    expect(program.generationRequests()).toBe(1);
    expect(await reporter.report(DIRTY)).toBe(true);
    expect(await reporter.report(DIRTY)).toBe(false);
    expect(await reporter.report(SAFE)).toBe(true);
    expect(program.reports).toEqual([
      { generation: 4, revision: 1, ...DIRTY },
      { generation: 4, revision: 2, ...SAFE },
    ]);
  });

  it('sends nothing without a generation, and asks again at the next initialisation', async () => {
    const program = fakeProgram({ generations: [new Error('down'), 'seven', 9] });
    const reporter = new EvictionSafetyReporter();
    for (const expected of [false, false]) {
      await reporter.initialize();
      expect(await reporter.report(SAFE)).toBe(expected);
    }
    await reporter.initialize();
    expect(await reporter.report(SAFE)).toBe(true);
    expect(program.reports).toEqual([{ generation: 9, revision: 1, ...SAFE }]);
  });

  it('keeps reports in order, each waiting for the one before, even after a failure', async () => {
    const program = fakeProgram({ acks: [new Error('lost'), { accepted: true, staleGeneration: false }] });
    const reporter = new EvictionSafetyReporter();
    await reporter.initialize();
    const results = await Promise.all([reporter.report(SAFE), reporter.report(SAFE), reporter.report(SAFE)]);
    // The failure cleared lastSent, so the same flags go out again; the accepted one stops the third.
    expect(results).toEqual([false, true, false]);
    expect(program.reports.map((report) => report.revision)).toEqual([1, 2]);
  });

  it('re-sends the same flags after a refusal, which clears lastSent', async () => {
    const refused = { accepted: false, staleGeneration: false };
    const program = fakeProgram({ acks: [{ accepted: true, staleGeneration: false }, refused] });
    const reporter = new EvictionSafetyReporter();
    await reporter.initialize();
    await reporter.report(SAFE);
    expect(await reporter.report(DIRTY)).toBe(false);
    expect(await reporter.report(DIRTY)).toBe(true);
    expect(program.reports.map((report) => [report.revision, report.dirty])).toEqual([
      [1, false],
      [2, true],
      [3, true],
    ]);
  });

  it('fetches the generation again on the first three stale answers only', async () => {
    const stale = { accepted: false, staleGeneration: true };
    const program = fakeProgram({ generations: [1, 2, 3, 4, 5], acks: [stale, stale, stale, stale, stale] });
    const reporter = new EvictionSafetyReporter();
    await reporter.initialize();
    for (let i = 0; i < 5; i += 1) {
      await reporter.initialize();
      await reporter.report(i % 2 === 0 ? SAFE : DIRTY);
    }
    expect(program.generationRequests()).toBe(4);
    expect(program.reports.map((report) => report.generation)).toEqual([1, 2, 3, 4, 4]);
  });

  it('sends nothing once disposed', async () => {
    const program = fakeProgram();
    const reporter = new EvictionSafetyReporter();
    await reporter.initialize();
    reporter.dispose();
    expect(await reporter.report(SAFE)).toBe(false);
    expect(program.reports).toEqual([]);
  });
});
