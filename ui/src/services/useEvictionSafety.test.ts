import { renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { ContributionFlags } from './evictionSafety';

vi.mock('../bridge', () => ({ invoke: vi.fn() }));
const { invoke } = await import('../bridge');
const { resetEvictionSafetyForTests } = await import('./evictionSafety');
const { contributionSignature, useEvictionSafety } = await import('./useEvictionSafety');

const invokeMock = vi.mocked(invoke);
type Props = { label: string; contributions: Record<string, ContributionFlags>; ready: boolean };

function recordReports() {
  const reports: Record<string, unknown>[] = [];
  invokeMock.mockImplementation(async (command: string, args?: unknown) => {
    if (command === 'eviction_safety_generation') return 2;
    reports.push(args as Record<string, unknown>);
    return { accepted: true, staleGeneration: false };
  });
  return reports;
}

const flagsOf = (report: Record<string, unknown> | undefined) =>
  report && [report.revision, report.initialized, report.dirty, report.busy, report.pending, report.safeToEvict];

const mainProps = (route: ContributionFlags, ready = true): Props => ({
  label: 'main',
  contributions: { 'main-route': route, 'main-editor-form': {} },
  ready,
});

describe('useEvictionSafety', () => {
  beforeEach(() => {
    invokeMock.mockReset();
    resetEvictionSafetyForTests();
  });

  it('forms the signature from sorted names and three digits', () => {
    expect(contributionSignature({ b: { pending: true }, a: { dirty: true, busy: false } })).toBe('a:100|b:001');
    expect(contributionSignature({})).toBe('');
  });

  it('sends one report per change, with the revision one higher each time', async () => {
    const reports = recordReports();
    const { rerender } = renderHook((props: Props) => useEvictionSafety(props), { initialProps: mainProps({ dirty: true }) });
    await waitFor(() => expect(reports).toHaveLength(1));
    rerender(mainProps({ dirty: true }));
    rerender(mainProps({ dirty: false }));
    await waitFor(() => expect(reports).toHaveLength(2));
    rerender(mainProps({ dirty: true }));
    await waitFor(() => expect(reports).toHaveLength(3));
    expect(reports.map(flagsOf)).toEqual([
      [1, true, true, false, false, false],
      [2, true, false, false, false, true],
      [3, true, true, false, false, false],
    ]);
    expect(invokeMock.mock.calls.filter(([command]) => command === 'eviction_safety_generation')).toHaveLength(1);
  });

  it('reports not initialized until ready, and keeps the mark once given', async () => {
    const reports = recordReports();
    const { rerender } = renderHook((props: Props) => useEvictionSafety(props), { initialProps: mainProps({}, false) });
    await waitFor(() => expect(reports).toHaveLength(1));
    rerender(mainProps({}, true));
    await waitFor(() => expect(reports).toHaveLength(2));
    rerender(mainProps({}, false));
    rerender(mainProps({ busy: true }, false));
    await waitFor(() => expect(reports).toHaveLength(3));
    expect(reports.map(flagsOf)).toEqual([
      [1, false, false, false, false, false],
      [2, true, false, false, false, true],
      [3, true, false, true, false, false],
    ]);
  });

  it('reports the fail-safe flags while a required part is missing and when the page goes away', async () => {
    const reports = recordReports();
    const props: Props = {
      label: 'ai-creator-menu',
      contributions: { 'ai-draft': {}, 'ai-generation': {}, 'ai-attachments': {} },
      ready: true,
    };
    const { rerender, unmount } = renderHook((p: Props) => useEvictionSafety(p), { initialProps: props });
    await waitFor(() => expect(reports).toHaveLength(1));
    rerender({ ...props, contributions: { ...props.contributions, 'ai-save': {} } });
    await waitFor(() => expect(reports).toHaveLength(2));
    unmount();
    await waitFor(() => expect(reports).toHaveLength(3));
    expect(reports.map(flagsOf)).toEqual([
      [1, false, true, true, true, false],
      [2, true, false, false, false, true],
      [3, false, true, true, true, false],
    ]);
  });
});
